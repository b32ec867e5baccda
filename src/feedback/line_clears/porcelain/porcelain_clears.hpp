#pragma once
// The Porzellan look's line-clear effect, a member of the opal family: the word in satin
// lettering in the tier's pastel with ivory highlights, one soft pastel glow behind it, and
// five-petal flowers painted around it that open, sway and fade, one per site of the tier (from
// five lines each site adds a second, smaller one). No board light, no gem glows.

#include <memory>

#include "engine/render/shader.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"
#include "feedback/line_clears/porcelain/porcelain_tables.hpp"

namespace line_clears {

// Satin letters: the relief look's lettering, which this look shares.
inline constexpr const char* SATIN_SHADER = "feedback/line-clears/relief-clears/lettering";
std::shared_ptr<engine::Shader> satin_lettering_shader();

class PorcelainClears : public OpalClears {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;

 protected:
  void _draw() override;

 private:
  // Five petals with their ivory dots, then the golden heart with its highlight.
  void _draw_painted_flower(int index, const porcelain::FlowerPose& pose);
};

}  // namespace line_clears

#pragma once
// The Porzellan look's line-clear effect, a member of the opal family: the word in satin
// lettering in the tier's pastel with ivory highlights, one soft pastel glow behind it, and
// five-petal flowers painted around it that open, sway and fade, one per site of the tier (from
// five lines each site adds a second, smaller one). No board light, no gem glows.

#include <memory>
#include <vector>

#include "engine/render/shader.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"
#include "feedback/line_clears/porcelain/porcelain_tables.hpp"

namespace line_clears {

// Satin letters: the relief look's lettering, which this look shares.
inline constexpr const char* SATIN_SHADER = "feedback/line-clears/relief-clears/lettering";
std::shared_ptr<engine::Shader> satin_lettering_shader();

inline constexpr const char* PAINTED_FLOWER_SHADER =
    "feedback/line-clears/porzellan-clears/painted_flower";

// The painted flowers' layer, over the clear's glows and under its captions: each petal with its
// ivory dot, and each golden heart with its highlight, is one quad the painted-flower shader
// fills with what the two shapes drew.
class PaintedFlowers : public engine::Node2D {
 public:
  struct Shown {
    int index;
    porcelain::FlowerPose pose;  // its offset in the clear's frame
  };
  PaintedFlowers();
  // The flowers of the clear's current pose, in drawing order.
  void show_flowers(std::vector<Shown> flowers);
  const std::vector<Shown>& flowers() const { return flowers_; }

 protected:
  void _draw() override;

 private:
  std::vector<Shown> flowers_;
};

class PorcelainClears : public OpalClears {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;
  // Null before the effect first enters the tree.
  PaintedFlowers* painted_flowers() const { return flowers_; }

 protected:
  void _enter_tree() override;
  void _update_pose() override;
  void _draw() override;

 private:
  PaintedFlowers* flowers_ = nullptr;
};

}  // namespace line_clears

#pragma once
// The Neon look's line-clear effect: the chrome word, laid out, timed and posed as the Chrome
// look's, but lit as neon tubes in the current edition's accent mixed with its second colour
// (more of it the more lines went). A charge runs once along the word (and back again at seven
// and eight lines); behind the word an ignition glow lights up, and one to eight electric
// discharges leave it on curved paths, each a glowing head with a short tail, a bright core
// and sparks. None of chrome's flashes, glows and flakes.

#include <memory>

#include "engine/render/shader.hpp"
#include "feedback/line_clears/chrome/chrome_clears.hpp"
#include "feedback/line_clears/neon/neon_tables.hpp"

namespace line_clears {

inline constexpr const char* NEON_SHADER = "feedback/line-clears/neon-clears/lettering";

std::shared_ptr<engine::Shader> neon_lettering_shader();

class NeonClears : public ChromeClears {
 public:
  void launch_tier(int line_count, int combo_value, const Rect2& area,
                   std::span<const std::int32_t> rows, std::span<const std::int32_t> columns,
                   float pitch) override;
  // The edition (clamped to 0..3), its accent and whether its board is light; each keeps its
  // last value when the options leave it out.
  void set_options(const EffectOptions& options) override;

  int edition() const { return edition_; }
  Color fixture_accent() const { return fixture_accent_; }
  bool light_edition() const { return light_edition_; }

 protected:
  void _update_pose() override;
  void _draw() override;

 private:
  int edition_ = 0;
  Color fixture_accent_ = neon::DEFAULT_ACCENT;
  bool light_edition_ = false;
};

}  // namespace line_clears

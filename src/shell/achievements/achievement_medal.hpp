#pragma once
// `AchievementMedal`: one category's medal drawn in code, in a 160-unit design space centred on
// the control and scaled by its smaller side over 160: a darker back tile under a lighter face
// tile (tinted towards the accent once complete), the category's glyph, and eight level pips.
// Ignores the mouse.

#include <array>

#include "engine/render/control.hpp"
#include "game/style/ui_tokens.hpp"

namespace shell {

inline constexpr float MEDAL_DESIGN_SIZE = 160.0f;

// The medal's colours from the page colours at a level.
struct MedalPaint {
  engine::Color back;      // the card 18 % darker
  engine::Color face;      // the card 8 % lighter; at level 8 a quarter of the way to the accent
  engine::Color glyph;     // the ink; at level 0 faded 42 % of the way to the card
  engine::Color pip_on;    // the accent, for the levels reached
  engine::Color pip_off;   // the card 12 % darker
  std::array<bool, 8> pips{};  // lit for the levels reached
};
MedalPaint medal_paint(const game::ShellColors& colors, int level);

class AchievementMedal : public engine::Control {
 public:
  AchievementMedal(int category, int level, const game::ShellColors& colors);

  int category() const { return category_; }
  int level() const { return level_; }

 protected:
  void _draw() override;

 private:
  int category_ = 0;
  int level_ = 0;
  game::ShellColors colors_;
};

}  // namespace shell

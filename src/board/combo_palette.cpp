/*
 * Derives the badge's colour from the title, spreads it over the letter paint and works out how
 * far the badge must rise above the title. The three functions share no state; the tint from
 * contrasting_color is what apply expects.
 */
#include "board/combo_palette.hpp"

#include <algorithm>
#include <cmath>

namespace board {
namespace {

constexpr float kGreySaturation = 0.16f;

}  // namespace

engine::Color ComboPalette::contrasting_color(engine::Color title, engine::Color accent,
                                              bool light_board, float hue_shift) {
  // A grey has no useful hue to turn, so the accent steps in, and fixed colours follow if that is
  // grey too.
  const engine::Color source = title.get_s() >= kGreySaturation ? title : accent;
  if (source.get_s() < kGreySaturation) {
    return light_board ? engine::Color::hex_rgb(0x51466D) : engine::Color::hex_rgb(0xB7D9EF);
  }
  float hue = std::fmod(source.get_h() + hue_shift, 1.0f);
  // fmod keeps the sign: hue 0.1 shifted by -0.25 gives -0.15, which wraps to 0.85.
  if (hue < 0.0f) hue += 1.0f;
  const float saturation = std::clamp(source.get_s(), 0.45f, 0.78f);
  return engine::Color::from_hsv(hue, saturation, light_board ? 0.64f : 1.0f, 1.0f);
}

void ComboPalette::apply(CaptionPaint& paint, engine::Color tint) {
  paint.cream = tint.lightened(0.37f);
  paint.peach = tint;
  paint.coral = tint.darkened(0.18f);
  // An empty optional stays empty.
  if (paint.side_tint) paint.side_tint = tint.darkened(0.37f);
  if (paint.depth) paint.depth = tint.darkened(0.63f);
}

float ComboPalette::keep_above(const engine::Rect2& title, const engine::Rect2& combo,
                               const engine::Rect2& number) {
  if (!title.has_area() || (!combo.has_area() && !number.has_area())) return 0.0f;
  float bottom = -INFINITY;
  if (combo.has_area()) bottom = std::max(bottom, combo.end().y);
  if (number.has_area()) bottom = std::max(bottom, number.end().y);
  // With y growing downwards, a badge bottom at 100 and a title top at 95 give 100 + 8 - 95 = 13
  // units.
  const float overlap = bottom + 8.0f - title.position.y;
  return overlap > 0.0f ? overlap : 0.0f;
}

}  // namespace board

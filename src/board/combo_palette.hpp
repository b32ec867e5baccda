#pragma once
// Colours of the combo badge ("Combo %d") beside a line-clear title: a hue a third of the wheel
// away from the title (or the look's accent when the title is grey), so the badge always reads
// as a separate word. Stateless; the lettering calls these after every pose.

#include <optional>

#include "engine/core/math.hpp"

namespace board {

struct ComboPalette {
  static constexpr float TRIAD = 1.0f / 3.0f;

  // The five colour parameters of a caption's letter material; side and depth are optional
  // because a material that never received them keeps its own.
  struct CaptionPaint {
    engine::Color cream;
    engine::Color peach;
    engine::Color coral;
    std::optional<engine::Color> side_tint;
    std::optional<engine::Color> depth;
  };

  static engine::Color contrasting_color(engine::Color title, engine::Color accent,
                                         bool light_board, float hue_shift);
  static void apply(CaptionPaint& paint, engine::Color tint);
  // How far the combo word and number must both move up (0 when they already clear the
  // title's ink by 8 units, or when the title or both parts show no ink).
  static float keep_above(const engine::Rect2& title, const engine::Rect2& combo,
                          const engine::Rect2& number);
};

}  // namespace board

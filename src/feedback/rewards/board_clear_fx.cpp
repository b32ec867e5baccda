/*
 * Plays one board clear pattern at a time. `celebrate` stores pattern and colour, sets the age to
 * zero and turns processing on; each frame then advances the age and asks for a redraw until the
 * duration is reached and `stop` hides the node. Drawing derives the shapes afresh from pattern,
 * age and colour, so nothing else is carried between frames.
 */
#include "feedback/rewards/board_clear_fx.hpp"

#include <array>

namespace feedback::rewards {

using engine::Vector2;

BoardClearFX::BoardClearFX() : engine::Node2D("BoardClearFX") {
  set_z_index(Z_INDEX);
  // Starts out hidden and without processing until the first `celebrate`.
  stop();
}

void BoardClearFX::celebrate(engine::Color color, BoardClearPattern pattern) {
  appearance_ = pattern;
  tint_ = color;
  // A call during a running pattern restarts it from the beginning with the new look and colour.
  age_ = 0.0f;
  show();
  set_process(true);
  queue_redraw();
}

void BoardClearFX::stop() {
  age_ = PATTERN_DURATION;
  hide();
  set_process(false);
  queue_redraw();
}

void BoardClearFX::_process(double delta) {
  age_ += float(delta);
  if (age_ >= PATTERN_DURATION) {
    stop();
    return;
  }
  queue_redraw();
}

void BoardClearFX::_draw() {
  using Kind = PatternShape::Kind;
  for (const PatternShape& s : pattern_shapes(appearance_, age_, tint_)) {
    switch (s.kind) {
      case Kind::Square: {
        // `size` is the full side of a square, hence the half, while for a ring it is the radius.
        const float h = s.size / 2.0f;
        const std::array<Vector2, 4> corners{s.center + Vector2{-h, -h}, s.center + Vector2{h, -h},
                                             s.center + Vector2{h, h}, s.center + Vector2{-h, h}};
        draw_closed_polyline(corners, s.color, s.width, true);
        break;
      }
      case Kind::Bar:
        draw_rect({s.center - Vector2{s.size, s.height} / 2.0f, {s.size, s.height}}, s.color);
        break;
      case Kind::Stroke:
        draw_line(s.center, s.to, s.color, s.width, true);
        break;
      case Kind::Ring:
        draw_arc(s.center, s.size, 0.0f, engine::kTau, 65, s.color, s.width, true);
        break;
      case Kind::Diamond: {
        const std::array<Vector2, 4> points{Vector2{0, -s.size}, Vector2{s.size, 0},
                                            Vector2{0, s.size}, Vector2{-s.size, 0}};
        draw_closed_polyline(points, s.color, s.width, true);
        break;
      }
    }
  }
}

}  // namespace feedback::rewards

/*
 * Turns an age in seconds into fading rims, lines and discs. Starting sets tint, kind and age 0,
 * tick adds time, and board_accent_marks derives the whole picture from the state alone. What
 * shows depends on the age, not on the animating flag; roundness and softness survive starts and
 * resets.
 */
#include "feedback/board_accent_model.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "feedback/board_geometry.hpp"

namespace feedback {

namespace {

Color faded(Color c, float opacity) {
  return c.with_alpha(c.a * opacity);
}

AccentRim rim(const BoardAccentState& s, const Rect2& rect, float width, Color color) {
  AccentRim r;
  r.rect = rect;
  r.width = width;
  r.corner = float(s.roundness);
  r.color = color;
  if (s.soft) {
    r.shadow_size = 8.0f;
    r.shadow_color = faded(color, 0.55f);
  }
  return r;
}

}  // namespace

AccentMarks board_accent_marks(const BoardAccentState& s) {
  AccentMarks marks;
  // Negated so that a NaN age draws nothing either.
  if (!(s.age < 1.0) || s.age < 0.0) return marks;
  const float a = static_cast<float>(std::pow(1.0 - s.age, 1.6));
  const Rect2 box(Vector2(-ACCENT_MARGIN, -ACCENT_MARGIN),
                  Vector2(BOARD_SIZE + 2 * ACCENT_MARGIN, BOARD_SIZE + 2 * ACCENT_MARGIN));
  if (s.closing) {
    marks.rims.push_back(rim(s, box, 2.0f, faded(s.tint, a * (s.soft ? 0.17f : 0.26f))));
    // The line slows as it falls: at age 0.21 fall is 0.5 and y is 590 × 0.75 = 442.5. From 0.42
    // on it rests at the bottom edge while its alpha fades.
    const double fall = 1.0 - std::min(s.age / ACCENT_SWEEP_TIME, 1.0);
    const float y = BOARD_SIZE * static_cast<float>(1.0 - fall * fall);
    marks.lines.push_back({{0.0f, y}, {BOARD_SIZE, y}, 25.0f, faded(s.tint, a * 0.14f)});
    return marks;
  }
  marks.rims.push_back(rim(s, box.grow(6.0f), 18.0f, faded(s.tint, a * 0.06f)));
  marks.rims.push_back(rim(s, box, 3.0f, faded(s.tint, a * (s.soft ? 0.14f : 0.22f))));
  const float far = BOARD_SIZE + ACCENT_MARGIN;
  const std::array<Vector2, 4> corners{Vector2(-ACCENT_MARGIN, -ACCENT_MARGIN),
                                       Vector2(far, -ACCENT_MARGIN), Vector2(far, far),
                                       Vector2(-ACCENT_MARGIN, far)};
  // Each pair of discs runs one side per quarter second. When u wraps to 0 it is back at its own
  // corner just as its neighbour arrives there, so the sparks seem to circle without a jump.
  const double quarters = 4.0 * s.age;
  const auto u = static_cast<float>(quarters - std::floor(quarters));
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vector2 p = corners[i].lerp(corners[(i + 1) % corners.size()], u);
    marks.discs.push_back({p, 13.0f, faded(s.tint, a * 0.11f)});
    marks.discs.push_back({p, 3.0f, faded(s.tint.lightened(0.3f), a * 0.30f)});
  }
  return marks;
}

void BoardAccentModel::start(Color color, bool closing) {
  state_.tint = color;
  state_.closing = closing;
  state_.remaining = 0;
  state_.age = 0.0;
  animating_ = true;
}

void BoardAccentModel::celebrate(Color color) {
  start(color, false);
}

void BoardAccentModel::close_board(Color color) {
  start(color, true);
}

void BoardAccentModel::reset() {
  // The age has to leave the visible range too, because marks() ignores animating_.
  state_.age = ACCENT_IDLE_AGE;
  state_.remaining = 0;
  animating_ = false;
}

void BoardAccentModel::tick(double delta) {
  if (!animating_) return;
  state_.age += std::max(0.0, delta);
  if (state_.age >= 1.0) animating_ = false;
}

}  // namespace feedback

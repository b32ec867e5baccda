/*
 * Turns a clear or a drop into a shake request and plays it as a damped swing through six eased
 * steps. The two wrappers build a request and hand it to shake_board, which resets the state and
 * fixes amplitude and step length; tick then moves the offset along until the time is up and
 * stop() puts it at rest.
 */
#include "feedback/board_shake.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "themes/catalog/theme_catalog.hpp"

namespace feedback {

float shake_amplitude(float strength, float layout_scale) {
  // The cap applies before the layout scale: strength 2 gives 30, capped to 28, which is 14 at
  // scale 0.5.
  return std::min(SHAKE_PIXELS * strength, SHAKE_AMPLITUDE_CAP) * layout_scale;
}

std::optional<ShakeRequest> horizontal_shake_request(int look_id, const themes::BoardLook& look,
                                                     float strength, float duration_scale) {
  if (look_id == themes::PaperTheme::ID || look_id == themes::RetroTheme::ID ||
      look_id == themes::LumenTheme::ID || look.toybox) {
    return std::nullopt;
  }
  return ShakeRequest{strength, duration_scale, {1.0f, 0.0f}, false};
}

std::optional<ShakeRequest> line_clear_shake_request(const board::ClearResult& result,
                                                     board::BoardMask board_after) {
  const int n = result.lines;
  if (n <= 0 || DEBUG_DISABLE_CLEAR_SHAKE) return std::nullopt;
  // One line gives 1.0, two 1.16, five or more 1.64; an emptied board tops them all with 1.68.
  const float strength =
      board_after == 0 ? 1.68f : 1.0f + 0.16f * static_cast<float>(std::clamp(n - 1, 0, 4));
  // One cleared row is enough for the mostly horizontal direction, even if columns went too.
  // Normalizing leaves the length of the swing to the amplitude alone.
  const Vector2 direction =
      result.rows.empty() ? Vector2(0.27f, 0.96f).normalized() : Vector2(0.98f, 0.20f).normalized();
  return ShakeRequest{0.90f * strength, 0.82f, direction, true};
}

bool BoardShake::shake_board(const ShakeRequest& request, float layout_scale, bool reduced_motion) {
  if (reduced_motion) return false;
  stop();
  direction_ = request.direction;
  amplitude_ = shake_amplitude(request.strength, layout_scale);
  start_fraction_ = request.immediate ? SHAKE_IMMEDIATE_FRACTION : 0.0f;
  step_duration_ = std::max(0.0, double(SHAKE_STEP_DURATION) * request.duration_scale);
  elapsed_ = 0.0;
  running_ = true;
  // An immediate shake is already displaced by 0.62 of its amplitude before the first tick.
  offset_ = direction_ * (amplitude_ * start_fraction_);
  // A shake of no duration has nothing to animate; it ends at rest.
  if (step_duration_ <= 0.0) stop();
  return true;
}

bool BoardShake::shake_line_clear(const board::ClearResult& result, board::BoardMask board_after,
                                  float layout_scale, bool reduced_motion) {
  const auto request = line_clear_shake_request(result, board_after);
  // Without a request a running shake carries on, since stop() is reached only inside shake_board.
  return request && shake_board(*request, layout_scale, reduced_motion);
}

bool BoardShake::start_horizontal_shake(int look_id, const themes::BoardLook& look, float strength,
                                        float duration_scale, float layout_scale,
                                        bool reduced_motion) {
  const auto request = horizontal_shake_request(look_id, look, strength, duration_scale);
  return request && shake_board(*request, layout_scale, reduced_motion);
}

void BoardShake::stop() {
  running_ = false;
  elapsed_ = 0.0;
  offset_ = {};
}

Vector2 on_whole_pixels(Vector2 offset, float pixels_per_unit) {
  // Catches NaN as well as zero and negative scales, which would spoil the division.
  if (!(pixels_per_unit > 0.0f) || !std::isfinite(pixels_per_unit)) return offset;
  return {std::round(offset.x * pixels_per_unit) / pixels_per_unit,
          std::round(offset.y * pixels_per_unit) / pixels_per_unit};
}

Vector2 BoardShake::tick(double delta) {
  if (!running_) return offset_;
  elapsed_ += std::max(0.0, delta);
  // Running implies a positive step duration, so point_at never divides by zero.
  if (elapsed_ >= total_duration()) {
    stop();
    return offset_;
  }
  offset_ = point_at(elapsed_);
  return offset_;
}

Vector2 BoardShake::point_at(double elapsed) const {
  // With steps of 0.022 s, 0.033 s is halfway through step 1, from 1.0 to -0.82: eased is 0.707
  // and the offset about -0.29 of the amplitude. The min keeps a rounded-up quotient inside the
  // table.
  const auto step =
      std::min(static_cast<std::size_t>(elapsed / step_duration_), SHAKE_STEP_TARGETS.size() - 1);
  const float from = step == 0 ? start_fraction_ : SHAKE_STEP_TARGETS[step - 1];
  const float to = SHAKE_STEP_TARGETS[step];
  const double t = (elapsed - double(step) * step_duration_) / step_duration_;
  // Sine ease-out within each step.
  const float eased = static_cast<float>(std::sin(t * std::numbers::pi * 0.5));
  return direction_ * (amplitude_ * (from + (to - from) * eased));
}

}  // namespace feedback

#pragma once
// The short damped shake of the play screen after a clear, a plain placement or a refused drop.
// Pure timing: the game node adds `offset()` to its rest position every frame. Amplitudes are
// in the viewport's units because the node being moved lives in the viewport's space.

#include <array>
#include <optional>

#include "board/board_mask.hpp"
#include "board/board_model.hpp"
#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"

namespace feedback {

using engine::Vector2;

inline constexpr float SHAKE_PIXELS = 15.0f;  // logical units of amplitude per unit of strength
inline constexpr float SHAKE_STEP_DURATION = 0.022f;
inline constexpr float SHAKE_AMPLITUDE_CAP = 28.0f;
// Switches off the clear shake and the plain-placement shake.
inline constexpr bool DEBUG_DISABLE_CLEAR_SHAKE = false;
// Damped swing: the fraction of the amplitude each step ends at; the last one is the rest.
inline constexpr std::array<float, 6> SHAKE_STEP_TARGETS{1.0f, -0.82f, 0.56f, -0.30f, 0.12f, 0.0f};
// Where an immediate shake jumps before its first step.
inline constexpr float SHAKE_IMMEDIATE_FRACTION = 0.62f;

struct ShakeRequest {
  float strength = 1.0f;
  float duration_scale = 1.0f;
  Vector2 direction{1.0f, 0.0f};  // unit
  bool immediate = false;
};

// The drop road's horizontal shakes.
inline constexpr ShakeRequest PLACEMENT_SHAKE{0.30f, 0.55f, {1.0f, 0.0f}, false};
inline constexpr ShakeRequest REFUSED_DROP_SHAKE{0.55f, 1.0f, {1.0f, 0.0f}, false};

// min(15 × strength, 28) logical units, scaled into the viewport.
float shake_amplitude(float strength, float layout_scale);

// `_start_horizontal_shake`: none on the pencil, Retro and Lumen looks or a toybox look.
std::optional<ShakeRequest> horizontal_shake_request(int look_id, const themes::BoardLook& look,
                                                     float strength = 1.0f,
                                                     float duration_scale = 1.0f);

// `_shake_line_clear`: none without a cleared line; stronger for more lines and for a clear
// that empties the board; mostly vertical when only columns went.
std::optional<ShakeRequest> line_clear_shake_request(const board::ClearResult& result,
                                                     board::BoardMask board_after);

// The offset rounded onto whole screen pixels (`pixels_per_unit` of them per unit of the moved
// node's space): the play screen then moves on the pixel grid, and what it keeps as cached
// pictures is drawn moved instead of drawn anew in every frame of the shake.
Vector2 on_whole_pixels(Vector2 offset, float pixels_per_unit);

// At most one shake runs; a new one restarts from the rest position.
class BoardShake {
 public:
  // `_shake_board`. Under reduced motion nothing happens (a running shake carries on).
  // Returns whether a shake started.
  bool shake_board(const ShakeRequest& request, float layout_scale, bool reduced_motion);
  // `_shake_line_clear` and `_start_horizontal_shake`: the request above, then the shake.
  bool shake_line_clear(const board::ClearResult& result, board::BoardMask board_after,
                        float layout_scale, bool reduced_motion);
  bool start_horizontal_shake(int look_id, const themes::BoardLook& look, float strength,
                              float duration_scale, float layout_scale, bool reduced_motion);
  // Back to rest at once (a viewport change does this before the layout is recomputed).
  void stop();
  // Advances by `delta` seconds and returns the new offset from the rest position.
  Vector2 tick(double delta);

  Vector2 offset() const { return offset_; }
  bool running() const { return running_; }
  // Seconds the running (or last) shake lasts in all.
  double total_duration() const { return step_duration_ * SHAKE_STEP_TARGETS.size(); }

 private:
  Vector2 point_at(double elapsed) const;

  bool running_ = false;
  Vector2 direction_;
  float amplitude_ = 0.0f;
  float start_fraction_ = 0.0f;
  double step_duration_ = 0.0;
  double elapsed_ = 0.0;
  Vector2 offset_;
};

}  // namespace feedback

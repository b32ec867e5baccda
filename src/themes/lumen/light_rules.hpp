#pragma once
// The Lumen lights' numbers, apart from any node: the two light textures' alpha profiles, the
// radius rule, the float comparison a light is reconfigured by, the placement impulse, the board
// flash and the ambient level, the combo smoothing, the mist and the fade-in of a new tile.
// Every time here is on the light stage's own clock.

#include <array>
#include <span>

namespace themes::lumen {

inline constexpr int LIGHT_TEXTURE_SIZE = 128;
inline constexpr float AMBIENT = 0.62f;
inline constexpr double PLACE_DURATION = 0.19;
inline constexpr double FLASH_DURATION = 0.46;
inline constexpr double LIGHT_HANDOFF_DURATION = 0.10;
// The hand-off advances by at most this per sync, so it spans at least three however long the
// frames are.
inline constexpr double HANDOFF_MAX_STEP = 0.036;

// t² (3 − 2t) with t = (x − a) / (b − a) clamped to 0..1.
float smooth_step(float a, float b, float x);

struct AlphaStop {
  float position = 0.0f;
  float alpha = 0.0f;
};

// The radial light: full at the centre, gone at the middle of each edge.
std::span<const AlphaStop> radial_stops();
// The overhead light: a gaussian that a smooth step fades to nothing at the edge, in 17 stops.
std::span<const AlphaStop> overhead_stops();
float overhead_profile(float r);
// Linear between stops; before the first and past the last the end stops hold.
float gradient_alpha(std::span<const AlphaStop> stops, float position);
// A texel's gradient position in a radial fill: its centre's distance from the texture's
// centre over half the texture width.
float radial_position(int x, int y, int size);

// A light's radius is its texture scale times half the texture width.
constexpr float texture_scale_for_radius(float radius) {
  return radius * 2.0f / float(LIGHT_TEXTURE_SIZE);
}
constexpr float radius_for_texture_scale(float scale, int texture_width = LIGHT_TEXTURE_SIZE) {
  return scale * float(texture_width) / 2.0f;
}
// |current − next| < 0.00001 × max(1, |current|).
bool approx_equal(float current, float next);

// The short light where a piece lands.
struct PlacementImpulse {
  bool on = false;
  float radius = 0.0f;
  float energy = 0.0f;
};
PlacementImpulse placement_impulse(double age, bool reduced_motion);

// The board flash after a board clear: 0 outside its 0.46 s, rising to 1 at 0.045 s.
float flash_value(double age);
// The canvas grey: the resting level, a little darker when wet, brighter in a flash.
float ambient_level(float wetness, float flash, bool reduced_motion);
float flash_overlay_alpha(float flash, bool reduced_motion);

// 1 − e^(−combo / 24).
float combo_power_target(int combo_level);
// One sync's move of the smoothed combo power toward its target (a time constant of 0.125 s);
// it takes the target once within 0.0005. A negative step moves nothing.
float combo_power_step(float power, int combo_level, double delta);
// The combo power the lamps are lit with, given the one they were lit with last (`shown`): it
// follows the smoothed power only once that has moved a whole LAMP_POWER_STEP away, and takes
// the target exactly once the power is within a step of it. The tail of the glide would
// otherwise move every lamp's radius and energy a little in every frame for half a second, and
// with them their light and shadow maps, for changes no pixel shows: a step this small moves a
// lit pixel by less than half a level.
float lamp_combo_power(float shown, float power, int combo_level);
inline constexpr float LAMP_POWER_STEP = 0.003f;

// The mist over a wet board: 0 below a surface rain of about 0.51, 0.076 from 0.91.
float mist_intensity(float surface_rain);
inline constexpr float MIST_MARGIN = 115.0f;
inline constexpr float MIN_MIST_INTENSITY = 0.002f;

// The settled amount of a new board tile `age` seconds after it landed.
float new_tile_settle(double age);
inline constexpr double NEW_TILE_FADE = 1.10;

}  // namespace themes::lumen

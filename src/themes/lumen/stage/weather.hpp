#pragma once
// The Lumen room's weather: the wetness and rain amount follow the combo, the rain clock runs
// while it rains, and the values go into the four shared surface materials (matte, lamp, floor,
// backdrop) so one write serves the whole board. Every write is skipped when the value is
// unchanged (exactly); the stage transform is written only when it moves and the five lamp
// samples only when one of them changes. With the wetness goes `wet`, 1 while it is above 0: the
// shaders' dry programs leave the weather out. The wet programs are made ahead while the room is
// dry, a surface every few frames in turn: it draws one frame with `wet` 1 and the wetness still 0,
// the same pixels, so the first rain compiles nothing (six programs at once were a 35-60 ms frame).
// The backdrop's program is one per count of the lamps it reflects: 0 while dry, the lamps that
// are on in its turns. Pieces off the board keep their dry materials and never get wet. Main
// thread only.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/light_2d.hpp"
#include "engine/render/shader_material.hpp"
#include "themes/lumen/weather_rules.hpp"

namespace themes::lumen {

// x, y in stage units, energy, radius in stage units; four zeros for a light that is off.
using LampSample = engine::ShaderVec4;

class Weather {
 public:
  static constexpr int LAMP_SAMPLES = 5;
  using Paints = std::array<std::shared_ptr<engine::ShaderMaterial>, 4>;
  // Hands out the four surface materials, made on first use: matte, lamp, floor, backdrop.
  using PaintSource = std::function<Paints()>;

  // The shared Lumen materials by default; tests hand in their own.
  explicit Weather(PaintSource paints = {});

  // Dry and still at once: materials already taken are written back to dry and rainless.
  void reset();
  // Moves rain and wetness toward the combo's targets (at most 0.1 s a call) and runs the clock.
  void advance(double delta, int combo_level);
  // The shown rain, the surface values, the stage transform and the lamp samples of `lights`
  // (the first five: board lights 1 to 3, the held light, the cloud light).
  void apply(const engine::Transform2D& transform_now,
             const std::vector<engine::PointLight2D*>& lights, bool animate);

  static float intensity(int combo_level) { return weather_intensity(combo_level); }
  static float rain_intensity(int combo_level) { return weather_rain_intensity(combo_level); }
  static LampSample lamp_sample(const engine::PointLight2D* light);

  float rain() const { return state_.rain; }
  float wetness() const { return state_.wetness; }
  // The rain that shows: the rain while motion is allowed, else 0.
  float surface_rain() const { return surface_rain_; }
  double clock() const { return state_.clock; }
  const std::vector<LampSample>& reflected_lamps() const { return reflected_lamps_; }
  bool has_paints() const { return taken_; }

  // The dry frames in which a surface draws with its wet program, one surface each, in turn:
  // from after the room's first light changes on, for as long as the room is dry, since each
  // way the lights reach a surface (still, from the light map, or moving, by the loop) is a
  // program of its own. A turn whose program exists costs only its surface's weather terms.
  static constexpr int WARM_FIRST_FRAME = 60;
  static constexpr int WARM_FRAME_SPACING = 4;

  // Tests and tools set the weather directly.
  void set_state(float rain, float wetness, double clock) { state_ = {rain, wetness, clock}; }

 private:
  void apply_surface();
  void warm_wet_programs(const std::vector<LampSample>& samples);
  // The surface drawing its wet program this frame draws dry again.
  void end_warm_turn();
  void reflect(const std::vector<LampSample>& samples);

  PaintSource source_;
  Paints paints_{};
  bool taken_ = false;
  int dry_frames_ = 0;
  int warming_ = -1;  // the surface drawing with its wet program this frame, or -1
  WeatherState state_;
  float surface_rain_ = 0.0f;
  std::vector<LampSample> reflected_lamps_;
  // Whether the backdrop holds reflected_lamps_ and their count (not while dry).
  bool reflecting_ = false;
  float applied_wetness_ = -1.0f;
  float applied_rain_ = -1.0f;
  double applied_clock_ = -1.0;
  engine::Transform2D applied_transform_;
};

}  // namespace themes::lumen

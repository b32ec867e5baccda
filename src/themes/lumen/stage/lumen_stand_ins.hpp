#pragma once
// The Lumen stage's steps whose work arrives with later issues, as null bodies the sync calls
// in its fixed order. Each is replaced, not kept, when its piece of work lands.

#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class PointLight2D;
struct Transform2D;
}  // namespace engine

namespace themes::lumen {

// STAND-IN: the weather ("Lumen III": wetness, surface rain, the rain clock and the reflected
// lamps). Dry and still until then: wetness 0, no rain.
struct LumenWeatherStandIn {
  void advance(double /*delta*/, int /*combo_level*/) {}
  void apply(const engine::Transform2D& /*stage*/,
             const std::vector<engine::PointLight2D*>& /*reflection_lights*/, bool /*animate*/) {}
  void reset() { wet = surface = 0.0f, rain_clock = 0.0; }
  float wetness() const { return wet; }
  float surface_rain() const { return surface; }
  double clock() const { return rain_clock; }
  // Nothing writes these until the weather lands; tests may, to drive the steps that read them.
  float wet = 0.0f;
  float surface = 0.0f;
  double rain_clock = 0.0;
};

// STAND-IN: the thunder and its distant cloud light ("Lumen III"); the cloud light stays off.
struct LumenThunderStandIn {
  void sync(double /*delta*/, int /*combo_level*/, engine::Rect2 /*board_area*/, bool /*animate*/) {}
  void reset() {}
};

}  // namespace themes::lumen

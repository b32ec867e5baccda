/*
 * Keeps the one process-wide factor that a tween multiplies into its frame delta; a refused value
 * leaves the previous factor in force.
 */
#include "engine/time/time_scale.hpp"

#include <cmath>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {
double g_time_scale = 1.0;
}

void set_time_scale(double scale) {
  if (!std::isfinite(scale) || scale < 0.0) {
    push_warning("time scale refused", "not a finite value of 0 or more: " + std::to_string(scale));
    return;
  }
  g_time_scale = scale;
}

double get_time_scale() {
  return g_time_scale;
}

}  // namespace engine

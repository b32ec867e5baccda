#include "themes/shared/glass_lux_rules.hpp"

#include <algorithm>

namespace themes {

float glass_impulse_power(int lines) {
  return lines <= 0 ? 0.55f : std::min(1.45f, 0.85f + 0.15f * float(lines));
}

float lux_impulse_power(int lines) {
  return lines <= 0 ? 0.65f : std::min(2.0f, 0.8f + 0.22f * float(lines));
}

}  // namespace themes

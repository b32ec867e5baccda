#pragma once
// The space code-drawn icons are designed in: a 32 by 32 box centred on the control, x to the
// right and y down, one icon unit being the smaller side of the control divided by 32.

#include <algorithm>

#include "engine/core/math.hpp"

namespace shell {

inline constexpr float ICON_SPACE = 32.0f;

// Display units per icon unit for a control of `size`.
inline float icon_unit(engine::Vector2 size) {
  return std::min(size.x, size.y) / ICON_SPACE;
}

// Icon space to the control's own space.
inline engine::Transform2D icon_space(engine::Vector2 size) {
  const float unit = icon_unit(size);
  return engine::Transform2D::from_components(0.0f, {unit, unit}, size * 0.5f);
}

}  // namespace shell

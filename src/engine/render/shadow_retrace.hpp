#pragma once
// Where a light's shadow map must be traced again when only its occluders changed. A pixel's
// share is decided by the occluder edges that cross its rays to the light's taps; an occluder
// that moved, came or went can change only the pixels it shadowed before or shadows now, behind
// it as seen from the light. Tracing just those keeps the rest of the map as it was traced, the
// same values a whole trace would give. Pure geometry, no GL.

#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// Pixels [x0, x1) x [y0, y1) of a shadow map.
struct TracedArea {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long pixels() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
  bool operator==(const TracedArea&) const = default;
};

// The box (lo, hi) of every point inside `reach` that a ray from within `spread` of `light` can
// reach only by passing through `box`: the shadow the box can throw there.
Rect2 shadow_behind(const Rect2& box, Vector2 light, float spread, const Rect2& reach);

// The pixels of `whole` (the light's reach) to trace again when a map traced with the edge row
// `before` is to hold the row `after` of the same light (at `light`, taps spread by its
// `smoothing`). Rows as the shadow maps upload them: per occluder its box, its edge count and
// distance, two spare, then its edges. Empty when they hold the same occluders; nullopt when
// tracing the parts would cost as much as tracing `whole`. Each part reaches `margin` pixels
// past the shadows (a reader that filters the map sees a change that far off) and is cut in
// whole texels of a map whose texels are `texel` pixels wide, from `whole`'s corner (which lies
// on that grid).
std::optional<std::vector<TracedArea>> shadow_changes(std::span<const float> before,
                                                      std::span<const float> after, Vector2 light,
                                                      float smoothing, const TracedArea& whole,
                                                      int margin = 1, int texel = 1);

}  // namespace engine

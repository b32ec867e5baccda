#pragma once
// How many chords a circle or arc of the juice needs. A chord strays from its curve by
// r (1 - cos(step / 2)); seen through the piece's opacity that is what a pixel on the edge can
// change by. Faint and small pieces (a fading ring, a spark's glow) get only as many chords as
// keep that under a few colour levels, never more than the full detail they were drawn with.

#include <span>

#include "engine/core/math.hpp"

namespace feedback {

// Opacity times chord error, in pixels, a curve may have: 1/64 px moves an edge pixel by at
// most four levels even at full contrast.
inline constexpr float kCurveErrorBudget = 1.0f / 64.0f;

// Chords for `sweep` radians of a curve of `radius` pixels (its outermost edge) drawn at
// `alpha`, from `least` to `most`.
int curve_chords(float radius, float sweep, float alpha, int least, int most);

// Chords the engine's filled circle of `radius` uses: the full detail of a disc.
int full_disc_chords(float radius);

// Chords per corner of a style box's shadow `feather` wide round a `corner` radius drawn at
// `alpha`: its edge is a ramp, so a chord's error moves a pixel only by its share of the
// feather. Never more than the engine picks by size.
int shadow_corner_chords(float corner, float feather, float alpha);

// The largest stride (1, 2, 4 ... while it divides the segments) at which a polyline drawn at
// `alpha` may keep only every stride-th point: each skipped point stays within the budget of
// the chord that replaces it, `margin` times over (a wide stroke's edges bend further than
// its middle).
int polyline_stride(std::span<const engine::Vector2> points, float alpha, float margin);

}  // namespace feedback

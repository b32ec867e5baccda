/*
 * Builds a height field by stamping random strokes and then pits over low noise, and turns such a
 * field into picture tones. The shading compares each pixel's light with that of a flat surface,
 * so level clay comes out mid grey whatever the lamp. The last step remaps any field's values in
 * place through a rising curve, with its middle point found by bisection. The functions share no
 * state and pass everything on in the field.
 */
#include "clay/clay_surface.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "paint/noise.hpp"
#include "paint/relief.hpp"
#include "paint/shapes.hpp"

namespace assetgen {

using namespace paint;

Field clay_smears(const SmearSettings& s) {
  Field h{s.width, s.height, std::vector<float>(static_cast<std::size_t>(s.width) * s.height)};
  const Noise streak(s.seed + 1);
  const NoiseGrid base(s.seed, 0.006f, 0.006f, 3, s.width, s.height, 8);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) h.at(x, y) = 0.25f * base.at(x, y);
  // Strokes and pits draw from this one sequence, so adding, removing or reordering a draw changes
  // everything stamped after it for the same seed.
  Random random(s.seed + 2);
  for (int i = 0; i < s.strokes; ++i) {
    const float cx = random.uniform(-40.0f, s.width + 40.0f), cy = random.uniform(-40.0f, s.height + 40.0f);
    const float angle = -0.62f + random.uniform(-0.35f, 0.35f);  // toward the upper right
    const float len = s.stroke_length * random.uniform(0.6f, 1.45f), wid = s.stroke_width * random.uniform(0.65f, 1.35f);
    const float ux = std::cos(angle), uy = std::sin(angle);
    const float depth = random.uniform(0.5f, 1.0f);
    const int reach = static_cast<int>(len / 2 + wid);
    for (int y = std::max(0, static_cast<int>(cy) - reach); y < std::min(s.height, static_cast<int>(cy) + reach); ++y)
      for (int x = std::max(0, static_cast<int>(cx) - reach); x < std::min(s.width, static_cast<int>(cx) + reach); ++x) {
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        // Stroke coordinates: u runs from -1 to 1 along the stroke and v from -1 to 1 across it.
        // For a length of 150, a point 75 pixels ahead of the centre has u = 1.
        const float u = (dx * ux + dy * uy) / (len / 2), v = (-dx * uy + dy * ux) / (wid / 2);
        // The stroke's footprint: a capsule that the clay is pushed through.
        const float capsule = std::sqrt(std::max(0.0f, std::abs(u) - 1.0f) * std::max(0.0f, std::abs(u) - 1.0f) * 9.0f + v * v);
        // Between the ends the capsule value is just |v|. Past an end, on the axis, it is 3 * (|u|
        // - 1), so u = 1.35 gives 1.05, the crest of the lip.
        const float inside = 1.0f - smoothstep(0.85f, 1.15f, capsule);
        const float lip = std::exp(-((capsule - 1.05f) * (capsule - 1.05f)) / 0.02f);
        if (inside <= 0.0f && lip < 0.01f) continue;
        // Deepest on the axis and zero at |v| = 1; it fades in from the tail, reaching full depth
        // at u = -0.3.
        const float trough = -depth * (1.0f - v * v) * smoothstep(-1.0f, -0.3f, u);
        const float ridge = 0.9f * depth * std::exp(-((u - 0.95f) * (u - 0.95f)) / 0.01f) * (1.0f - smoothstep(0.7f, 1.0f, std::abs(v)));
        const float streaks = 0.12f * streak(v * 9.0f + i, u * 0.8f);
        const float stroke = trough + ridge + streaks;
        float& value = h.at(x, y);
        // A later stroke keeps a quarter of what lies under it: an old height of 0.4 counts as 0.1
        // where inside is 1. Stroke order therefore shapes the result. The lip is added only as
        // far as the point lies outside.
        value = value * (1.0f - 0.75f * inside) + stroke * inside + 0.45f * depth * lip * (1.0f - inside);
      }
  }
  for (int i = 0; i < s.pits; ++i) {
    const float px = random.uniform(0.0f, static_cast<float>(s.width)), py = random.uniform(0.0f, static_cast<float>(s.height));
    const float r = random.uniform(1.5f, 3.5f);
    // At four radii the dent has fallen to exp(-16) of its depth, so the edge of the box leaves no
    // visible step.
    for (int y = std::max(0, static_cast<int>(py - 4 * r)); y < std::min(s.height, static_cast<int>(py + 4 * r)); ++y)
      for (int x = std::max(0, static_cast<int>(px - 4 * r)); x < std::min(s.width, static_cast<int>(px + 4 * r)); ++x) {
        const float d2 = (x + 0.5f - px) * (x + 0.5f - px) + (y + 0.5f - py) * (y + 0.5f - py);
        h.at(x, y) -= 0.8f * std::exp(-d2 / (r * r));
      }
  }
  return h;
}

Field lit_relief(const Field& heights, float relief) {
  Field out{heights.width, heights.height, std::vector<float>(heights.values.size())};
  const Vec3 flat = normalized({0, 0, 1});
  const float flat_light = diffuse(flat);
  for (int y = 0; y < heights.height; ++y)
    for (int x = 0; x < heights.width; ++x) {
      const Vec3 n = normal_at(heights, x, y, relief);
      // Light equal to the flat surface's gives 0.5, none gives 0 and twice as much gives 1.
      // Nothing is clamped here, so brighter slopes can pass 1.
      out.at(x, y) = 0.5f + 0.5f * (diffuse(n) - flat_light) / flat_light;
    }
  return out;
}

// Needs at least one value, and targets in ascending order for the curve to rise.
void fit_distribution(Field& values, float lowest, float p05, float mean, float p95, float highest) {
  std::vector<float> sorted = values.values;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  const float v0 = sorted.front(), v05 = sorted[n * 5 / 100], v95 = sorted[n * 95 / 100], v1 = sorted.back();
  // Piecewise linear through the tails and a middle point chosen so the mean comes out right.
  auto map = [&](float v, float middle_source, float middle) {
    // The floor of 1e-6 on the widths keeps the division finite when neighbouring marks coincide,
    // as in a constant field, where every value becomes the lowest target.
    if (v <= v05) return lowest + (p05 - lowest) * (v - v0) / std::max(v05 - v0, 1e-6f);
    if (v >= v95) return p95 + (highest - p95) * (v - v95) / std::max(v1 - v95, 1e-6f);
    if (v <= middle_source) return p05 + (middle - p05) * (v - v05) / std::max(middle_source - v05, 1e-6f);
    return middle + (p95 - middle) * (v - middle_source) / std::max(v95 - middle_source, 1e-6f);
  };
  const float median = sorted[n / 2];
  float lo = p05 + 0.5f, hi = p95 - 0.5f, middle = mean;
  // Raising the middle point raises the mean, so bisection finds it. With targets 141, 153 and 164
  // the search spans 141.5 to 163.5 and first tries 152.5. If no point in that span gives the
  // wanted mean, it settles at one end.
  for (int iteration = 0; iteration < 40; ++iteration) {
    middle = (lo + hi) / 2;
    double sum = 0;
    for (float v : sorted) sum += map(v, median, middle);
    if (sum / n < mean) lo = middle;
    else hi = middle;
  }
  for (float& v : values.values) v = map(v, median, middle);
}

}  // namespace assetgen

#include "engine/render/shadow_retrace.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Rounding room on every side, in pixels: the trace's crossings are worked out in floats.
constexpr float kSpare = 1.0f;

// Where the ray from `t` through `b` crosses the line x = `at` (its y), or with `across`, the
// line y = `at` (its x). The caller makes sure the ray is not parallel to that line.
float crossing(Vector2 t, Vector2 b, float at, bool across) {
  if (across) return t.x + (b.x - t.x) * (at - t.y) / (b.y - t.y);
  return t.y + (b.y - t.y) * (at - t.x) / (b.x - t.x);
}

}  // namespace

Rect2 shadow_behind(const Rect2& box, Vector2 light, float spread, const Rect2& reach) {
  const float r = spread + kSpare;
  const Vector2 t_lo = light - Vector2(r, r), t_hi = light + Vector2(r, r);
  // A ray from a tap inside the reach never comes back into it once out (the reach is convex):
  // only the part of the box inside it can shadow a point there. Taps outside it (a light past
  // the target's edge) could throw a shadow from anywhere.
  if (!reach.encloses(Rect2(t_lo, t_hi - t_lo))) return reach;
  const Rect2 b = box.grow(kSpare).intersection(reach);
  if (!b.has_area()) return {};
  const Vector2 b_lo = b.position, b_hi = b.end();
  Vector2 lo = reach.position, hi = reach.end();
  const std::array<Vector2, 4> taps{t_lo, Vector2(t_hi.x, t_lo.y), Vector2(t_lo.x, t_hi.y), t_hi};
  const std::array<Vector2, 4> corners{b_lo, Vector2(b_hi.x, b_lo.y), Vector2(b_lo.x, b_hi.y),
                                       b_hi};
  // Seen from wholly one side, everything behind the box lies past its near side, and between
  // the rays through its corners from the taps' corners where they leave the reach (the extremes
  // of a ray's crossing over boxes of taps and corners lie at their corners).
  auto bound_by_side = [&](bool across, bool far_side) {
    const float edge = across ? (far_side ? hi.y : lo.y) : (far_side ? hi.x : lo.x);
    float low = across ? b_lo.x : b_lo.y, high = across ? b_hi.x : b_hi.y;
    for (const Vector2 t : taps) {
      for (const Vector2 c : corners) {
        const float v = crossing(t, c, edge, across);
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    // Past the box's near side on the axis it is seen along, between the crossings on the other.
    float& side_lo = across ? lo.y : lo.x;
    float& side_hi = across ? hi.y : hi.x;
    float& span_lo = across ? lo.x : lo.y;
    float& span_hi = across ? hi.x : hi.y;
    if (far_side)
      side_lo = std::max(side_lo, across ? b_lo.y : b_lo.x);
    else
      side_hi = std::min(side_hi, across ? b_hi.y : b_hi.x);
    span_lo = std::max(span_lo, low);
    span_hi = std::min(span_hi, high);
  };
  const bool right = b_lo.x > t_hi.x, left = b_hi.x < t_lo.x;
  const bool below = b_lo.y > t_hi.y, above = b_hi.y < t_lo.y;
  // The taps within the box's span on both axes: its shadow can go any way.
  if (!right && !left && !below && !above) return reach;
  if (right || left) bound_by_side(false, right);
  if (below || above) bound_by_side(true, below);
  if (hi.x <= lo.x || hi.y <= lo.y) return {};
  return Rect2(lo, hi - lo);
}

std::optional<std::vector<TracedArea>> shadow_changes(std::span<const float> before,
                                                      std::span<const float> after, Vector2 light,
                                                      float smoothing, const TracedArea& whole,
                                                      int margin, int texel) {
  // An occluder's entry: its header (box, count, distance, two spare) and its edges.
  struct Entry {
    std::span<const float> floats;
    bool matched = false;
  };
  auto entries_of = [](std::span<const float> row, std::vector<Entry>& out) {
    for (std::size_t at = 0; at + 8 <= row.size();) {
      const std::size_t size = 8 + 4 * static_cast<std::size_t>(std::max(row[at + 4], 0.0f));
      if (at + size > row.size()) return false;
      out.push_back({row.subspan(at, size)});
      at += size;
    }
    return true;
  };
  std::vector<Entry> old_entries, new_entries;
  if (!entries_of(before, old_entries) || !entries_of(after, new_entries)) return std::nullopt;
  for (Entry& n : new_entries) {
    for (Entry& o : old_entries) {
      if (o.matched ||
          !std::equal(o.floats.begin(), o.floats.end(), n.floats.begin(), n.floats.end()))
        continue;
      o.matched = n.matched = true;
      break;
    }
  }
  const Rect2 reach(float(whole.x0), float(whole.y0), float(whole.x1 - whole.x0),
                    float(whole.y1 - whole.y0));
  // The taps lie within half the smoothing of the light.
  const float spread = 0.5f * smoothing;
  std::vector<TracedArea> areas;
  auto add = [&](const Entry& e) {
    const Rect2 box(e.floats[0], e.floats[1], e.floats[2] - e.floats[0], e.floats[3] - e.floats[1]);
    const Rect2 shadow = shadow_behind(box, light, spread, reach);
    if (!shadow.has_area()) return;
    // Out to whole texels from the reach's corner: down for the start, up for the end.
    const auto down = [&](int v, int from) {
      const int d = v - from;
      return from + (d >= 0 ? d / texel : -((texel - 1 - d) / texel)) * texel;
    };
    const auto up = [&](int v, int from) { return down(v + texel - 1, from); };
    TracedArea a{
        std::clamp(down(int(std::floor(shadow.position.x)) - margin, whole.x0), whole.x0, whole.x1),
        std::clamp(down(int(std::floor(shadow.position.y)) - margin, whole.y0), whole.y0, whole.y1),
        std::clamp(up(int(std::ceil(shadow.end().x)) + margin, whole.x0), whole.x0, whole.x1),
        std::clamp(up(int(std::ceil(shadow.end().y)) + margin, whole.y0), whole.y0, whole.y1)};
    if (a.empty()) return;
    // Areas that overlap join, so no pixel is traced twice.
    for (std::size_t j = 0; j < areas.size();) {
      const TracedArea& o = areas[j];
      if (o.x0 < a.x1 && a.x0 < o.x1 && o.y0 < a.y1 && a.y0 < o.y1) {
        a = {std::min(a.x0, o.x0), std::min(a.y0, o.y0), std::max(a.x1, o.x1),
             std::max(a.y1, o.y1)};
        areas.erase(areas.begin() + std::ptrdiff_t(j));
        j = 0;
      } else {
        ++j;
      }
    }
    areas.push_back(a);
  };
  for (const Entry& e : old_entries)
    if (!e.matched) add(e);
  for (const Entry& e : new_entries)
    if (!e.matched) add(e);
  long long pixels = 0;
  for (const TracedArea& a : areas) pixels += a.pixels();
  if (pixels >= whole.pixels()) return std::nullopt;
  return areas;
}

}  // namespace engine

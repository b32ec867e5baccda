#include "feedback/line_clears/pulse/pulse_reach.hpp"

#include <algorithm>
#include <cmath>

namespace line_clears {
namespace {

// Each of up to four terms of the alpha (three rings and the flash) keeps below a quarter of
// the floor outside its span, so their sum keeps below the floor.
constexpr double kAlphaFloor = 1.0 / 1024.0;
constexpr double kTermFloor = kAlphaFloor / 4.0;
// The shader reckons its life in floats: the spans hold for any life this close to ours.
constexpr double kLifeSlack = 1e-5;
// About three pixels of the field on top of every span.
constexpr double kMargin = 0.01;

double smooth(double from, double to, double x) {
  const double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}
double envelope(double life) { return smooth(0.0, 0.06, life) * (1.0 - smooth(0.50, 1.0, life)); }
double grow(double life) { return 1.0 - std::pow(1.0 - life, 2.2); }
double ring_radius(double life, float reach) { return 0.06 + grow(life) * reach * 0.80; }
double ring_width(double life, float thickness) { return 0.055 * thickness * (1.0 + 0.8 * life); }

// How many band widths from its centre a term of this peak falls under its share of the floor;
// negative when it never reaches it.
double falloff(double peak) {
  const double k = peak / kTermFloor;
  return k > 1.0 ? std::sqrt(std::log(k)) : -1.0;
}

struct Interval {
  double lo, hi;
};

void merge(std::vector<Interval>& parts) {
  std::sort(parts.begin(), parts.end(), [](const Interval& a, const Interval& b) { return a.lo < b.lo; });
  std::size_t kept = 0;
  for (const Interval& p : parts) {
    if (kept > 0 && p.lo <= parts[kept - 1].hi)
      parts[kept - 1].hi = std::max(parts[kept - 1].hi, p.hi);
    else
      parts[kept++] = p;
  }
  parts.resize(kept);
}

}  // namespace

std::vector<PulseSpan> pulse_spans(double age, double duration, const PulseRow& row, int kind) {
  const double life = std::clamp(age / std::max(duration, 0.001), 0.0, 1.0);
  const double early = std::clamp(life - kLifeSlack, 0.0, 1.0);
  const double late = std::clamp(life + kLifeSlack, 0.0, 1.0);
  // Full between 0.06 and 0.5, rising before and falling after: its most over [early, late].
  const double most = (late >= 0.06 && early <= 0.50) ? 1.0 : std::max(envelope(early), envelope(late));
  // The field's edge fade and the vertex alpha only ever lower it.
  const double gain = most * row.strength * 0.78;

  std::vector<Interval> parts;
  const double near = ring_radius(early, row.reach), far = ring_radius(late, row.reach);
  const double width = ring_width(late, row.thickness);
  auto ring = [&](double weight, double scale, double width_scale, double sway) {
    const double x = falloff(weight * gain);
    if (x < 0) return;
    const double half = width * width_scale * x + sway + kMargin;
    parts.push_back({std::max(0.0, near * scale - half), far * scale + half});
  };
  if (kind == 1) {  // the wobbling ring and its two trailing ripples
    ring(1.0, 1.0, 1.0, 0.012);
    ring(0.55, 0.68, 0.8, 0.012);
    ring(0.30, 0.42, 0.6, 0.0);
  } else if (kind == 4) {
    ring(1.0, 1.0, 1.0, 0.03);  // torn rows shift it sideways
  } else {
    ring(kind == 3 ? 1.15 : 1.0, 1.0, 1.0, 0.0);  // stitches add the hot core on top
  }
  const double fade = 1.0 - smooth(0.0, 0.45, early);
  const double flash = falloff(0.55 * fade * gain);
  if (fade > 0 && flash >= 0) parts.push_back({0.0, (0.16 + 0.30 * grow(late)) * flash + kMargin});

  merge(parts);
  std::vector<PulseSpan> spans;
  for (const Interval& p : parts) spans.push_back({float(p.lo), float(p.hi)});
  return spans;
}

std::vector<engine::Rect2> pulse_strips(engine::Vector2 extent, const std::vector<PulseSpan>& spans,
                                        int strip) {
  std::vector<engine::Rect2> rects;
  const double hx = extent.x * 0.5, hy = extent.y * 0.5;
  const int rows = int(std::ceil(extent.y));
  std::vector<Interval> xs;
  for (int y0 = 0; y0 < rows; y0 += strip) {
    const double y1 = std::min<double>(y0 + strip, extent.y);
    const double a = std::abs((y0 - hy) / hy), b = std::abs((y1 - hy) / hy);
    const double y_near = (y0 <= hy && y1 >= hy) ? 0.0 : std::min(a, b);
    const double y_far = std::max(a, b);
    xs.clear();
    for (const PulseSpan& s : spans) {
      if (s.outer <= y_near) continue;
      const double out = std::min(1.0, std::sqrt(double(s.outer) * s.outer - y_near * y_near));
      const double in = s.inner > y_far ? std::sqrt(double(s.inner) * s.inner - y_far * y_far) : 0.0;
      if (in >= out) continue;
      const double left_lo = std::floor(hx - out * hx), left_hi = std::ceil(hx - in * hx);
      const double right_lo = std::floor(hx + in * hx), right_hi = std::ceil(hx + out * hx);
      xs.push_back({std::max(0.0, left_lo), std::min<double>(extent.x, left_hi)});
      xs.push_back({std::max(0.0, right_lo), std::min<double>(extent.x, right_hi)});
    }
    merge(xs);
    for (const Interval& x : xs)
      if (x.hi > x.lo)
        rects.push_back({{float(x.lo), float(y0)}, {float(x.hi - x.lo), float(y1 - y0)}});
  }
  return rects;
}

}  // namespace line_clears

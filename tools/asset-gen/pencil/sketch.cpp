/*
 * Collects strokes as SVG text and turns them into pixels on demand. The drawing calls append
 * elements to body_ in painting order, and hatch also puts its clip shape into defs_; coverage
 * rasterizes both, and render colours the result. The jitter comes from the one generator random_,
 * which callers may draw from too, so adding or dropping a jittered call changes the strokes after
 * it.
 */
#include "pencil/sketch.hpp"

#include <cmath>

#include "paint/noise_tile.hpp"
#include "paint/svg.hpp"

namespace assetgen {

using namespace paint;

float paper_tooth(float x, float y) {
  static const NoiseTile grain(3301, 0.45f, 2), fibre(3302, 0.45f, 2);
  // The fibres run along the sheet: the same noise stretched nine times across.
  const float streak = fibre.at(x * 0.111f, y * 2.0f);
  // Centred on 0.78, so even a full stroke lets some paper through; the clamp keeps the result
  // usable as a factor on coverage.
  return std::clamp(0.78f + 0.30f * grain.at(x, y) + 0.10f * streak, 0.0f, 1.0f);
}

Sketch::Sketch(int width, int height, Pen pen, unsigned seed)
    : width_(width), height_(height), pen_(pen), random_(seed) {}

namespace {

std::string transform_attribute(const std::string& transform) {
  return transform.empty() ? std::string() : " transform=\"" + transform + "\"";
}

}  // namespace

float Sketch::wobble(float amount) {
  return random_.uniform(-amount, amount);
}

// The black is only a carrier: the drawing is read back through its alpha, so width and opacity
// are what count.
std::string Sketch::stroke(const std::string& d, float width, float opacity) const {
  return "<path d=\"" + d + "\" fill=\"none\" stroke=\"#000\" stroke-width=\"" + num(width) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" stroke-opacity=\"" + num(opacity) + "\"/>";
}

void Sketch::line(Vec2 a, Vec2 b, float width, float opacity) {
  // The length is held at 1 or more, so two equal points give a zero direction instead of a
  // division by zero.
  const float dx = b.x - a.x, dy = b.y - a.y, len = std::max(length(dx, dy), 1.0f);
  const float ux = dx / len, uy = dy / len;
  const float over_a = random_.uniform(0.5f, 4.5f), over_b = random_.uniform(1.0f, 6.0f);
  const Vec2 p0{a.x - ux * over_a + wobble(1.2f), a.y - uy * over_a + wobble(1.2f)};
  const Vec2 p1{b.x + ux * over_b + wobble(1.2f), b.y + uy * over_b + wobble(1.2f)};
  // The control point moves sideways by up to 0.012 of the length plus 1, about 2.7 pixels on a
  // 144-pixel edge. A quadratic curve passes half as far out, about 1.4.
  const float bow = wobble(0.012f * len + 1.0f);
  const Vec2 c{(p0.x + p1.x) / 2 - uy * bow, (p0.y + p1.y) / 2 + ux * bow};
  const float pressure = pen_ == Pen::Pencil ? random_.uniform(0.75f, 1.0f) : 1.0f;
  body_ += stroke("M" + point(p0.x, p0.y) + " Q" + point(c.x, c.y) + " " + point(p1.x, p1.y),
                  width * random_.uniform(0.9f, 1.1f), opacity * pressure);
}

// The modulo joins the last point to the first; an empty list draws nothing.
void Sketch::polygon(const std::vector<Vec2>& points, float width, float opacity) {
  for (std::size_t i = 0; i < points.size(); ++i) line(points[i], points[(i + 1) % points.size()], width, opacity);
}

void Sketch::round_box(float x, float y, float w, float h, float r, float width, float opacity) {
  // The first pass is firm, the second looser, thinner and fainter. Each path stays open and ends
  // 2 to 9 pixels past its start along the top edge, so the ends overlap as in a line drawn by
  // hand.
  for (int pass = 0; pass < 2; ++pass) {
    const float j = pass == 0 ? 0.8f : 2.2f;
    auto p = [&](float px, float py) { return point(px + wobble(j), py + wobble(j)); };
    const std::string d = "M" + p(x + r, y) + " L" + p(x + w - r, y) + " Q" + p(x + w, y) + " " + p(x + w, y + r) +
                          " L" + p(x + w, y + h - r) + " Q" + p(x + w, y + h) + " " + p(x + w - r, y + h) + " L" +
                          p(x + r, y + h) + " Q" + p(x, y + h) + " " + p(x, y + h - r) + " L" + p(x, y + r) + " Q" +
                          p(x, y) + " " + p(x + r + random_.uniform(2.0f, 9.0f), y + wobble(1.5f));
    body_ += stroke(d, width * (pass == 0 ? 1.0f : 0.7f), opacity * (pass == 0 ? 1.0f : 0.55f));
  }
}

void Sketch::circle(float cx, float cy, float r, float width, float opacity) {
  const float start = random_.uniform(0.0f, 6.2832f), turns = random_.uniform(1.05f, 1.18f);
  const int steps = 40;
  std::string d;
  const float drift = wobble(0.05f);
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps, a = start + t * turns * 6.2832f;
    // The radius drifts by up to 5 percent over the whole path, so the overlapping end misses the
    // start: at r 50 the drift alone moves it up to 2.5 pixels. The sine adds three slight
    // swellings a turn.
    const float rr = r * (1.0f + drift * t + 0.015f * std::sin(a * 3.0f + start));
    d += (i == 0 ? "M" : "L") + point(cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  body_ += stroke(d, width, opacity);
}

void Sketch::trace(const std::string& path, float width, float opacity, const std::string& transform) {
  // The offset sits inside the group that carries the transform, so a transform that scales the
  // path scales the offset and the stroke widths with it.
  const std::string shift = "translate(" + point(random_.uniform(0.8f, 1.8f), random_.uniform(0.4f, 1.4f)) + ")";
  body_ += "<g" + transform_attribute(transform) + ">" + stroke(path, width, opacity) + "<g transform=\"" + shift + "\">" +
           stroke(path, width * 0.6f, opacity * 0.45f) + "</g></g>";
}

void Sketch::hatch(const std::string& clip_path, float angle, float spacing, float width, float opacity,
                   const std::string& transform) {
  // The counter gives each hatching its own clip name; with a shared name, one hatching could be
  // cut to another's shape.
  const std::string id = "clip" + std::to_string(clips_++);
  defs_ += "<clipPath id=\"" + id + "\"><path d=\"" + clip_path + "\"/></clipPath>";
  const float diag = length(static_cast<float>(width_), static_cast<float>(height_));
  const float ux = std::cos(angle), uy = std::sin(angle), nx = -uy, ny = ux;
  std::string lines;
  // Steps across the canvas along the strokes' normal, from one diagonal before the centre to one
  // after, so any angle covers it. For a 184-pixel cell that is -260 to 260. The spacing must be
  // above 0, or s would never reach the end.
  for (float s = -diag; s <= diag; s += spacing * random_.uniform(0.85f, 1.15f)) {
    const float cx = width_ / 2.0f + nx * s, cy = height_ / 2.0f + ny * s;
    const float reach = diag;
    const float a = wobble(1.5f), b = wobble(1.5f);
    lines += stroke("M" + point(cx - ux * reach + a, cy - uy * reach + b) + " L" + point(cx + ux * reach + b, cy + uy * reach - a),
                    width * random_.uniform(0.8f, 1.15f), opacity * random_.uniform(0.6f, 1.0f));
  }
  // The clip is on the inner group, so the transform moves the shape and its strokes together.
  body_ += "<g" + transform_attribute(transform) + "><g clip-path=\"url(#" + id + ")\">" + lines + "</g></g>";
}

void Sketch::fill(const std::string& path, float opacity, const std::string& transform) {
  body_ += "<path" + transform_attribute(transform) + " d=\"" + path + "\" fill=\"#000\" fill-opacity=\"" + num(opacity) + "\"/>";
}

// Rasterizes the whole drawing again on each call, so callers keep the result; strokes added later
// are not in it.
Canvas Sketch::coverage() const {
  return rasterize(svg_document(width_, height_, "<defs>" + defs_ + "</defs>" + body_), width_, height_);
}

Canvas Sketch::render(Color ink) const {
  const Canvas strokes = coverage();
  Canvas out(width_, height_);
  out.fill([&](float x, float y) {
    float a = strokes.get(static_cast<int>(x), static_cast<int>(y)).a;
    if (pen_ == Pen::Pencil && a > 0.0f) a *= paper_tooth(x, y);
    return with_alpha(ink, a);
  });
  return out;
}

}  // namespace assetgen

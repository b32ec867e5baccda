#pragma once
// Signed distance functions of simple shapes, in pixels, negative inside, and the antialiased
// coverage of a distance.

#include <algorithm>
#include <cmath>
#include <span>

namespace assetgen::paint {

struct Vec2 {
  float x = 0, y = 0;
};

inline float length(float x, float y) {
  return std::sqrt(x * x + y * y);
}

inline float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Coverage of a pixel at distance `d` from an edge, with `soft` pixels of ramp.
inline float coverage(float d, float soft = 1.0f) {
  return std::clamp(0.5f - d / soft, 0.0f, 1.0f);
}

// Coverage of a line of `width` pixels at `distance` from its middle.
inline float band_coverage(float distance, float width) {
  return std::clamp(width * 0.5f + 0.5f - std::abs(distance), 0.0f, 1.0f);
}

// Box centred on (cx, cy) with half sizes (hx, hy) and corner radius r.
inline float sd_round_box(float x, float y, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::abs(x - cx) - hx + r, qy = std::abs(y - cy) - hy + r;
  return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

inline float sd_circle(float x, float y, float cx, float cy, float r) {
  return length(x - cx, y - cy) - r;
}

// Distance to the segment a-b, less a half width.
inline float sd_segment(float x, float y, Vec2 a, Vec2 b, float half_width) {
  const float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
  const float h = std::clamp((px * bx + py * by) / std::max(bx * bx + by * by, 1e-6f), 0.0f, 1.0f);
  return length(px - bx * h, py - by * h) - half_width;
}

// Arc length, clockwise from the top edge's left end, of the point of a rounded box's outline
// nearest to (x, y): lets stitches and dashes keep one length all round.
float round_box_arc(float x, float y, float cx, float cy, float hx, float hy, float r);

// Closed polygon, any winding.
float sd_polygon(float x, float y, std::span<const Vec2> points);

// A star of `points` tips between the outer and inner radius, the first tip straight up.
float sd_star(float x, float y, float cx, float cy, float outer, float inner, int points, float turn = 0.0f);

// A heart of the given size (its width), centred, tip down.
float sd_heart(float x, float y, float cx, float cy, float size);

// Smooth union of two distances with blending radius k.
inline float smooth_union(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1.0f - h);
}

}  // namespace assetgen::paint

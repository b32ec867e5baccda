/*
 * Computes the home menu art one pixel at a time, with no state kept between calls. For a button
 * skin, signed distances to rounded boxes become soft masks for the body, its raised face and the
 * drop shadow; the face is lit, laid over the side colour, then composited over the shadow into
 * straight alpha. For the wordmark, brightness and redness decide how much of each tint a pixel
 * takes.
 */
#include "shell/home/menu_art_model.hpp"

#include <algorithm>
#include <cmath>

namespace shell {
namespace {

struct V3 {
  float x, y, z;
};

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
V3 operator*(V3 a, V3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Divides by the length, so a zero vector has no valid result; the vectors passed here all have a
// z of at least 1.
V3 normalize(V3 a) { return a * (1.0f / std::sqrt(dot(a, a))); }
V3 mix(V3 a, V3 b, float t) { return a + (b + a * -1.0f) * t; }
V3 rgb(engine::Color c) { return {c.r, c.g, c.b}; }

// Needs a < b, since equal edges would divide by zero.
float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// Signed distance to a rounded box of half size `h` and corner radius `r` about the origin.
float rounded_box(float px, float py, float hx, float hy, float r) {
  const float qx = std::abs(px) - hx + r;
  const float qy = std::abs(py) - hy + r;
  // With half size 10 and radius 2, the point (13, 0) gives qx = 5, qy = -8 and a distance of 5 -
  // 2 = 3; the centre gives -10. Negative means inside.
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float gauss(float x, float width) {
  const float t = x / width;
  return std::exp(-t * t);
}

}  // namespace

engine::Color menu_surface_pixel(const MenuSurfaceParams& s, engine::Vector2 local) {
  const float cx = (s.shape_size.x + 56.0f) * 0.5f;
  const float cy = (s.shape_size.y + 56.0f) * 0.5f;
  const float pressed = std::clamp(s.pressed, 0.0f, 1.0f);
  // 1. The cap sinks by 4 units when fully pressed; the shadow does not.
  const float qx = local.x - cx;
  const float qy = local.y - cy;
  const float px = qx;
  const float py = qy - 4.0f * pressed;
  // 2. - 3.
  const float hx = s.shape_size.x * 0.5f - 2.0f;
  const float hy = s.shape_size.y * 0.5f - 2.0f;
  // A radius beyond the smaller half size is cut to it, which makes the short sides full half
  // circles.
  const float r = std::min(s.radius, std::min(hx, hy));
  // A height of 154 gives a depth of about 10, falling to about 4.5 when fully pressed.
  const float depth = std::clamp(s.shape_size.y * 0.065f, 4.0f, 11.0f) * (1.0f - 0.55f * pressed);
  // 4. Body, and the front face raised above it.
  const float body_d = rounded_box(px, py, hx, hy, r);
  const float body = 1.0f - smoothstep(-1.0f, 0.8f, body_d);
  // Raising the face by 0.55 depth and shortening its half height by 0.45 depth puts its lower
  // edge exactly one depth above the body's, which leaves the visible side strip. Change the two
  // factors together.
  const float fy = -0.55f * depth;
  const float fhx = hx - 1.5f;
  const float fhy = hy - 0.45f * depth;
  const float fr = std::min(r, fhy);
  const float face_d = rounded_box(px, py - fy, fhx, fhy, fr);
  const float face = 1.0f - smoothstep(-1.0f, 0.6f, face_d);
  // 5. The face curves away near its edges.
  const float nx = px / fhx;
  const float ny = (py - fy) / fhy;
  // The cube keeps the middle nearly flat: halfway out the tilt is 0.095, at the edge 0.76. The
  // sign is taken apart because the power works on the absolute value.
  const V3 normal = normalize(
      {0.76f * sign(nx) * std::pow(std::abs(nx), 3.0f), 0.76f * sign(ny) * std::pow(std::abs(ny), 3.0f),
       1.0f});
  // 6.
  const V3 light = normalize({-0.65f, -0.85f, 1.3f});
  const float diffuse = std::max(dot(normal, light), 0.0f);
  V3 color = rgb(s.base_tint) * (0.80f + 0.27f * diffuse + 0.035f * s.hovered);
  // 7. Soft surfaces warm towards the bottom and glow faintly at the upper left.
  if (s.surface_kind == 0) {
    // Runs from 0 near the top through 0.22 at the middle to 0.67 at the lower edge.
    const float warm = std::clamp(0.45f * ny + 0.22f, 0.0f, 0.67f);
    color = mix(color, color * V3{1.025f, 0.94f, 0.79f}, warm);
    color = color + V3{0.075f, 0.065f, 0.033f} * (gauss(nx + 0.44f, 0.90f) * gauss(ny + 0.58f, 0.66f));
  }
  // 8. Highlights.
  const V3 half = normalize(light + V3{0, 0, 1});
  const float nh = std::max(dot(normal, half), 0.0f);
  const float spec = std::pow(nh, 28.0f + (12.0f - 28.0f) * s.roughness) * 0.15f *
                     (1.0f - 0.85f * s.roughness);
  // Peaks 2.5 units inside the face's edge, and only on the side turned to the light at the upper
  // left.
  const float rim = gauss(face_d + 2.5f, 2.3f) *
                    std::clamp((-0.65f * nx - 0.85f * ny) * 0.65f + 0.18f, 0.0f, 1.0f) * 0.19f *
                    (1.0f - 0.65f * s.roughness);
  const float gloss = gauss(face_d + 6.0f, 4.5f) * std::clamp((-nx - ny - 0.4f) * 0.6f, 0.0f, 1.0f) *
                      0.20f * (1.0f - 0.85f * s.roughness);
  color = color + V3{1.0f, 0.98f, 0.93f} * (spec + rim + gloss);
  // 9.
  if (s.surface_kind == 2) {
    color = color + rgb(s.edge_tint) * (rim * 0.12f) + V3{1, 1, 1} * (0.06f * std::pow(nh, 50.0f));
  }
  // 10. The sides show below the face.
  const V3 side = rgb(s.base_tint) *
                  (s.surface_kind == 0 ? V3{0.99f, 0.81f, 0.63f} : V3{0.79f, 0.78f, 0.78f});
  const V3 cap = mix(side, color, face);
  // 11. The drop shadow stays where the unpressed cap would cast it.
  const float shadow_d = rounded_box(qx, qy - (depth + 7.0f), hx - 3.0f, hy - 3.0f, r);
  // The factor 1 - body keeps the shadow out from under the cap, so body + shadow cannot exceed 1.
  const float shadow = (1.0f - smoothstep(-3.0f, 21.0f, shadow_d)) * 0.23f * (1.0f - body);
  const V3 shadow_color = rgb(s.base_tint) * 0.32f;
  // 12.
  const float coverage = body + shadow;
  // Dividing by the coverage undoes the weighting, as the result is straight alpha. Body 0.5 with
  // shadow 0.115 gives the cap 0.5 / 0.615, or 81 % of the colour. The threshold avoids dividing
  // by zero.
  const V3 out = coverage > 1e-5f ? (cap * body + shadow_color * shadow) * (1.0f / coverage) : cap;
  const auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  return {unit(out.x), unit(out.y), unit(out.z), unit(coverage * s.opacity)};
}

engine::Color wordmark_pixel(const WordmarkParams& w, engine::Color source) {
  const float brightness = 0.2126f * source.r + 0.7152f * source.g + 0.0722f * source.b;
  const float outline = 1.0f - smoothstep(0.24f, 0.57f, brightness);
  // Needs a red that is both strong and well above green: (1, 0.4, 0.3) gets a share of about
  // 0.94, white gets 0.
  const float dot_share = smoothstep(0.12f, 0.25f, source.r - source.g) *
                          smoothstep(0.55f, 0.78f, source.r) * (1.0f - outline);
  // Scaling the tints by brightness carries the image's own shading into the new colours.
  const V3 face = rgb(w.face_tint) * (0.69f + 0.34f * brightness);
  const V3 edge = rgb(w.outline_tint) * (0.72f + 0.70f * brightness);
  V3 result = mix(face, edge, outline);
  result = mix(result, rgb(w.dot_tint) * (0.75f + 0.3f * brightness), dot_share);
  const V3 out = mix(rgb(source), result, w.adaptation);
  const auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  return {unit(out.x), unit(out.y), unit(out.z), source.a};
}

}  // namespace shell

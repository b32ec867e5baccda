/*
 * Works out on the CPU, in plain floats, the colour of a clay tile or of the clay wall at one
 * point. A tile point is bent into a lump, measured with a rounded-box distance, then lit, tinted
 * and laid over its shadow; the distance is sampled again around the point for the edge's width
 * and direction. A wall point reads a height function that carves the board and its cells, takes
 * the slope from samples around it and is lit by a slowly swaying lamp. The functions share no
 * state, so they may be called in any order.
 */
#include "clay_reference.hpp"

#include <algorithm>
#include <cmath>

namespace themes::clay_reference {

namespace {

float length(Vec2 v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1]);
}

// Divides without a check for zero; the vectors passed in here all have a positive z.
Vec3 normalise(Vec3 v) {
  const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / n, v[1] / n, v[2] / n};
}

float dot(Vec3 a, Vec3 b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float clamp01(float x) {
  return std::clamp(x, 0.0f, 1.0f);
}

float mix(float a, float b, float t) {
  return a + (b - a) * t;
}

// Steps 1 to 5: the tilted, wobbled quad point and the size and corner of the lump.
struct Shape {
  Vec2 p;
  Vec2 b;
  float r;
};

Shape tile_shape(const TileInputs& in, Vec2 u) {
  const float k = in.identity, s = in.pressure;
  Vec2 p{2 * u[0] - 1, 2 * u[1] - 1};
  const float a = 0.004f * std::sin(2.17f * k);
  p = {p[0] * std::cos(a) - p[1] * std::sin(a), p[0] * std::sin(a) + p[1] * std::cos(a)};
  // Both offsets are taken from the tilted point before either is added; the pressure skew after
  // them uses the wobbled y.
  const Vec2 wobble{0.004f * std::sin(4.3f * p[1] + k), 0.004f * std::sin(5.7f * p[0] - 0.9f * k)};
  p = {p[0] + wobble[0], p[1] + wobble[1]};
  p[0] += 0.003f * s * std::sin(3.5f * p[1] + k);
  // Pressure widens the lump a little and flattens it more: identity 0 has half sizes 0.801 and
  // 0.803 at rest, 0.805 and 0.786 at pressure 1.
  const Vec2 b{0.801f + 0.002f * std::sin(1.4f * k) + 0.004f * s,
               0.801f + 0.002f * std::cos(1.9f * k) - 0.017f * s};
  const float r = 0.235f + 0.016f * std::sin(0.7f * k) - 0.026f * s;
  return {p, b, r};
}

}  // namespace

float smooth(float a, float b, float x) {
  const float t = clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

// Signed distance, negative inside; b includes the rounded corner. The centre of a box with b =
// 0.8 and r = 0.2 has q = -0.6 and gives -0.6 - 0.2 = -0.8.
float box(Vec2 p, Vec2 b, float r) {
  const Vec2 q{std::fabs(p[0]) - b[0] + r, std::fabs(p[1]) - b[1] + r};
  return length({std::max(q[0], 0.0f), std::max(q[1], 0.0f)}) +
         std::min(std::max(q[0], q[1]), 0.0f) - r;
}

float tile_distance(const TileInputs& in, Vec2 u) {
  const Shape shape = tile_shape(in, u);
  return box(shape.p, shape.b, shape.r);
}

TilePixel tile_pixel(const TileInputs& in, Vec2 u, float quad_pixels) {
  const float k = in.identity, s = in.pressure;
  const Shape shape = tile_shape(in, u);
  const Vec2 p = shape.p;
  const float g = in.grain - 0.5f;
  const float d = box(p, shape.b, shape.r);
  // 7 and 8: screen derivatives as the difference across one pixel.
  const float step = 1.0f / quad_pixels;
  const Vec2 slope{(tile_distance(in, {u[0] + 0.5f * step, u[1]}) -
                    tile_distance(in, {u[0] - 0.5f * step, u[1]})),
                   (tile_distance(in, {u[0], u[1] + 0.5f * step}) -
                    tile_distance(in, {u[0], u[1] - 0.5f * step}))};
  // On a straight edge of a 100-pixel quad the distance changes by about 0.02 per pixel, so w is
  // 0.011; the floor of 0.004 takes over above about 275 pixels.
  const float w = std::max(0.55f * (std::fabs(slope[0]) + std::fabs(slope[1])), 0.004f);
  const float m = 1.0f - smooth(-w, w, d);
  // Opposite samples can cancel, as near the centre, and the floor keeps the division below from
  // being 0 / 0.
  const float slope_length = std::max(length(slope), 0.0001f);
  const Vec2 e{slope[0] / slope_length, slope[1] / slope_length};
  // 10 to 13.
  const Vec3 n{in.normal[0] * 2 - 1, in.normal[1] * 2 - 1, in.normal[2] * 2 - 1};
  const Vec2 t{p[0] - 0.26f * std::sin(1.7f * k), p[1] - 0.24f * std::cos(2.4f * k)};
  const float dent = std::exp(-((t[0] / 0.34f) * (t[0] / 0.34f) + (t[1] / 0.23f) * (t[1] / 0.23f)));
  const Vec2 texture_slope{0.76f * n[0] - 0.10f * dent * t[0], 0.76f * n[1] - 0.10f * dent * t[1]};
  const float rim = smooth(-0.36f, 0.02f, d) * (1.38f - 0.50f * s);
  const Vec3 normal = normalise(
      {e[0] * rim + 0.65f * texture_slope[0], e[1] * rim + 0.65f * texture_slope[1], 1.0f});
  // 14.
  const Vec3 light = normalise({-0.55f, -0.69f, 0.95f});
  const float diffuse = std::max(dot(normal, light), 0.0f);
  const float broad =
      std::pow(std::max(dot(normal, normalise({light[0], light[1], light[2] + 1})), 0.0f), 9.0f);
  // 15 to 17.
  const float top = std::max({in.ink[0], in.ink[1], in.ink[2], 0.001f});
  const float weight = clamp01(0.18f + 0.88f * diffuse + 0.11f * (in.relief - 0.55f));
  const Vec3 warm{1.0f, 0.96f, 0.87f};
  Vec3 body{};
  for (int c = 0; c < 3; ++c) {
    const float ink = in.ink[std::size_t(c)];
    // The brightest channel keeps 0.71 of its ink and weaker ones less, so shade is more
    // saturated: 0.8 becomes 0.568, while 0.4 beside it becomes 0.248.
    const float shade = ink * (0.53f + 0.18f * (ink / top));
    float v = mix(shade, ink, weight);
    v += ink * (0.006f * g - 0.010f * dent);
    v += warm[std::size_t(c)] * 0.050f * broad;
    v *= 1.0f - 0.055f * smooth(-0.045f, 0.01f, d);
    body[std::size_t(c)] = v;
  }
  // 18 and 19.
  const float shadow_d = box({p[0] - 0.025f, p[1] - 0.082f}, shape.b, shape.r);
  // The shadow shows only where the body does not cover, through 1 - m, and fades out as airborne
  // nears 1.
  const float sigma =
      (1.0f - smooth(-0.015f, 0.12f, shadow_d)) * 0.22f * (1.0f - m) * (1.0f - in.airborne);
  const float alpha = m + sigma;
  TilePixel out;
  for (int c = 0; c < 3; ++c) {
    // Dividing by alpha gives a colour not yet multiplied by it: with m = 0 and sigma = 0.22 it is
    // the plain receiver colour at alpha 0.22.
    out.colour[std::size_t(c)] =
        (body[std::size_t(c)] * m + in.receiver[std::size_t(c)] * sigma) / std::max(alpha, 0.001f);
  }
  out.colour[3] = clamp01(alpha * in.ink[3]);
  out.distance = d;
  out.aa_width = w;
  out.diffuse = diffuse;
  out.mix_weight = weight;
  out.rim_direction = e;
  return out;
}

float sculpt(const WallInputs& in, Vec2 x) {
  const Vec2 l{x[0] - in.board_rect[0], x[1] - in.board_rect[1]};
  const Vec2 half{0.5f * in.board_rect[2], 0.5f * in.board_rect[3]};
  const float f = box({l[0] - half[0], l[1] - half[1]}, {half[0] + 12, half[1] + 12}, 24);
  const float well = 1.0f - smooth(-9, 10, f);
  const float inside =
      (l[0] >= 0 && l[0] < in.board_rect[2] && l[1] >= 0 && l[1] < in.board_rect[3]) ? 1.0f : 0.0f;
  // Cells repeat every 74 units with their centre at 36, so kappa differs from cell to cell and
  // varies their outlines.
  const Vec2 cell{std::floor(l[0] / 74), std::floor(l[1] / 74)};
  Vec2 q{l[0] - 74 * cell[0] - 36, l[1] - 74 * cell[1] - 36};
  const float kappa = 2.41f * cell[0] + 7.13f * cell[1];
  q = {q[0] + 0.55f * std::sin(0.085f * q[1] + kappa), q[1] + 0.55f * std::cos(0.11f * q[0] + kappa)};
  const float hollow = box(q, {33, 33}, 9.5f + std::sin(kappa));
  // The deepest point is -15 - 6.8 = -21.8, the depth by which wall_colour scales its cavity
  // shading; change them together.
  return in.board_visible * (-15 * well - 6.8f * (1 - smooth(-5, 5, hollow)) * inside * well);
}

Vec3 lamp(const WallInputs& in) {
  const float tau = in.clock * in.motion;
  return normalise({-0.68f + std::sin(0.025f * tau) * (0.035f + 0.035f * in.energy),
                    -0.78f + 0.025f * std::cos(0.019f * tau), 0.95f});
}

Vec3 wall_colour(const WallInputs& in, Vec2 u) {
  const Vec2 x{mix(u[0] * in.extent[0], 618 * u[0] + in.wall_offset[0], in.floor_layer),
               mix(u[1] * in.extent[1], 618 * u[1] + in.wall_offset[1], in.floor_layer)};
  const float height = sculpt(in, x);
  // Samples 1.5 units to either side, divided by the 3 between them, give the slope per unit.
  const Vec2 gradient{(sculpt(in, {x[0] + 1.5f, x[1]}) - sculpt(in, {x[0] - 1.5f, x[1]})) / 3,
                      (sculpt(in, {x[0], x[1] + 1.5f}) - sculpt(in, {x[0], x[1] - 1.5f})) / 3};
  const Vec3 n{in.normal[0] * 2 - 1, in.normal[1] * 2 - 1, in.normal[2] * 2 - 1};
  const Vec3 normal =
      normalise({0.58f * n[0] - 1.05f * gradient[0], 0.58f * n[1] - 1.05f * gradient[1], 1});
  const float diffuse = std::max(dot(normal, lamp(in)), 0.0f);
  const float y = smooth(0, 1, x[1] / in.extent[1]);
  const float weight = clamp01(0.15f + 0.88f * diffuse + 0.05f * (in.relief - 0.55f));
  const float cavity = 1 - 0.055f * clamp01(-height / 21.8f);
  Vec3 out{};
  Vec3 base{};
  for (int c = 0; c < 3; ++c) base[std::size_t(c)] = mix(in.top[std::size_t(c)], in.bottom[std::size_t(c)], y);
  const float top = std::max({base[0], base[1], base[2], 0.001f});
  for (int c = 0; c < 3; ++c) {
    const float b = base[std::size_t(c)];
    const float shade = b * (0.73f + 0.10f * (b / top));
    out[std::size_t(c)] = mix(shade, b, weight) * cavity;
  }
  return out;
}

}  // namespace themes::clay_reference

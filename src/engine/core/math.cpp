/*
 * Computes the longer operations on 2D vectors, rectangles, colours and affine transforms. Results
 * are returned as new values and no state is kept, so calls can come in any order; the only side
 * effect is a logged warning from Color::html and from inverting a singular transform. Merging and
 * expanding rectangles both work from a low and a high corner, and the bounding box of a
 * transformed rectangle grows through Rect2::expand. Colours leave as text or as an integer
 * through to_byte, which clamps and rounds.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.hpp"

namespace engine {

Vector2 Vector2::normalized() const {
  const float len = length();
  return len > 0.0f ? *this / len : Vector2();
}

Vector2 Vector2::rotated(float radians) const {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {x * c - y * s, x * s + y * c};
}

Vector2 Vector2::move_toward(Vector2 to, float delta) const {
  const Vector2 step = to - *this;
  const float len = step.length();
  // Returning `to` itself ends the motion exactly on the target with no rounding residue. The
  // epsilon test also keeps the division below away from a zero length when delta is negative.
  if (len <= delta || len < kCmpEpsilon) return to;
  return *this + step / len * delta;
}

Vector2 Vector2::limit_length(float max_length) const {
  const float len = length();
  return (len > max_length && len > 0.0f) ? *this / len * max_length : *this;
}

Rect2 Rect2::intersection(const Rect2& o) const {
  // Without this test, disjoint rectangles would give hi below lo and so a negative size.
  if (!intersects(o)) return {};
  const Vector2 lo{std::max(position.x, o.position.x), std::max(position.y, o.position.y)};
  const Vector2 hi{std::min(end().x, o.end().x), std::min(end().y, o.end().y)};
  return {lo, hi - lo};
}

// An empty rectangle still counts through its position: merging a default Rect2 with one at (5, 5)
// stretches the result back to the origin.
Rect2 Rect2::merge(const Rect2& o) const {
  const Vector2 lo{std::min(position.x, o.position.x), std::min(position.y, o.position.y)};
  const Vector2 hi{std::max(end().x, o.end().x), std::max(end().y, o.end().y)};
  return {lo, hi - lo};
}

Rect2 Rect2::expand(Vector2 p) const {
  const Vector2 lo{std::min(position.x, p.x), std::min(position.y, p.y)};
  const Vector2 hi{std::max(end().x, p.x), std::max(end().y, p.y)};
  return {lo, hi - lo};
}

// A negative size means position is the far corner on that axis: x 10 with width -4 becomes x 6
// with width 4.
Rect2 Rect2::abs() const {
  return {{std::min(position.x, position.x + size.x), std::min(position.y, position.y + size.y)},
          size.abs()};
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::parse_html(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  const std::size_t n = text.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  int digits[8] = {};
  for (std::size_t i = 0; i < n; ++i) {
    digits[i] = hex_digit(text[i]);
    if (digits[i] < 0) return std::nullopt;
  }
  // Alpha starts at 1 so that the three-channel forms come out opaque.
  float channels[4] = {0, 0, 0, 1};
  const bool short_form = n <= 4;
  const std::size_t count = short_form ? n : n / 2;
  for (std::size_t c = 0; c < count; ++c) {
    // Multiplying by 17 repeats the digit, so "8" means "88": 8 * 17 = 136 = 8 * 16 + 8, and "f"
    // reaches the full 255.
    const int value = short_form ? digits[c] * 17 : digits[2 * c] * 16 + digits[2 * c + 1];
    channels[c] = float(value) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

Color Color::html(std::string_view text, Color fallback) {
  if (auto parsed = parse_html(text)) return *parsed;
  // The source location defaults to this line, so the log names this function and not its caller;
  // the quoted text is the clue to the bad literal.
  push_warning("Color::html", "malformed colour \"" + std::string(text) + "\"");
  return fallback;
}

namespace {
// Clamping keeps each channel to two hex digits, which to_html's ten-byte buffer relies on: '#',
// eight digits and the terminator. Rounding to nearest brings n / 255 back to n.
int to_byte(float c) {
  return int(std::lround(clampf(c, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::string Color::to_html(bool with_alpha) const {
  char buffer[10];
  if (with_alpha) {
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", to_byte(r), to_byte(g), to_byte(b),
                  to_byte(a));
  } else {
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", to_byte(r), to_byte(g), to_byte(b));
  }
  return buffer;
}

// Red lands in the top byte, the layout hex_rgba reads. The casts come before the shifts because a
// red of 128 or more shifted by 24 would not fit a signed int.
std::uint32_t Color::to_rgba32() const {
  return (std::uint32_t(to_byte(r)) << 24) | (std::uint32_t(to_byte(g)) << 16) |
         (std::uint32_t(to_byte(b)) << 8) | std::uint32_t(to_byte(a));
}

Color Color::from_hsv(float h, float s, float v, float alpha) {
  h = h - std::floor(h);  // hue wraps around the wheel
  s = clampf(s, 0.0f, 1.0f);
  if (s <= 0.0f) return {v, v, v, alpha};
  const float sector = h * 6.0f;
  // A tiny negative hue can round to exactly 1 after wrapping, making sector 6; the modulo sends
  // it back to red. For h 0.5 with s and v at 1, sector is 3 and f is 0, giving (0, 1, 1), cyan.
  const int i = int(sector) % 6;
  const float f = sector - std::floor(sector);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0:
      return {v, t, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, t, alpha};
    case 3:
      return {p, q, v, alpha};
    case 4:
      return {t, p, v, alpha};
    default:
      return {v, p, q, alpha};
  }
}

float Color::get_h() const {
  const float hi = std::max({r, g, b});
  const float lo = std::min({r, g, b});
  const float delta = hi - lo;
  if (delta <= 0.0f) return 0.0f;
  float h;
  // Exact comparison works because hi is a copy of one of the channels. The offsets 0, 2 and 4
  // place red, green and blue on a six-part wheel: pure blue gives 4 / 6, about 0.667.
  if (hi == r) {
    h = (g - b) / delta;
  } else if (hi == g) {
    h = 2.0f + (b - r) / delta;
  } else {
    h = 4.0f + (r - g) / delta;
  }
  h /= 6.0f;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, which wraps to 0.917.
  if (h < 0.0f) h += 1.0f;
  return h;
}

float Color::get_s() const {
  const float hi = std::max({r, g, b});
  const float lo = std::min({r, g, b});
  return hi > 0.0f ? (hi - lo) / hi : 0.0f;
}

float Color::get_v() const {
  return std::max({r, g, b});
}

Color Color::blend(const Color& over) const {
  const float out_a = over.a + a * (1.0f - over.a);
  // Two fully transparent colours would otherwise divide zero by zero in mix. Channels are not
  // premultiplied, hence that division: half over half alpha gives 0.5 + 0.5 * 0.5 = 0.75.
  if (out_a <= 0.0f) return {0, 0, 0, 0};
  const auto mix = [&](float under_c, float over_c) {
    return (over_c * over.a + under_c * a * (1.0f - over.a)) / out_a;
  };
  return {mix(r, over.r), mix(g, over.g), mix(b, over.b), out_a};
}

float Color::srgb_to_linear(float c) {
  // Negative input takes the linear branch, so pow is not given a negative base.
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Color::linear_to_srgb(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

float Color::relative_luminance() const {
  return 0.2126f * srgb_to_linear(r) + 0.7152f * srgb_to_linear(g) + 0.0722f * srgb_to_linear(b);
}

Transform2D Transform2D::from_rotation(float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {{c, s}, {-s, c}, {}};
}

Transform2D Transform2D::from_components(float rotation, Vector2 scale, Vector2 translation) {
  const float c = std::cos(rotation);
  const float s = std::sin(rotation);
  return {Vector2(c, s) * scale.x, Vector2(-s, c) * scale.y, translation};
}

Rect2 Transform2D::xform(const Rect2& r) const {
  const Vector2 corners[4] = {xform(r.position), xform(r.position + Vector2(r.size.x, 0)),
                              xform(r.position + Vector2(0, r.size.y)), xform(r.end())};
  // The box starts on a real corner, since a default Rect2 would pull the origin in. A quarter
  // turn of (0, 0, 2, 1) gives position (-1, 0) and size (1, 2), up to rounding.
  Rect2 box(corners[0], {});
  for (int i = 1; i < 4; ++i) box = box.expand(corners[i]);
  return box;
}

Transform2D Transform2D::affine_inverse() const {
  const float det = determinant();
  if (std::fabs(det) < 1e-12f) {
    push_warning("Transform2D::affine_inverse", "singular transform, using identity");
    return {};
  }
  const float inv = 1.0f / det;
  const Vector2 ix{y.y * inv, -x.y * inv};
  const Vector2 iy{-y.x * inv, x.x * inv};
  Transform2D out(ix, iy, {});
  // The inverse basis must be in place first, because it is what carries the negated origin back.
  // With scale 2 and origin (10, 0), the inverse has scale 0.5 and origin (-5, 0).
  out.origin = -out.basis_xform(origin);
  return out;
}

Vector2 Transform2D::get_scale() const {
  const float sign = determinant() < 0.0f ? -1.0f : 1.0f;
  // A mirror shows up as a negative y scale, because get_rotation reads the x axis alone. Scale
  // (-1, 1) reads back as a half turn with scale (1, -1), which is the same transform.
  return {x.length(), sign * y.length()};
}

Transform2D Transform2D::interpolate_with(const Transform2D& to, float t) const {
  float r0 = get_rotation();
  float r1 = to.get_rotation();
  // From 170 to -170 degrees the raw difference is -340; remainder turns it into +20, so halfway
  // is 180 and not 0.
  float diff = std::remainder(r1 - r0, kTau);  // shortest way round
  return from_components(r0 + diff * t, get_scale().lerp(to.get_scale(), t),
                         origin.lerp(to.origin, t));
}

}  // namespace engine

#pragma once
// Plain 2D value types shared by the whole platform layer: vectors, rectangles, colours and
// affine transforms. Everything is a float value type; angles are radians.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kTau = 2.0f * kPi;
inline constexpr float kCmpEpsilon = 1e-5f;

constexpr float lerpf(float from, float to, float t) {
  return from + (to - from) * t;
}
constexpr float clampf(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline bool is_equal_approx(float a, float b, float tolerance = kCmpEpsilon) {
  return std::fabs(a - b) <= tolerance * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
}

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vector2 operator/(Vector2 o) const { return {x / o.x, y / o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr Vector2& operator*=(float s) { return *this = *this * s; }
  constexpr Vector2& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vector2&) const = default;

  constexpr float dot(Vector2 o) const { return x * o.x + y * o.y; }
  constexpr float cross(Vector2 o) const { return x * o.y - y * o.x; }
  constexpr float length_squared() const { return x * x + y * y; }
  float length() const { return std::sqrt(length_squared()); }
  float distance_to(Vector2 o) const { return (o - *this).length(); }
  constexpr float distance_squared_to(Vector2 o) const { return (o - *this).length_squared(); }
  // Unit vector in the same direction; the zero vector stays zero.
  Vector2 normalized() const;
  // Angle from the +x axis, in radians (y grows downwards on screen).
  float angle() const { return std::atan2(y, x); }
  float angle_to_point(Vector2 to) const { return (to - *this).angle(); }
  Vector2 rotated(float radians) const;
  constexpr Vector2 lerp(Vector2 to, float t) const {
    return {lerpf(x, to.x, t), lerpf(y, to.y, t)};
  }
  // Moves towards `to` by at most `delta`, never overshooting.
  Vector2 move_toward(Vector2 to, float delta) const;
  Vector2 abs() const { return {std::fabs(x), std::fabs(y)}; }
  Vector2 floor() const { return {std::floor(x), std::floor(y)}; }
  Vector2 round() const { return {std::round(x), std::round(y)}; }
  constexpr Vector2 clamp(Vector2 lo, Vector2 hi) const {
    return {clampf(x, lo.x, hi.x), clampf(y, lo.y, hi.y)};
  }
  Vector2 limit_length(float max_length) const;
  bool is_equal_approx(Vector2 o) const {
    return engine::is_equal_approx(x, o.x) && engine::is_equal_approx(y, o.y);
  }
  static Vector2 from_angle(float radians) { return {std::cos(radians), std::sin(radians)}; }
};
constexpr Vector2 operator*(float s, Vector2 v) {
  return v * s;
}

struct Vector2i {
  int x = 0;
  int y = 0;

  constexpr Vector2i() = default;
  constexpr Vector2i(int x_, int y_) : x(x_), y(y_) {}
  constexpr Vector2i operator+(Vector2i o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2i operator-(Vector2i o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2i operator*(int s) const { return {x * s, y * s}; }
  constexpr Vector2i operator-() const { return {-x, -y}; }
  constexpr Vector2i& operator+=(Vector2i o) { return *this = *this + o; }
  constexpr Vector2i& operator-=(Vector2i o) { return *this = *this - o; }
  constexpr bool operator==(const Vector2i&) const = default;
  // Lexicographic (y then x would be row order; this is x then y like a pair).
  constexpr bool operator<(Vector2i o) const { return x < o.x || (x == o.x && y < o.y); }
  constexpr Vector2 to_vector2() const { return {float(x), float(y)}; }
  static Vector2i from_floor(Vector2 v) { return {int(std::floor(v.x)), int(std::floor(v.y))}; }
  static Vector2i from_round(Vector2 v) { return {int(std::lround(v.x)), int(std::lround(v.y))}; }
};

// Axis-aligned rectangle: `position` is the top-left corner, `size` is non-negative for a
// well-formed rectangle (use abs() to fix one built from two arbitrary corners).
struct Rect2 {
  Vector2 position;
  Vector2 size;

  constexpr Rect2() = default;
  constexpr Rect2(Vector2 pos, Vector2 sz) : position(pos), size(sz) {}
  constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}
  constexpr bool operator==(const Rect2&) const = default;

  constexpr Vector2 end() const { return position + size; }
  constexpr Vector2 get_center() const { return position + size * 0.5f; }
  constexpr float get_area() const { return size.x * size.y; }
  constexpr bool has_area() const { return size.x > 0.0f && size.y > 0.0f; }
  // Inclusive of the top/left edge, exclusive of the bottom/right edge.
  constexpr bool has_point(Vector2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
           p.y < position.y + size.y;
  }
  // Overlap with positive area; touching edges do not count unless `include_borders`.
  constexpr bool intersects(const Rect2& o, bool include_borders = false) const {
    if (include_borders) {
      return position.x <= o.position.x + o.size.x && o.position.x <= position.x + size.x &&
             position.y <= o.position.y + o.size.y && o.position.y <= position.y + size.y;
    }
    return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
           position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
  }
  constexpr bool encloses(const Rect2& o) const {
    return o.position.x >= position.x && o.position.y >= position.y &&
           o.position.x + o.size.x <= position.x + size.x &&
           o.position.y + o.size.y <= position.y + size.y;
  }
  // The overlap, or an empty rect at the origin when there is none.
  Rect2 intersection(const Rect2& o) const;
  // Smallest rectangle holding both.
  Rect2 merge(const Rect2& o) const;
  // Smallest rectangle holding this one and the point.
  Rect2 expand(Vector2 p) const;
  // Every side moved outwards by `by` (negative shrinks).
  constexpr Rect2 grow(float by) const {
    return {position - Vector2(by, by), size + Vector2(by * 2.0f, by * 2.0f)};
  }
  constexpr Rect2 grow_individual(float left, float top, float right, float bottom) const {
    return {position - Vector2(left, top), size + Vector2(left + right, top + bottom)};
  }
  Rect2 abs() const;
  bool is_equal_approx(const Rect2& o) const {
    return position.is_equal_approx(o.position) && size.is_equal_approx(o.size);
  }
};

// Linear RGBA in 0..1 (values outside are allowed for over-bright tints). Hue, saturation and
// value are the standard hexcone HSV over the three sRGB channels, hue in 0..1 (0 for greys).
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;

  // 0xRRGGBB, opaque.
  static constexpr Color hex_rgb(std::uint32_t rgb) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
            float(rgb & 0xFF) / 255.0f, 1.0f};
  }
  // 0xRRGGBBAA.
  static constexpr Color hex_rgba(std::uint32_t rgba) {
    return {float((rgba >> 24) & 0xFF) / 255.0f, float((rgba >> 16) & 0xFF) / 255.0f,
            float((rgba >> 8) & 0xFF) / 255.0f, float(rgba & 0xFF) / 255.0f};
  }
  static constexpr Color from_rgba8(int r8, int g8, int b8, int a8 = 255) {
    return {float(r8) / 255.0f, float(g8) / 255.0f, float(b8) / 255.0f, float(a8) / 255.0f};
  }
  // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA", the '#' optional; nullopt when malformed.
  static std::optional<Color> parse_html(std::string_view text);
  // Like parse_html but falls back (and warns) on malformed text, for literals in code.
  static Color html(std::string_view text, Color fallback = Color(0, 0, 0, 1));
  // "#rrggbb", or "#rrggbbaa" when `with_alpha` is set; channels clamped to 0..255.
  std::string to_html(bool with_alpha = false) const;
  std::uint32_t to_rgba32() const;

  // Hue, saturation and value in 0..1; alpha passes through.
  static Color from_hsv(float h, float s, float v, float alpha = 1.0f);
  float get_h() const;
  float get_s() const;
  float get_v() const;

  // Moves r, g and b towards 1 by the fraction `amount`; keeps alpha.
  constexpr Color lightened(float amount) const {
    return {r + (1.0f - r) * amount, g + (1.0f - g) * amount, b + (1.0f - b) * amount, a};
  }
  // Multiplies r, g and b by 1 - amount; keeps alpha.
  constexpr Color darkened(float amount) const {
    return {r * (1.0f - amount), g * (1.0f - amount), b * (1.0f - amount), a};
  }
  // Per channel, alpha included.
  constexpr Color lerp(const Color& to, float t) const {
    return {lerpf(r, to.r, t), lerpf(g, to.g, t), lerpf(b, to.b, t), lerpf(a, to.a, t)};
  }
  constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color inverted() const { return {1.0f - r, 1.0f - g, 1.0f - b, a}; }
  // Alpha-over compositing of `over` on top of this colour.
  Color blend(const Color& over) const;
  Color clamped(float lo = 0.0f, float hi = 1.0f) const {
    return {clampf(r, lo, hi), clampf(g, lo, hi), clampf(b, lo, hi), clampf(a, lo, hi)};
  }

  // 0.2126 R + 0.7152 G + 0.0722 B of the channels as they are (no linearisation).
  constexpr float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
  // The same weights after the sRGB transfer curve: WCAG relative luminance.
  float relative_luminance() const;
  static float srgb_to_linear(float c);
  static float linear_to_srgb(float c);

  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  bool is_equal_approx(const Color& o) const {
    return engine::is_equal_approx(r, o.r) && engine::is_equal_approx(g, o.g) &&
           engine::is_equal_approx(b, o.b) && engine::is_equal_approx(a, o.a);
  }
};

// 2D affine transform as two basis columns and an origin:
//   xform(p) = x * p.x + y * p.y + origin.
// Composition `a * b` applies b first, then a (parent * child gives the child's global).
struct Transform2D {
  Vector2 x{1.0f, 0.0f};
  Vector2 y{0.0f, 1.0f};
  Vector2 origin{0.0f, 0.0f};

  constexpr Transform2D() = default;
  constexpr Transform2D(Vector2 x_axis, Vector2 y_axis, Vector2 origin_)
      : x(x_axis), y(y_axis), origin(origin_) {}
  // Scale first, then rotation, then translation (the usual node transform).
  static Transform2D from_components(float rotation, Vector2 scale = {1.0f, 1.0f},
                                     Vector2 translation = {});
  static constexpr Transform2D from_translation(Vector2 t) { return {{1, 0}, {0, 1}, t}; }
  static constexpr Transform2D from_scale(Vector2 s) { return {{s.x, 0}, {0, s.y}, {}}; }
  static Transform2D from_rotation(float radians);

  constexpr bool operator==(const Transform2D&) const = default;
  constexpr Transform2D operator*(const Transform2D& o) const {
    return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
  }
  constexpr Transform2D& operator*=(const Transform2D& o) { return *this = *this * o; }

  constexpr Vector2 basis_xform(Vector2 v) const { return x * v.x + y * v.y; }
  constexpr Vector2 xform(Vector2 p) const { return basis_xform(p) + origin; }
  // Bounding box of the transformed rectangle.
  Rect2 xform(const Rect2& r) const;
  // Maps a point back through the transform (full affine inverse).
  Vector2 xform_inv(Vector2 p) const { return affine_inverse().xform(p); }

  constexpr float determinant() const { return x.x * y.y - x.y * y.x; }
  // The factor it scales lengths by, on average over directions (exact without shear).
  float length_scale() const { return std::sqrt(std::fabs(determinant())); }
  // Full inverse; a singular transform (zero scale) inverts to the identity with a warning.
  Transform2D affine_inverse() const;

  float get_rotation() const { return std::atan2(x.y, x.x); }
  // Sign of x flips for mirrored transforms so scale and rotation round-trip.
  Vector2 get_scale() const;
  constexpr Vector2 get_origin() const { return origin; }

  Transform2D translated(Vector2 offset) const { return from_translation(offset) * *this; }
  Transform2D rotated(float radians) const { return from_rotation(radians) * *this; }
  Transform2D scaled(Vector2 s) const { return from_scale(s) * *this; }
  // Interpolates rotation, scale and origin separately (no shearing mid-way).
  Transform2D interpolate_with(const Transform2D& to, float t) const;
  bool is_equal_approx(const Transform2D& o) const {
    return x.is_equal_approx(o.x) && y.is_equal_approx(o.y) && origin.is_equal_approx(o.origin);
  }
};

}  // namespace engine

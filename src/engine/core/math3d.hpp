#pragma once
// 3D value types: vectors, rotation bases, rigid transforms, 4x4 projections, axis-aligned
// boxes, planes and rays, and the orthographic view that maps world points to viewport pixels
// and back. Right-handed, y up; a camera looks along its own -z with +y up on screen.

#include <array>
#include <cmath>
#include <optional>

#include "engine/core/math.hpp"

namespace engine {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr Vector3 operator/(Vector3 o) const { return {x / o.x, y / o.y, z / o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr float dot(Vector3 o) const { return x * o.x + y * o.y + z * o.z; }
  constexpr Vector3 cross(Vector3 o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  constexpr float length_squared() const { return dot(*this); }
  float length() const { return std::sqrt(length_squared()); }
  float distance_to(Vector3 o) const { return (o - *this).length(); }
  // Unit vector in the same direction; the zero vector stays zero.
  Vector3 normalized() const;
  constexpr Vector3 lerp(Vector3 to, float t) const {
    return {lerpf(x, to.x, t), lerpf(y, to.y, t), lerpf(z, to.z, t)};
  }
  Vector3 abs() const { return {std::fabs(x), std::fabs(y), std::fabs(z)}; }
  constexpr Vector3 min(Vector3 o) const {
    return {x < o.x ? x : o.x, y < o.y ? y : o.y, z < o.z ? z : o.z};
  }
  constexpr Vector3 max(Vector3 o) const {
    return {x > o.x ? x : o.x, y > o.y ? y : o.y, z > o.z ? z : o.z};
  }
  bool is_finite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
  bool is_equal_approx(Vector3 o, float tolerance = kCmpEpsilon) const {
    return engine::is_equal_approx(x, o.x, tolerance) &&
           engine::is_equal_approx(y, o.y, tolerance) && engine::is_equal_approx(z, o.z, tolerance);
  }
};
constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

struct Vector4 {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr Vector3 xyz() const { return {x, y, z}; }
  constexpr bool operator==(const Vector4&) const = default;
};

// A 3x3 linear map as three columns: the images of the unit x, y and z axes. For a rotation
// they are the local axes in the parent's frame. Composition `a * b` applies b first.
struct Basis {
  Vector3 x{1, 0, 0};
  Vector3 y{0, 1, 0};
  Vector3 z{0, 0, 1};

  constexpr Basis() = default;
  constexpr Basis(Vector3 x_axis, Vector3 y_axis, Vector3 z_axis)
      : x(x_axis), y(y_axis), z(z_axis) {}
  // Rotation by `radians` about `axis` (normalised here), counter-clockwise looking down the axis.
  static Basis from_axis_angle(Vector3 axis, float radians);
  static constexpr Basis from_scale(Vector3 s) { return {{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}}; }
  // A rotation whose -z points along `forward` and whose +y leans towards `up`. A forward
  // parallel to `up` picks another up instead, so the result is always a rotation.
  static Basis looking_at(Vector3 forward, Vector3 up = {0, 1, 0});

  constexpr bool operator==(const Basis&) const = default;
  constexpr Vector3 xform(Vector3 v) const { return x * v.x + y * v.y + z * v.z; }
  // Transposed map: the inverse for a pure rotation.
  constexpr Vector3 xform_transposed(Vector3 v) const { return {x.dot(v), y.dot(v), z.dot(v)}; }
  constexpr Basis operator*(const Basis& o) const { return {xform(o.x), xform(o.y), xform(o.z)}; }
  constexpr Basis transposed() const {
    return {{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}};
  }
  constexpr float determinant() const { return x.dot(y.cross(z)); }
  // Full inverse; a singular basis (a zero scale) inverts to the identity.
  Basis inverse() const;
  // Lengths of the three columns.
  Vector3 get_scale() const { return {x.length(), y.length(), z.length()}; }
  // Columns scaled to unit length and made orthogonal (Gram-Schmidt, x kept first).
  Basis orthonormalized() const;
  // Rotated about a parent-frame axis: from_axis_angle(axis, radians) * this.
  Basis rotated(Vector3 axis, float radians) const { return from_axis_angle(axis, radians) * *this; }
  // Scaled along the parent's axes: from_scale(s) * this.
  Basis scaled(Vector3 s) const { return from_scale(s) * *this; }
  bool is_equal_approx(const Basis& o, float tolerance = kCmpEpsilon) const {
    return x.is_equal_approx(o.x, tolerance) && y.is_equal_approx(o.y, tolerance) &&
           z.is_equal_approx(o.z, tolerance);
  }
};

// An affine transform: xform(p) = basis * p + origin. `a * b` applies b first (parent * child
// gives the child's global transform).
struct Transform3D {
  Basis basis;
  Vector3 origin;

  constexpr Transform3D() = default;
  constexpr Transform3D(Basis b, Vector3 o) : basis(b), origin(o) {}
  static constexpr Transform3D from_translation(Vector3 t) { return {Basis(), t}; }
  // Placed at `eye`, its -z pointing at `target` and its +y leaning towards `up`.
  static Transform3D looking_at(Vector3 eye, Vector3 target, Vector3 up = {0, 1, 0});

  constexpr bool operator==(const Transform3D&) const = default;
  constexpr Vector3 xform(Vector3 p) const { return basis.xform(p) + origin; }
  constexpr Vector3 basis_xform(Vector3 v) const { return basis.xform(v); }
  constexpr Transform3D operator*(const Transform3D& o) const {
    return {basis * o.basis, xform(o.origin)};
  }
  // Full inverse (any invertible basis).
  Transform3D affine_inverse() const;
  Vector3 xform_inv(Vector3 p) const { return affine_inverse().xform(p); }
  Transform3D translated(Vector3 offset) const { return {basis, origin + offset}; }
  bool is_equal_approx(const Transform3D& o, float tolerance = kCmpEpsilon) const {
    return basis.is_equal_approx(o.basis, tolerance) && origin.is_equal_approx(o.origin, tolerance);
  }
  // Column-major 4x4, as GL uniforms take it.
  std::array<float, 16> to_matrix() const;
};

// A 4x4 matrix in column-major order (m[column * 4 + row]), for projections.
struct Projection {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  // Maps the box left..right, bottom..top and view depths -near..-far to -1..1 on each axis.
  static Projection orthographic(float left, float right, float bottom, float top, float near,
                                 float far);
  static Projection from_transform(const Transform3D& t);
  Projection operator*(const Projection& o) const;
  Vector4 xform(Vector4 v) const;
  // Full inverse; a singular matrix inverts to the identity.
  Projection inverse() const;
  float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
};

// Axis-aligned box; `size` is non-negative for a well-formed box.
struct AABB {
  Vector3 position;
  Vector3 size;

  constexpr AABB() = default;
  constexpr AABB(Vector3 pos, Vector3 sz) : position(pos), size(sz) {}
  // The smallest box holding every point (an empty box at the origin for none).
  template <class Points>
  static AABB enclosing(const Points& points) {
    AABB box;
    bool first = true;
    for (const Vector3& p : points) {
      box = first ? AABB(p, {}) : box.expand(p);
      first = false;
    }
    return box;
  }

  constexpr bool operator==(const AABB&) const = default;
  constexpr Vector3 end() const { return position + size; }
  constexpr Vector3 get_center() const { return position + size * 0.5f; }
  constexpr float get_volume() const { return size.x * size.y * size.z; }
  // Corner i (0..7): bit 0 picks x, bit 1 y, bit 2 z from the far side.
  constexpr Vector3 get_corner(int i) const {
    return {(i & 1) ? position.x + size.x : position.x, (i & 2) ? position.y + size.y : position.y,
            (i & 4) ? position.z + size.z : position.z};
  }
  AABB merge(const AABB& o) const;
  AABB expand(Vector3 p) const;
  // Every face moved outwards by `by`.
  constexpr AABB grow(float by) const {
    return {position - Vector3(by, by, by), size + Vector3(by, by, by) * 2.0f};
  }
  // Overlap, touching faces included.
  constexpr bool intersects(const AABB& o) const {
    return position.x <= o.position.x + o.size.x && o.position.x <= position.x + size.x &&
           position.y <= o.position.y + o.size.y && o.position.y <= position.y + size.y &&
           position.z <= o.position.z + o.size.z && o.position.z <= position.z + size.z;
  }
  constexpr bool has_point(Vector3 p) const {
    return p.x >= position.x && p.y >= position.y && p.z >= position.z &&
           p.x <= position.x + size.x && p.y <= position.y + size.y && p.z <= position.z + size.z;
  }
  // Bounding box of the transformed box.
  AABB transformed(const Transform3D& t) const;
};

struct Ray3 {
  Vector3 origin;
  Vector3 direction;  // unit length
  constexpr Vector3 at(float t) const { return origin + direction * t; }
};

// The points p with normal · p = d.
struct Plane {
  Vector3 normal{0, 1, 0};
  float d = 0.0f;

  constexpr Plane() = default;
  constexpr Plane(Vector3 n, float d_) : normal(n), d(d_) {}
  // Through `point`, facing `n` (normalised here).
  static Plane from_point_normal(Vector3 point, Vector3 n);
  // The horizontal plane y = height.
  static constexpr Plane horizontal(float height) { return {{0, 1, 0}, height}; }
  constexpr float distance_to(Vector3 p) const { return normal.dot(p) - d; }
  // Where the ray meets the plane at or ahead of its origin; nullopt for a ray parallel to
  // the plane (never a division by a vanishing cosine) or pointing away from it.
  std::optional<Vector3> intersect_ray(const Ray3& ray) const;
};

// An orthographic camera over a viewport: `camera` is its global transform, `size` the world
// height from top to bottom (the width follows the viewport's aspect), depths near..far in
// front of it. Pixels count from the top-left corner of the viewport, y down.
struct OrthographicView {
  Transform3D camera;
  float size = 1.0f;
  float near = 0.05f;
  float far = 100.0f;
  Vector2 viewport{1, 1};

  float aspect() const { return viewport.y > 0 ? viewport.x / viewport.y : 1.0f; }
  Vector2 half_extents() const { return {size * 0.5f * aspect(), size * 0.5f}; }
  // View (camera) space to clip space; GL depth range, y up.
  Projection projection() const;
  // World to view space.
  Transform3D view() const { return camera.affine_inverse(); }
  // The pixel that shows `world`, at any depth.
  Vector2 project(Vector3 world) const;
  // The ray through the pixel: its origin on the near plane, its direction the view axis.
  Ray3 ray(Vector2 pixel) const;
  // The view axis (the camera's -z) in world space.
  Vector3 forward() const { return (-camera.basis.z).normalized(); }
};

}  // namespace engine

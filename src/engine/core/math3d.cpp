/*
 * Builds, combines and inverts 3D bases, transforms and 4x4 matrices, and links world space to
 * viewport pixels for an orthographic camera. A basis is three column axes, with z pointing back
 * against the view direction, and matrices are stored column after column.
 * OrthographicView::project goes from world through the view to pixels, while ray undoes the pixel
 * step and goes out through the camera transform. Singular or zero-length input yields a default
 * value or an empty optional with nothing logged, so callers that care must check beforehand.
 */
#include "engine/core/math3d.hpp"

#include <algorithm>

namespace engine {

Vector3 Vector3::normalized() const {
  const float len = length();
  return len > 0.0f ? *this / len : Vector3();
}

Basis Basis::from_axis_angle(Vector3 axis, float radians) {
  const Vector3 a = axis.normalized();
  const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
  // Rodrigues' formula, column by column.
  return {{t * a.x * a.x + c, t * a.x * a.y + s * a.z, t * a.x * a.z - s * a.y},
          {t * a.x * a.y - s * a.z, t * a.y * a.y + c, t * a.y * a.z + s * a.x},
          {t * a.x * a.z + s * a.y, t * a.y * a.z - s * a.x, t * a.z * a.z + c}};
}

Basis Basis::looking_at(Vector3 forward, Vector3 up) {
  const Vector3 back = (-forward).normalized();
  // normalized() leaves a zero vector at zero, so a zero forward, such as eye equal to target,
  // ends here.
  if (back.length_squared() == 0.0f) return {};
  Vector3 right = up.cross(back);
  // The cross product vanishes when `up` is parallel to the view or zero, and normalizing it would
  // leave no usable right axis.
  if (right.length_squared() < 1e-12f) {
    // Looking along `up`: screen up becomes -z (or +y when looking along z).
    const Vector3 other = std::fabs(back.z) < 0.9f ? Vector3(0, 0, -1) : Vector3(0, 1, 0);
    right = other.cross(back);
  }
  right = right.normalized();
  // The order of the cross product keeps the axes right-handed. With back (0, 0, 1) and up (0, 1,
  // 0), right is (1, 0, 0) and the second axis is (0, 1, 0).
  return {right, back.cross(right), back};
}

Basis Basis::inverse() const {
  const float det = determinant();
  // The determinant shrinks with the cube of a uniform scale, so a scale of 1e-6 gives 1e-18 and
  // still inverts.
  if (std::fabs(det) < 1e-20f) return {};
  // Rows of the inverse are the cross products of the columns, over the determinant.
  const Vector3 r0 = y.cross(z) / det, r1 = z.cross(x) / det, r2 = x.cross(y) / det;
  // The constructor takes columns, so the three rows go in as columns and are then transposed.
  return Basis(r0, r1, r2).transposed();
}

// Gram-Schmidt in the order x, y, z: x keeps its direction, y loses its part along x, and z loses
// its parts along both. Scale is dropped, but a mirrored basis stays mirrored because z is not
// rebuilt from a cross product.
Basis Basis::orthonormalized() const {
  const Vector3 nx = x.normalized();
  const Vector3 ny = (y - nx * nx.dot(y)).normalized();
  const Vector3 nz = (z - nx * nx.dot(z) - ny * ny.dot(z)).normalized();
  return {nx, ny, nz};
}

Transform3D Transform3D::looking_at(Vector3 eye, Vector3 target, Vector3 up) {
  return {Basis::looking_at(target - eye, up), eye};
}

Transform3D Transform3D::affine_inverse() const {
  const Basis inv = basis.inverse();
  // Undoing p -> B p + origin gives inv(q) - inv(origin), so the new origin must pass through the
  // inverse basis too.
  return {inv, -inv.xform(origin)};
}

std::array<float, 16> Transform3D::to_matrix() const {
  return {basis.x.x, basis.x.y, basis.x.z, 0, basis.y.x, basis.y.y, basis.y.z, 0,
          basis.z.x, basis.z.y, basis.z.z, 0, origin.x,  origin.y,  origin.z,  1};
}

// The camera looks down -z and depth maps to -1..1: with near 1 and far 101, z -1 gives 0.02 -
// 1.02 = -1 and z -101 gives 2.02 - 1.02 = 1. Each pair of bounds must differ, or its divisor is
// zero.
Projection Projection::orthographic(float left, float right, float bottom, float top, float near,
                                    float far) {
  Projection p;
  p.m = {2.0f / (right - left),
         0,
         0,
         0,
         0,
         2.0f / (top - bottom),
         0,
         0,
         0,
         0,
         -2.0f / (far - near),
         0,
         -(right + left) / (right - left),
         -(top + bottom) / (top - bottom),
         -(far + near) / (far - near),
         1};
  return p;
}

Projection Projection::from_transform(const Transform3D& t) {
  Projection p;
  p.m = t.to_matrix();
  return p;
}

// The right operand applies first, as xform multiplies column vectors.
Projection Projection::operator*(const Projection& o) const {
  Projection r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
      r.m[static_cast<std::size_t>(c * 4 + row)] = sum;
    }
  return r;
}

// The result is not divided by w.
Vector4 Projection::xform(Vector4 v) const {
  const float in[4] = {v.x, v.y, v.z, v.w};
  float out[4] = {};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) out[row] += at(row, k) * in[k];
  return {out[0], out[1], out[2], out[3]};
}

Projection Projection::inverse() const {
  // Gauss-Jordan with partial pivoting on a row-major copy.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = at(r, c);
      // The right half starts as the identity and holds the inverse once the left half has been
      // reduced to the identity.
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (std::fabs(a[pivot][col]) < 1e-20) return {};
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    const double inv = 1.0 / a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // The factor is saved first because the loop below overwrites a[r][col]. Clearing rows above
      // as well as below the pivot means no back substitution is needed.
      const double f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  Projection p;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) p.m[static_cast<std::size_t>(c * 4 + r)] = float(a[r][c + 4]);
  return p;
}

AABB AABB::merge(const AABB& o) const {
  const Vector3 lo = position.min(o.position);
  const Vector3 hi = end().max(o.end());
  return {lo, hi - lo};
}

AABB AABB::expand(Vector3 p) const {
  const Vector3 lo = position.min(p);
  const Vector3 hi = end().max(p);
  return {lo, hi - lo};
}

// Starting from a transformed corner keeps the world origin out of the box. The result is
// axis-aligned, so a rotated box usually comes out larger than its contents.
AABB AABB::transformed(const Transform3D& t) const {
  AABB out(t.xform(position), {});
  for (int i = 1; i < 8; ++i) out = out.expand(t.xform(get_corner(i)));
  return out;
}

Plane Plane::from_point_normal(Vector3 point, Vector3 n) {
  const Vector3 unit = n.normalized();
  // Only with a unit normal is d a distance: normal (0, 2, 0) through (5, 3, 0) gives (0, 1, 0)
  // and d 3.
  return {unit, unit.dot(point)};
}

std::optional<Vector3> Plane::intersect_ray(const Ray3& ray) const {
  const float cosine = normal.dot(ray.direction);
  // A parallel ray counts as a miss even when it lies in the plane. Otherwise, for the plane y =
  // 3, a ray from y 10 along -y has cosine -1 and t = (3 - 10) / -1 = 7.
  if (std::fabs(cosine) < 1e-6f) return std::nullopt;
  const float t = (d - normal.dot(ray.origin)) / cosine;
  if (t < 0.0f) return std::nullopt;
  return ray.at(t);
}

Projection OrthographicView::projection() const {
  const Vector2 h = half_extents();
  return Projection::orthographic(-h.x, h.x, -h.y, h.y, near, far);
}

Vector2 OrthographicView::project(Vector3 world) const {
  const Vector3 v = view().xform(world);
  const Vector2 h = half_extents();
  // Pixel y grows downwards, so its sign flips: the view centre lands at (400, 300) in an 800 by
  // 600 viewport, and v.y equal to h.y lands on row 0. Depth is dropped.
  return {(v.x / h.x * 0.5f + 0.5f) * viewport.x, (0.5f - v.y / h.y * 0.5f) * viewport.y};
}

Ray3 OrthographicView::ray(Vector2 pixel) const {
  const Vector2 h = half_extents();
  // The inverse of project's pixel step, placed on the near plane; both viewport sides must be
  // non-zero. Every pixel shares one direction, so only the start point varies.
  const Vector3 local((pixel.x / viewport.x * 2.0f - 1.0f) * h.x,
                      (1.0f - pixel.y / viewport.y * 2.0f) * h.y, -near);
  return {camera.xform(local), forward()};
}

}  // namespace engine

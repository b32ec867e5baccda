/*
 * Stores every instance in one flat float array, 20 floats each, so slot i starts at float i * 20:
 * transform at 0, colour at 12, custom data at 16. Setters report a bad index and leave the data
 * alone, while getters quietly return a default value. Each change to the array moves the version,
 * which lets an uploaded copy be recognised as stale.
 */
#include "engine/render3d/mesh_node_3d.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr float kIdentityInstance[InstancedMeshNode3D::kFloatsPerInstance] = {
    1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0};

}  // namespace

// The name is handed over, not deleted here, because GL deletion belongs to the renderer's thread;
// 0 means no buffer was made.
InstancedMeshNode3D::~InstancedMeshNode3D() {
  if (gl_instance_buffer) release_gl_buffer(gl_instance_buffer);
}

void InstancedMeshNode3D::set_instance_count(int count) {
  count = std::max(0, count);
  const auto old = static_cast<std::size_t>(count_);
  data_.resize(static_cast<std::size_t>(count) * kFloatsPerInstance);
  // Growing from 2 to 5 fills slots 2 to 4 and keeps 0 and 1. Shrinking skips the loop and drops
  // the tail, so instances added later start from the identity again.
  for (std::size_t i = old; i < static_cast<std::size_t>(count); ++i)
    std::copy(std::begin(kIdentityInstance), std::end(kIdentityInstance),
              data_.begin() + static_cast<std::ptrdiff_t>(i * kFloatsPerInstance));
  count_ = count;
  ++version_;
}

int InstancedMeshNode3D::drawn_instance_count() const {
  // Clamped on reading, so the visible count may be set before the instances exist: 25 visible of
  // 10 draws 10.
  return visible_count_ < 0 ? count_ : std::min(visible_count_, count_);
}

bool InstancedMeshNode3D::valid(int index) const {
  if (index >= 0 && index < count_) return true;
  push_error("Instance index out of range", std::to_string(index));
  return false;
}

void InstancedMeshNode3D::set_instance_transform(int index, const Transform3D& t) {
  if (!valid(index)) return;
  float* d = data_.data() + static_cast<std::size_t>(index) * kFloatsPerInstance;
  const Basis& b = t.basis;
  // The basis holds its axes as columns, so each row gathers one component of all three axes, then
  // the origin's. get_instance_transform picks them back at strides of four.
  const float rows[12] = {b.x.x, b.y.x, b.z.x, t.origin.x, b.x.y, b.y.y,
                          b.z.y, t.origin.y, b.x.z, b.y.z, b.z.z, t.origin.z};
  std::copy(std::begin(rows), std::end(rows), d);
  ++version_;
}

Transform3D InstancedMeshNode3D::get_instance_transform(int index) const {
  if (index < 0 || index >= count_) return {};
  const float* d = data_.data() + static_cast<std::size_t>(index) * kFloatsPerInstance;
  return {Basis({d[0], d[4], d[8]}, {d[1], d[5], d[9]}, {d[2], d[6], d[10]}),
          {d[3], d[7], d[11]}};
}

void InstancedMeshNode3D::set_instance_color(int index, Color c) {
  if (!valid(index)) return;
  float* d = data_.data() + static_cast<std::size_t>(index) * kFloatsPerInstance + 12;
  d[0] = c.r;
  d[1] = c.g;
  d[2] = c.b;
  d[3] = c.a;
  ++version_;
}

Color InstancedMeshNode3D::get_instance_color(int index) const {
  if (index < 0 || index >= count_) return {};
  const float* d = data_.data() + static_cast<std::size_t>(index) * kFloatsPerInstance + 12;
  return {d[0], d[1], d[2], d[3]};
}

void InstancedMeshNode3D::set_instance_custom_data(int index, Vector4 v) {
  if (!valid(index)) return;
  float* d = data_.data() + static_cast<std::size_t>(index) * kFloatsPerInstance + 16;
  d[0] = v.x;
  d[1] = v.y;
  d[2] = v.z;
  d[3] = v.w;
  ++version_;
}

Vector4 InstancedMeshNode3D::get_instance_custom_data(int index) const {
  if (index < 0 || index >= count_) return {};
  const float* d = data_.data() + static_cast<std::size_t>(index) * kFloatsPerInstance + 16;
  return {d[0], d[1], d[2], d[3]};
}

AABB InstancedMeshNode3D::get_instances_aabb() const {
  if (custom_aabb_) return *custom_aabb_;
  const auto& mesh = get_mesh();
  if (!mesh) return {};
  AABB box;
  const int n = drawn_instance_count();
  for (int i = 0; i < n; ++i) {
    const AABB one = mesh->get_aabb().transformed(get_instance_transform(i));
    // The first box replaces the default one; merging with that would count a box no instance
    // occupies.
    box = i == 0 ? one : box.merge(one);
  }
  return box;
}

}  // namespace engine

#include "engine/render3d/shadow_box.hpp"

#include <algorithm>

namespace engine {

std::optional<ShadowBox> fit_shadow_box(const OrthographicView& camera, Vector3 light_direction,
                                        float max_distance, const AABB& casters) {
  ShadowBox box;
  box.light_view = Transform3D(Basis::looking_at(light_direction), {}).affine_inverse();
  // The camera's view volume, cut at the shadow distance.
  const Vector2 h = camera.half_extents();
  const float far = std::max(camera.near + 1e-3f, std::min(camera.far, max_distance));
  AABB seen;
  for (int i = 0; i < 8; ++i) {
    const Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? -far : -camera.near);
    const Vector3 p = box.light_view.xform(camera.camera.xform(local));
    seen = i == 0 ? AABB(p, {}) : seen.expand(p);
  }
  const AABB cast = casters.transformed(box.light_view);
  // Only the part of the view the casters can cover needs map texels.
  const float x0 = std::max(seen.position.x, cast.position.x);
  const float x1 = std::min(seen.end().x, cast.end().x);
  const float y0 = std::max(seen.position.y, cast.position.y);
  const float y1 = std::min(seen.end().y, cast.end().y);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  box.side = std::max(x1 - x0, y1 - y0) * 1.02f;  // a little room for the filter at the edges
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, half = box.side * 0.5f;
  // Depths: from the caster nearest the lamp to the receiver farthest from it.
  const float near_z = std::max(seen.end().z, cast.end().z) + 0.5f;
  const float far_z = std::min(seen.position.z, cast.position.z) - 0.5f;
  box.depth_range = near_z - far_z;
  box.projection = Projection::orthographic(cx - half, cx + half, cy - half, cy + half, -near_z,
                                            -far_z);
  Projection bias;
  bias.m = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
  box.world_to_map = bias * box.projection * Projection::from_transform(box.light_view);
  return box;
}

}  // namespace engine

#pragma once
// Bodies of a 3D world: a mesh drawn with a material, once (MeshNode3D) or once per instance
// (InstancedMeshNode3D: a transform, a colour and four custom floats per instance, a drawn
// count and optional bounds of its own). Bodies outside the camera's view, their bounds grown
// by the cull margin, are not drawn.

#include <memory>
#include <optional>
#include <vector>

#include "engine/render3d/material_3d.hpp"
#include "engine/render3d/mesh.hpp"
#include "engine/render3d/node_3d.hpp"

namespace engine {

class GeometryNode3D : public Node3D {
 public:
  void set_mesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  const std::shared_ptr<Mesh>& get_mesh() const { return mesh_; }
  void set_material(std::shared_ptr<Material3D> material) { material_ = std::move(material); }
  const std::shared_ptr<Material3D>& get_material() const { return material_; }
  void set_cast_shadows(bool cast) { cast_shadows_ = cast; }
  bool get_cast_shadows() const { return cast_shadows_; }
  // World units added on every side of the bounds before culling (for shaders that move
  // vertices).
  void set_extra_cull_margin(float margin) { cull_margin_ = margin; }
  float get_extra_cull_margin() const { return cull_margin_; }
  // How far the shader moves a vertex at most, in the mesh's units, when that is known to be
  // less than the cull margin (negative: not known). What a moving body redraws of the shadow
  // map and of the kept picture is bounded by it.
  void set_vertex_reach(float reach) { vertex_reach_ = reach; }
  float get_vertex_reach() const { return vertex_reach_; }
  // A box in the node's space where the body is never seen: every pixel whose camera ray
  // crosses it shows another opaque body in front (a floor under a board). Multisampled, the
  // colour pass draws around those pixels: there the software rasteriser shades a hidden
  // fragment as dearly as a seen one. Shadows are cast whole.
  void set_unseen_box(std::optional<AABB> box) { unseen_box_ = box; }
  const std::optional<AABB>& get_unseen_box() const { return unseen_box_; }
  // A still body under all others (a floor, a board) whose lamp lighting is linear in the
  // shadow it receives: its picture is kept apart from the shadow, and while it stands each
  // picture only looks its shadow up again instead of shading it anew.
  void set_ground(bool ground) { ground_ = ground; }
  bool is_ground() const { return ground_; }

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material3D> material_;
  bool cast_shadows_ = true;
  float cull_margin_ = 0.0f;
  float vertex_reach_ = -1.0f;
  std::optional<AABB> unseen_box_;
  bool ground_ = false;
};

class MeshNode3D : public GeometryNode3D {
 public:
  MeshNode3D() = default;
  explicit MeshNode3D(std::string name) { set_name(std::move(name)); }
};

class InstancedMeshNode3D : public GeometryNode3D {
 public:
  // Per instance: the transform as three rows of (basis row, origin) = 12 floats, then the
  // colour (4, sRGB like vertex colours) and the custom data (4).
  static constexpr int kFloatsPerInstance = 20;

  InstancedMeshNode3D() = default;
  explicit InstancedMeshNode3D(std::string name) { set_name(std::move(name)); }

  // New instances have the identity transform, white and zero custom data.
  void set_instance_count(int count);
  int get_instance_count() const { return count_; }
  // -1 draws every instance; otherwise the first n (clamped to the count).
  void set_visible_instance_count(int count) { visible_count_ = count; }
  int get_visible_instance_count() const { return visible_count_; }
  int drawn_instance_count() const;

  void set_instance_transform(int index, const Transform3D& transform);
  Transform3D get_instance_transform(int index) const;
  void set_instance_color(int index, Color color);
  Color get_instance_color(int index) const;
  void set_instance_custom_data(int index, Vector4 custom);
  Vector4 get_instance_custom_data(int index) const;

  // Bounds in the node's own space used for culling instead of the instances' own.
  void set_custom_aabb(std::optional<AABB> aabb) { custom_aabb_ = aabb; }
  const std::optional<AABB>& get_custom_aabb() const { return custom_aabb_; }
  // The custom bounds, else the bounds of the drawn instances' meshes (node space).
  AABB get_instances_aabb() const;

  const std::vector<float>& instance_buffer() const { return data_; }
  std::uint64_t version() const { return version_; }

  ~InstancedMeshNode3D() override;
  // Owned by the renderer.
  unsigned gl_instance_buffer = 0;
  std::uint64_t uploaded_version = 0;

 private:
  bool valid(int index) const;
  std::vector<float> data_;
  int count_ = 0;
  int visible_count_ = -1;
  std::optional<AABB> custom_aabb_;
  std::uint64_t version_ = 1;
};

}  // namespace engine

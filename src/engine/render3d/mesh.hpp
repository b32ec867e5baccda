#pragma once
// Triangle meshes: vertex arrays on the CPU (positions, normals, tangents, texture coordinates,
// colours) with an index list, and their bounds. The 3D renderer uploads a mesh when it first
// draws it, and again whenever its version moves. No GL here: a mesh may be built, loaded or
// dropped on any thread, and in headless runs never touches the GPU.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/math3d.hpp"

namespace engine {

// One surface of triangles, front faces wound counter-clockwise (seen from the side they face).
// Every array other than `positions` is either empty (a default is drawn: normal +y, tangent
// +x, uv 0, colour white) or as long as `positions`.
struct MeshArrays {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;  // xyz tangent, w the bitangent's sign
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<std::uint32_t> indices;  // three a triangle

  std::size_t vertex_count() const { return positions.size(); }
  // Empty when the arrays are consistent, else what is wrong with them.
  std::string validate() const;
};

class Mesh {
 public:
  // Null (with an engine error) when the arrays are inconsistent.
  static std::shared_ptr<Mesh> from_arrays(MeshArrays arrays, std::string name = {});
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return name_; }
  const MeshArrays& arrays() const { return arrays_; }
  // Bounds of the positions.
  const AABB& get_aabb() const { return aabb_; }
  std::size_t vertex_count() const { return arrays_.vertex_count(); }
  std::size_t triangle_count() const { return arrays_.indices.size() / 3; }
  // Replaces the arrays (ignored, with an engine error, when inconsistent).
  bool set_arrays(MeshArrays arrays);
  std::uint64_t version() const { return version_; }

  // Owned by the renderer.
  unsigned gl_vertex_buffer = 0, gl_index_buffer = 0, gl_vertex_array = 0;
  std::uint64_t uploaded_version = 0;

 private:
  Mesh() = default;
  std::string name_;
  MeshArrays arrays_;
  AABB aabb_;
  std::uint64_t version_ = 1;
};

// A plane in the xz plane facing +y, centred on the origin: `size` along x and z, each side cut
// into `subdivide_x` + 1 and `subdivide_z` + 1 quads. Texture coordinates run 0..1 along +x
// and +z; tangents along +x.
std::shared_ptr<Mesh> make_plane_mesh(Vector2 size, int subdivide_x = 0, int subdivide_z = 0);

// A UV sphere (an ellipsoid when `height` differs from twice `radius`) centred on the origin,
// with `radial_segments` around the y axis and `rings` bands from pole to pole; normals point
// outwards, tangents follow increasing longitude.
std::shared_ptr<Mesh> make_sphere_mesh(float radius, float height, int radial_segments, int rings);

// A height field over the xz rectangle from `from` to `to`, `columns` x `rows` squares
// ((columns + 1) x (rows + 1) vertices, row by row from `from`): each vertex at
// (x, height(x, z), z). Normals straight up when `up_normals`, else from the height field's
// slopes; texture coordinates from `uv` (default: 0..1 across the rectangle).
struct HeightGrid {
  int columns = 1, rows = 1;
  Vector2 from{-1, -1}, to{1, 1};  // (x, z)
  std::function<float(Vector2 xz)> height;
  std::function<Vector2(Vector3 position)> uv;
  bool up_normals = false;
};
std::shared_ptr<Mesh> make_height_grid_mesh(const HeightGrid& grid);

// GL names of destroyed meshes and instance buffers, deleted by the renderer on its thread.
struct ReleasedGlBuffers {
  std::vector<unsigned> buffers;
  std::vector<unsigned> vertex_arrays;
};
ReleasedGlBuffers take_released_gl_buffers();
void release_gl_buffer(unsigned name);
void release_gl_vertex_array(unsigned name);

}  // namespace engine

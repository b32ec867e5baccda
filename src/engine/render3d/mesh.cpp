/*
 * Checks and stores mesh arrays, generates spheres and height grids, and queues the GL names of
 * destroyed meshes. Each generator fills a MeshArrays and hands it to Mesh::from_arrays, which
 * validates it before a Mesh exists. Replacing arrays later runs the same check and raises the
 * version that the renderer's upload compares. Destruction makes no GL calls: names go onto a
 * mutex-guarded list until take_released_gl_buffers collects them.
 */
#include "engine/render3d/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Guards g_released, since the last reference to a mesh may be dropped on a thread that has no GL
// context.
std::mutex g_release_mutex;
ReleasedGlBuffers g_released;

AABB bounds_of(const std::vector<Vector3>& positions) {
  return AABB::enclosing(positions);
}

// Tangent-space sign: +1 when cross(normal, tangent) points up the texture (towards smaller v),
// the way our normal maps store green.
float bitangent_sign(Vector3 normal, Vector3 tangent, Vector3 towards_smaller_v) {
  // A dot product of exactly zero counts as +1, so the sign is never 0.
  return normal.cross(tangent).dot(towards_smaller_v) >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace

// Returns an empty string when the arrays are consistent, otherwise the first problem found.
// Optional streams may be left empty, but a partly filled one is refused.
std::string MeshArrays::validate() const {
  const std::size_t n = positions.size();
  auto matches = [n](std::size_t size) { return size == 0 || size == n; };
  if (!matches(normals.size())) return "normals and positions differ in count";
  if (!matches(tangents.size())) return "tangents and positions differ in count";
  if (!matches(uvs.size())) return "texture coordinates and positions differ in count";
  if (!matches(colors.size())) return "colours and positions differ in count";
  if (indices.size() % 3 != 0) return "the index count is not a multiple of three";
  // With no positions, any index at all fails this test.
  for (std::uint32_t i : indices)
    if (i >= n) return "an index lies past the last vertex";
  return {};
}

// Returns null, after reporting the problem, when the arrays are inconsistent.
std::shared_ptr<Mesh> Mesh::from_arrays(MeshArrays arrays, std::string name) {
  if (const std::string problem = arrays.validate(); !problem.empty()) {
    push_error("Mesh arrays are inconsistent: " + (name.empty() ? std::string("mesh") : name),
               problem);
    return nullptr;
  }
  auto mesh = std::shared_ptr<Mesh>(new Mesh());
  mesh->name_ = std::move(name);
  // The bounds have to be taken before the arrays are moved away.
  mesh->aabb_ = bounds_of(arrays.positions);
  mesh->arrays_ = std::move(arrays);
  return mesh;
}

// A mesh that was never uploaded has zero names and queues nothing.
Mesh::~Mesh() {
  if (gl_vertex_buffer) release_gl_buffer(gl_vertex_buffer);
  if (gl_index_buffer) release_gl_buffer(gl_index_buffer);
  if (gl_vertex_array) release_gl_vertex_array(gl_vertex_array);
}

// On failure the old arrays, bounds and version all stay as they were.
bool Mesh::set_arrays(MeshArrays arrays) {
  if (const std::string problem = arrays.validate(); !problem.empty()) {
    push_error("Mesh arrays are inconsistent: " + (name_.empty() ? std::string("mesh") : name_),
               problem);
    return false;
  }
  aabb_ = bounds_of(arrays.positions);
  arrays_ = std::move(arrays);
  // The changed version is what makes upload_mesh send the new data.
  ++version_;
  return true;
}

// A flat height grid in the xz plane, centred on the origin: a size of (10, 4) spans x -5..5 and z
// -2..2. Zero or negative subdivisions give a single cell along that axis.
std::shared_ptr<Mesh> make_plane_mesh(Vector2 size, int subdivide_x, int subdivide_z) {
  HeightGrid grid;
  grid.columns = std::max(0, subdivide_x) + 1;
  grid.rows = std::max(0, subdivide_z) + 1;
  grid.from = size * -0.5f;
  grid.to = size * 0.5f;
  grid.height = [](Vector2) { return 0.0f; };
  grid.up_normals = true;
  auto mesh = make_height_grid_mesh(grid);
  return mesh;
}

std::shared_ptr<Mesh> make_sphere_mesh(float radius, float height, int radial_segments, int rings) {
  const int segments = std::max(3, radial_segments);
  const int bands = std::max(2, rings);
  // `height` is the full extent along y, so the shape is a true sphere only when it is twice the
  // radius.
  const float half = height * 0.5f;
  MeshArrays a;
  for (int r = 0; r <= bands; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(bands);  // 0 at the top
    // The last column repeats the first one's positions with u = 1; a shared vertex could not hold
    // both u = 0 and u = 1. With 8 segments and 4 rings that makes 9 x 5 = 45 vertices and 48
    // triangles.
    for (int s = 0; s <= segments; ++s) {
      const float theta = kTau * static_cast<float>(s) / static_cast<float>(segments);
      const float sp = std::sin(phi), cp = std::cos(phi);
      const float st = std::sin(theta), ct = std::cos(theta);
      // Counter-clockwise seen from above as theta grows.
      const Vector3 unit(sp * ct, cp, -sp * st);
      a.positions.push_back({unit.x * radius, unit.y * half, unit.z * radius});
      // The ellipsoid's normal: the unit direction divided by the axes, normalised.
      const Vector3 normal =
          Vector3(unit.x / std::max(radius, 1e-6f), unit.y / std::max(half, 1e-6f),
                  unit.z / std::max(radius, 1e-6f))
              .normalized();
      a.normals.push_back(normal);
      // The direction of growing theta, without its sin(phi) factor, so it keeps unit length even
      // at the poles.
      const Vector3 tangent = Vector3(-st, 0, -ct);
      const Vector3 north = Vector3(-cp * ct, sp, cp * st);  // towards the top pole
      a.tangents.push_back({tangent, bitangent_sign(normal, tangent, north)});
      a.uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(r) / static_cast<float>(bands)});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < bands; ++r) {
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t i = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      // Quads between ring r and r + 1; the pole rows give one real triangle each.
      if (r != 0) a.indices.insert(a.indices.end(), {i, i + row, i + 1});
      // In the last band i + row and i + row + 1 both lie on the bottom pole, so this triangle
      // would have no area; in the first band the same holds for i and i + 1 in the one above.
      if (r != bands - 1) a.indices.insert(a.indices.end(), {i + 1, i + row, i + row + 1});
    }
  }
  return Mesh::from_arrays(std::move(a), "sphere");
}

// Lays (columns + 1) x (rows + 1) vertices over the rectangle from `from` to `to`, whose y is the
// world's z. A missing height function means a flat grid at 0.
std::shared_ptr<Mesh> make_height_grid_mesh(const HeightGrid& grid) {
  const int columns = std::max(1, grid.columns), rows = std::max(1, grid.rows);
  const Vector2 step((grid.to.x - grid.from.x) / static_cast<float>(columns),
                     (grid.to.y - grid.from.y) / static_cast<float>(rows));
  auto height = [&](Vector2 p) { return grid.height ? grid.height(p) : 0.0f; };
  MeshArrays a;
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= columns; ++c) {
      const Vector2 xz(grid.from.x + step.x * static_cast<float>(c),
                       grid.from.y + step.y * static_cast<float>(r));
      const Vector3 p(xz.x, height(xz), xz.y);
      a.positions.push_back(p);
      Vector3 normal(0, 1, 0);
      // Border vertices sample one step outside the rectangle, so the height function must accept
      // such points. A slope of 0.5 along x gives (-0.5, 1, 0), normalised to about (-0.45, 0.89,
      // 0).
      if (!grid.up_normals) {
        // Central differences over one grid step.
        const float dx = (height(xz + Vector2(step.x, 0)) - height(xz - Vector2(step.x, 0))) /
                         (2.0f * step.x);
        const float dz = (height(xz + Vector2(0, step.y)) - height(xz - Vector2(0, step.y))) /
                         (2.0f * step.y);
        normal = Vector3(-dx, 1, -dz).normalized();
      }
      a.normals.push_back(normal);
      // Takes the part along the normal out of the x axis, which leaves a tangent lying in the
      // surface.
      const Vector3 tangent = (Vector3(1, 0, 0) - normal * normal.x).normalized();
      // On flat ground the normal crossed with the tangent is (0, 0, -1), which gives +1: v grows
      // with z by default.
      a.tangents.push_back({tangent, bitangent_sign(normal, tangent, {0, 0, -1})});
      // A custom uv function receives the point with its height already applied.
      a.uvs.push_back(grid.uv ? grid.uv(p)
                              : Vector2(static_cast<float>(c) / static_cast<float>(columns),
                                        static_cast<float>(r) / static_cast<float>(rows)));
    }
  }
  const auto row = static_cast<std::uint32_t>(columns + 1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Vertices run row by row. With 2 columns a row holds 3, so cell r = 1, c = 1 starts at i =
      // 4 and gives triangles 4, 7, 5 and 5, 7, 8.
      const std::uint32_t i = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(c);
      // Counter-clockwise seen from above.
      a.indices.insert(a.indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
    }
  }
  return Mesh::from_arrays(std::move(a), "grid");
}

// Hands over the whole list and leaves an empty one, so each queued entry is given out once. The
// caller takes over deleting the names, which needs their GL context to be current.
ReleasedGlBuffers take_released_gl_buffers() {
  std::lock_guard lock(g_release_mutex);
  return std::exchange(g_released, {});
}

// Takes vertex and index buffers alike; the name is only queued here.
void release_gl_buffer(unsigned name) {
  std::lock_guard lock(g_release_mutex);
  g_released.buffers.push_back(name);
}

// Kept in a list apart from the buffers because GL deletes vertex arrays with a different call.
void release_gl_vertex_array(unsigned name) {
  std::lock_guard lock(g_release_mutex);
  g_released.vertex_arrays.push_back(name);
}

}  // namespace engine

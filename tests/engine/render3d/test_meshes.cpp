// Generated meshes and the ".pmesh" reader: shapes that face the right way, and files that are
// refused rather than trusted.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>

#include "engine/render3d/mesh.hpp"
#include "engine/render3d/pmesh.hpp"
#include "log_counter.hpp"

namespace engine {
namespace {

// Checks mesh arrays from two sources, the shape generators and the ".pmesh" decoder. Generated
// shapes go through expect_well_formed and are then compared with counts, bounds and normals
// worked out by hand. The file tests encode one coloured sphere, expect every array back
// unchanged, and then damage a fresh copy of its bytes in one place per case. Refusals must leave
// a trace: a logged error from Mesh, a reason text from the decoder.
constexpr float kZStep = 1.069214f;

// Every triangle turns counter-clockwise towards its vertices' normals; normals and tangents
// are unit and perpendicular.
void expect_well_formed(const Mesh& mesh) {
  const MeshArrays& a = mesh.arrays();
  // This has to come first, since the loops below use the indices without checking them. A fatal
  // failure here leaves only this helper; the calling test runs on.
  ASSERT_EQ(a.validate(), "");
  for (std::size_t i = 0; i < a.vertex_count(); ++i) {
    EXPECT_NEAR(a.normals[i].length(), 1.0f, 1e-4f);
    EXPECT_NEAR(a.tangents[i].xyz().length(), 1.0f, 1e-4f);
    EXPECT_NEAR(a.tangents[i].xyz().dot(a.normals[i]), 0.0f, 1e-4f);
    // The w component is the handedness of the tangent frame, so only 1 and -1 make sense.
    EXPECT_EQ(std::fabs(a.tangents[i].w), 1.0f);
  }
  for (std::size_t t = 0; t < a.indices.size(); t += 3) {
    const Vector3 p0 = a.positions[a.indices[t]], p1 = a.positions[a.indices[t + 1]],
                  p2 = a.positions[a.indices[t + 2]];
    const Vector3 face = (p1 - p0).cross(p2 - p0);
    // The cross product's length is twice the triangle's area; a sliver near zero has no
    // dependable direction to compare.
    if (face.length() < 1e-7f) continue;
    const Vector3 normals =
        a.normals[a.indices[t]] + a.normals[a.indices[t + 1]] + a.normals[a.indices[t + 2]];
    EXPECT_GT(face.dot(normals), 0.0f) << "triangle " << t / 3;
  }
  EXPECT_EQ(mesh.get_aabb(), AABB::enclosing(a.positions));
}

TEST(GeneratedMeshes, CountsAndBoundsOfTheShapesTheClayViewMakes) {
  // The crumb body.
  auto crumb = make_sphere_mesh(0.5f, 1.0f, 8, 4);
  ASSERT_TRUE(crumb);
  expect_well_formed(*crumb);
  // Eight segments need nine columns, because the seam is stored twice, and four bands need five
  // rows: 45. Four bands of 16 triangles would be 64, but the two at the poles have 8 each, which
  // leaves 48.
  EXPECT_EQ(crumb->vertex_count(), 45u);
  EXPECT_EQ(crumb->triangle_count(), 48u);
  EXPECT_TRUE(crumb->get_aabb().position.is_equal_approx({-0.5f, -0.5f, -0.5f}, 1e-5f));
  // A stain tile: one cell, its quads on the receiver's grid.
  auto tile = make_plane_mesh({1.04f, kZStep}, 7, 7);
  expect_well_formed(*tile);
  // Seven subdivisions cut each side into eight quads: 9 * 9 vertices and 8 * 8 * 2 triangles.
  EXPECT_EQ(tile->vertex_count(), 81u);
  EXPECT_EQ(tile->triangle_count(), 128u);
  EXPECT_TRUE(tile->get_aabb().size.is_equal_approx({1.04f, 0, kZStep}, 1e-5f));
  for (const Vector3& n : tile->arrays().normals) EXPECT_EQ(n, Vector3(0, 1, 0));
  // The receiver's grid: 80 x 80 squares, normals straight up as it asks.
  HeightGrid receiver;
  receiver.columns = receiver.rows = 80;
  receiver.from = {-5.2f, -5 * kZStep};
  receiver.to = {5.2f, 5 * kZStep};
  receiver.height = [](Vector2 p) { return 0.1f * std::sin(p.x * 3) * std::cos(p.y * 2); };
  // The normals ignore the slope here, yet the winding check still holds, because each triangle of
  // a height field that faces up has a positive y part.
  receiver.up_normals = true;
  auto grid = make_height_grid_mesh(receiver);
  expect_well_formed(*grid);
  // Here the numbers are squares, not subdivisions: 81 * 81 vertices and 80 * 80 * 2 triangles.
  EXPECT_EQ(grid->vertex_count(), 6561u);
  EXPECT_EQ(grid->triangle_count(), 12800u);
  // Vertex lines fall on every cell boundary: column 8 is x = -4.16.
  EXPECT_NEAR(grid->arrays().positions[8].x, -4.16f, 1e-5f);
}

TEST(GeneratedMeshes, NormalsFollowTheSurface) {
  // An ellipsoid's normal is its direction divided by its axes.
  auto egg = make_sphere_mesh(0.5f, 1.6f, 16, 8);
  expect_well_formed(*egg);
  for (std::size_t i = 0; i < egg->vertex_count(); ++i) {
    const Vector3 p = egg->arrays().positions[i];
    // The axes are half the size, 0.5 and 0.8, and enter squared as 0.25 and 0.64, because the
    // normal is the gradient of the ellipsoid's equation.
    const Vector3 want = Vector3(p.x / 0.25f, p.y / 0.64f, p.z / 0.25f).normalized();
    EXPECT_TRUE(egg->arrays().normals[i].is_equal_approx(want, 1e-4f)) << i;
  }
  // A slope h = 0.5 x leans every normal against it.
  HeightGrid slope;
  slope.columns = slope.rows = 4;
  slope.height = [](Vector2 p) { return 0.5f * p.x; };
  slope.uv = [](Vector3 p) { return Vector2(p.x, p.z); };
  auto ramp = make_height_grid_mesh(slope);
  expect_well_formed(*ramp);
  for (const Vector3& n : ramp->arrays().normals)
    EXPECT_TRUE(n.is_equal_approx(Vector3(-0.5f, 1, 0).normalized(), 1e-5f));
  // The slope sets no corners, so its first vertex sits at the grid's default start, x = z = -1,
  // and the callback turns that into its texture coordinate.
  EXPECT_EQ(ramp->arrays().uvs[0], Vector2(-1, -1));
}

TEST(GeneratedMeshes, InconsistentArraysAreRefused) {
  struct Case {
    const char* name;
    void (*spoil)(MeshArrays&);
  };
  const Case cases[] = {
      {"short normals", [](MeshArrays& a) { a.normals.pop_back(); }},
      {"extra colour", [](MeshArrays& a) { a.colors.assign(a.positions.size() + 1, {}); }},
      {"index past the end", [](MeshArrays& a) { a.indices[1] = 99; }},
      {"half a triangle", [](MeshArrays& a) { a.indices.pop_back(); }},
  };
  for (const Case& c : cases) {
    // Each case spoils its own copy of a valid plane, so a refusal can come only from that one
    // change.
    MeshArrays a = make_plane_mesh({1, 1})->arrays();
    c.spoil(a);
    plinvor::test::LogCounter errors;
    EXPECT_EQ(Mesh::from_arrays(a, c.name), nullptr) << c.name;
    // Read before set_arrays runs, so the count covers from_arrays alone.
    EXPECT_EQ(errors.errors(), 1) << c.name;
    auto mesh = make_plane_mesh({1, 1});
    EXPECT_FALSE(mesh->set_arrays(a)) << c.name;
    // A refused update must not raise the version; it stays at that of a newly made mesh.
    EXPECT_EQ(mesh->version(), 1u);
  }
}

// Adds colours to the sphere so that the encoded file carries every kind of array.
MeshArrays sample_arrays() {
  MeshArrays a = make_sphere_mesh(0.5f, 1.0f, 8, 4)->arrays();
  a.colors.assign(a.vertex_count(), Color(0.25f, 0.5f, 0.75f, 1));
  return a;
}

TEST(PmeshFiles, RoundTripKeepsEveryArray) {
  const MeshArrays a = sample_arrays();
  const auto bytes = encode_pmesh(a);
  const PmeshDecoded back = decode_pmesh(bytes);
  ASSERT_TRUE(back.arrays) << back.error;
  EXPECT_EQ(back.arrays->positions, a.positions);
  EXPECT_EQ(back.arrays->normals, a.normals);
  EXPECT_EQ(back.arrays->tangents, a.tangents);
  EXPECT_EQ(back.arrays->uvs, a.uvs);
  EXPECT_EQ(back.arrays->colors, a.colors);
  EXPECT_EQ(back.arrays->indices, a.indices);
  // Positions alone make a file too.
  MeshArrays bare;
  // Wound as 0, 2, 1, the triangle faces +y.
  bare.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  bare.indices = {0, 2, 1};
  const PmeshDecoded minimal = decode_pmesh(encode_pmesh(bare));
  ASSERT_TRUE(minimal.arrays);
  EXPECT_TRUE(minimal.arrays->normals.empty());
  EXPECT_EQ(minimal.arrays->indices, bare.indices);
}

// Overwrites four bytes in place, lowest byte first: 999'999 becomes 3F 42 0F 00. The buffer must
// already reach at + 4.
void put_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put_float(std::vector<std::uint8_t>& bytes, std::size_t at, float f) {
  std::uint32_t bits = 0;
  // Copies the bit pattern, so NaN and infinity reach the file as they are.
  std::memcpy(&bits, &f, 4);
  put_u32(bytes, at, bits);
}

TEST(PmeshFiles, DamagedFilesAreRefusedWithAReason) {
  const MeshArrays a = sample_arrays();
  const std::vector<std::uint8_t> good = encode_pmesh(a);
  const std::size_t n = a.vertex_count();
  // The header takes 20 bytes, then come positions at 12 bytes a vertex, normals at 12 and
  // tangents at 16. With 45 vertices the normals start at 560 and the texture coordinates at 1820.
  const std::size_t normals_at = 20 + n * 12, uvs_at = 20 + n * (12 + 12 + 16);
  // Indices close the file, so they are found from its end: 144 of them take 576 bytes.
  const std::size_t indices_at = good.size() - a.indices.size() * 4;
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    const char* reason;
  };
  // The header edits hit the flags at byte 8, the vertex count at 12 and the index count at 16.
  // The bad index is 45, just one past the last valid 44, and the NaN position is the y of the
  // first vertex.
  const Case cases[] = {
      {"truncated", [](auto& b) { b.pop_back(); }, "truncated"},
      {"trailing byte", [](auto& b) { b.push_back(0); }, "trailing bytes"},
      {"header only", [](auto& b) { b.resize(12); }, "shorter than the header"},
      {"wrong magic", [](auto& b) { b[0] = 'X'; }, "not a mesh"},
      {"unknown flag", [](auto& b) { b[8] |= 0x10; }, "unknown flags"},
      {"no vertices", [](auto& b) { put_u32(b, 12, 0); }, "no vertices"},
      {"two thirds of a triangle", [](auto& b) { put_u32(b, 16, 2); }, "multiple of three"},
      {"count larger than the file", [](auto& b) { put_u32(b, 12, 999'999); }, "truncated"},
      {"bad index", [&](auto& b) { put_u32(b, indices_at + 4, static_cast<std::uint32_t>(n)); },
       "past the last vertex"},
      {"NaN position", [](auto& b) { put_float(b, 24, std::nanf("")); }, "position"},
      {"infinite normal",
       [&](auto& b) { put_float(b, normals_at, std::numeric_limits<float>::infinity()); },
       "normal"},
      {"NaN texture coordinate", [&](auto& b) { put_float(b, uvs_at + 4, std::nanf("")); },
       "texture coordinate"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    c.spoil(bytes);
    const PmeshDecoded decoded = decode_pmesh(bytes);
    EXPECT_FALSE(decoded.arrays) << c.name;
    // Matching the reason shows that the intended check refused the file, not some other one.
    EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << c.name << ": " << decoded.error;
  }
  EXPECT_FALSE(decode_pmesh(good, n - 1).arrays);  // over the vertex cap
  // No prefix of a good file is taken for a mesh.
  for (std::size_t length = 0; length < good.size(); ++length)
    EXPECT_FALSE(decode_pmesh(std::span(good.data(), length)).arrays) << length;
}

}  // namespace
}  // namespace engine

/*
 * Converts mesh arrays to and from the .pmesh byte layout. Decoding checks the header, derives the
 * one file size it allows, and only then allocates and reads the arrays with a single advancing
 * pointer. Encoding writes the same order, so a change to the layout has to be made on both sides.
 * Any failure returns no arrays and a reason.
 */
#include "engine/render3d/pmesh.hpp"

#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr char kMagic[8] = {'P', 'L', 'V', 'M', 'E', 'S', 'H', '1'};
constexpr std::uint32_t kNormals = 1, kTangents = 2, kUvs = 4, kColors = 8;
constexpr std::size_t kHeaderSize = 20;
// The arrays are read and written as runs of floats.
static_assert(sizeof(Vector3) == 12 && sizeof(Vector4) == 16 && sizeof(Vector2) == 8 &&
              sizeof(Color) == 16);

// Assembling the value from single bytes gives the same result on hosts of either byte order.
std::uint32_t read_u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void write_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void write_floats(std::vector<std::uint8_t>& out, const float* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t bits = 0;
    // Copying the bits keeps the exact float pattern without reading a float through an integer
    // pointer.
    std::memcpy(&bits, values + i, 4);
    write_u32(out, bits);
  }
}

// Reads `count` floats, refusing any that is not finite.
bool read_floats(const std::uint8_t*& p, std::size_t count, float* out) {
  // The caller's pointer moves along with the loop, so after a full read it stands at the start of
  // the next array.
  for (std::size_t i = 0; i < count; ++i, p += 4) {
    const std::uint32_t bits = read_u32(p);
    std::memcpy(out + i, &bits, 4);
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

}  // namespace

PmeshDecoded decode_pmesh(std::span<const std::uint8_t> bytes, std::size_t max_vertices) {
  if (bytes.size() < kHeaderSize) return {std::nullopt, "shorter than the header"};
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return {std::nullopt, "not a mesh"};
  const std::uint32_t flags = read_u32(bytes.data() + 8);
  // Held in 64 bits so that the size computed below is not cut to 32.
  const std::uint64_t vertices = read_u32(bytes.data() + 12);
  const std::uint64_t indices = read_u32(bytes.data() + 16);
  // An unknown bit could announce an array whose size is not known here, and everything after it
  // would be misread.
  if (flags & ~(kNormals | kTangents | kUvs | kColors)) return {std::nullopt, "unknown flags"};
  if (vertices == 0) return {std::nullopt, "no vertices"};
  if (vertices > max_vertices) return {std::nullopt, "too many vertices"};
  if (indices % 3 != 0) return {std::nullopt, "the index count is not a multiple of three"};
  // With flags 5 (normals and texture coordinates) a vertex takes 3 + 3 + 2 = 8 floats; 4 vertices
  // and 6 indices then need 20 + 128 + 24 = 172 bytes.
  const std::uint64_t floats_per_vertex = 3 + ((flags & kNormals) ? 3 : 0) +
                                          ((flags & kTangents) ? 4 : 0) +
                                          ((flags & kUvs) ? 2 : 0) + ((flags & kColors) ? 4 : 0);
  // Counts are at most 2^32 each, so the sum cannot overflow 64 bits.
  const std::uint64_t expected = kHeaderSize + vertices * floats_per_vertex * 4 + indices * 4;
  // This exact match is what lets the reads below go without bounds checks, and it keeps a small
  // file with huge counts from causing a large allocation. It must stay ahead of the resizes.
  if (bytes.size() != expected)
    return {std::nullopt, bytes.size() < expected ? "truncated" : "trailing bytes"};

  MeshArrays a;
  const auto n = static_cast<std::size_t>(vertices);
  const std::uint8_t* p = bytes.data() + kHeaderSize;
  a.positions.resize(n);
  // Taking the address of element 0 is valid because zero vertices were refused above.
  if (!read_floats(p, n * 3, &a.positions[0].x)) return {std::nullopt, "a position is not finite"};
  if (flags & kNormals) {
    a.normals.resize(n);
    if (!read_floats(p, n * 3, &a.normals[0].x)) return {std::nullopt, "a normal is not finite"};
  }
  if (flags & kTangents) {
    a.tangents.resize(n);
    if (!read_floats(p, n * 4, &a.tangents[0].x)) return {std::nullopt, "a tangent is not finite"};
  }
  if (flags & kUvs) {
    a.uvs.resize(n);
    if (!read_floats(p, n * 2, &a.uvs[0].x))
      return {std::nullopt, "a texture coordinate is not finite"};
  }
  if (flags & kColors) {
    a.colors.resize(n);
    if (!read_floats(p, n * 4, &a.colors[0].r)) return {std::nullopt, "a colour is not finite"};
  }
  a.indices.resize(static_cast<std::size_t>(indices));
  for (std::uint32_t& index : a.indices) {
    index = read_u32(p);
    p += 4;
    // With 4 vertices, indices 0 to 3 pass and 4 is refused.
    if (index >= vertices) return {std::nullopt, "an index lies past the last vertex"};
  }
  return {std::move(a), {}};
}

std::vector<std::uint8_t> encode_pmesh(const MeshArrays& a) {
  const std::size_t n = a.positions.size();
  std::uint32_t flags = 0;
  // An optional array is written only when it matches the positions in length; otherwise its flag
  // stays clear and it is left out. Testing n keeps empty arrays from counting as present in an
  // empty mesh.
  if (a.normals.size() == n && n) flags |= kNormals;
  if (a.tangents.size() == n && n) flags |= kTangents;
  if (a.uvs.size() == n && n) flags |= kUvs;
  if (a.colors.size() == n && n) flags |= kColors;
  std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
  write_u32(out, flags);
  write_u32(out, static_cast<std::uint32_t>(n));
  write_u32(out, static_cast<std::uint32_t>(a.indices.size()));
  // An empty mesh has no element 0 to point at.
  if (n) {
    write_floats(out, &a.positions[0].x, n * 3);
    if (flags & kNormals) write_floats(out, &a.normals[0].x, n * 3);
    if (flags & kTangents) write_floats(out, &a.tangents[0].x, n * 4);
    if (flags & kUvs) write_floats(out, &a.uvs[0].x, n * 2);
    if (flags & kColors) write_floats(out, &a.colors[0].r, n * 4);
  }
  for (std::uint32_t i : a.indices) write_u32(out, i);
  return out;
}

}  // namespace engine

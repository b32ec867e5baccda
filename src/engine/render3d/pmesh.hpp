#pragma once
// Our binary mesh file, ".pmesh": one surface, little-endian throughout.
//
//   offset 0   8 bytes  "PLVMESH1"
//          8   u32      flags: bit 0 normals, 1 tangents, 2 texture coordinates, 3 colours
//         12   u32      vertex count
//         16   u32      index count (a multiple of three)
//         20            positions (3 x f32 a vertex), then each array its flag names, in flag
//                       order (normals 3, tangents 4, texture coordinates 2, colours 4 floats),
//                       then the indices (u32 each)
//
// Nothing else may follow. The reader trusts nothing: every count, size, float and index is
// checked before the arrays are handed out.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render3d/mesh.hpp"

namespace engine {

inline constexpr std::size_t kMaxPmeshVertices = 1'000'000;

struct PmeshDecoded {
  std::optional<MeshArrays> arrays;
  std::string error;  // why not, when `arrays` is empty
};

PmeshDecoded decode_pmesh(std::span<const std::uint8_t> bytes,
                          std::size_t max_vertices = kMaxPmeshVertices);
std::vector<std::uint8_t> encode_pmesh(const MeshArrays& arrays);

}  // namespace engine

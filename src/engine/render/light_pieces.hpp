#pragma once
// Where a lit draw can run fewer lights. The software rasteriser runs a lit program's light
// loop over every light of the draw for every pixel, so a large item with lights in one corner
// pays for them everywhere. Cut into screen rectangles, each drawn under its own scissor with
// only the lights whose reach touches it, the same triangles give the same pixels: a light
// adds nothing to a pixel beyond its reach. Pure geometry, no GL.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// Pixels [x0, x1) x [y0, y1) of the target, and the lights (bit k: reaches[k]) that touch them.
struct LightPiece {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::uint32_t lights = 0;
  bool operator==(const LightPiece&) const = default;
};

// Cuts `area` (pixels) along the reaches' edges into rectangles that together hold each of its
// pixels once, each listing every reach (at most 32) that touches it. A light-pixel is one
// light run for one pixel; the cut is kept only where it saves at least `saving_per_piece`
// light-pixels for each piece beyond the first (a draw call costs too), and otherwise `area`
// comes back whole with every reach that touches it. Empty for an empty area.
// The lights of `read_together` (bits as in `lights`) are read at once, as the light map holds
// them: a piece any of them touches lists them all, and they count as one light there, so the
// cut parts them only from where none of them reaches.
std::vector<LightPiece> light_pieces(const LightPiece& area, std::span<const Rect2> reaches,
                                     double saving_per_piece, std::uint32_t read_together = 0);

// Appends to `out` the triangles of `indices` (in threes, into `vertices`, which have x and y in
// the pieces' pixels) whose box reaches into `piece`: the others lie wholly outside its
// scissor, yet the software rasteriser would set each one up and bin it for every piece.
template <typename Vertex>
void triangles_reaching(const LightPiece& piece, std::span<const Vertex> vertices,
                        std::span<const std::uint32_t> indices, std::vector<std::uint32_t>& out) {
  // A pixel's worth to spare: a triangle that touches the piece at all is kept.
  const float x0 = float(piece.x0) - 1, y0 = float(piece.y0) - 1;
  const float x1 = float(piece.x1) + 1, y1 = float(piece.y1) + 1;
  for (std::size_t t = 0; t + 3 <= indices.size(); t += 3) {
    const Vertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]],
                 &c = vertices[indices[t + 2]];
    if ((a.x < x0 && b.x < x0 && c.x < x0) || (a.x > x1 && b.x > x1 && c.x > x1) ||
        (a.y < y0 && b.y < y0 && c.y < y0) || (a.y > y1 && b.y > y1 && c.y > y1))
      continue;
    out.insert(out.end(), {indices[t], indices[t + 1], indices[t + 2]});
  }
}

}  // namespace engine

#pragma once
// The occluders each tile of a shadow map can need. Tracing a pixel walks the occluders of its
// light's row nearest first, reading each one's box; around a lamp most occluders lie nowhere
// between a given pixel and the light, yet every pixel read them all. A tile's list holds the
// occluders that can stand between one of its pixels and one of the light's taps, in the row's
// order: the others cross none of its rays, so walking the list finds the same crossings, and
// a tile no shadow can reach walks nothing. Pure geometry, no GL.

#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/shadow_retrace.hpp"

namespace engine {

// Square tiles of this many pixels, on a grid from the target's first pixel: the rasteriser
// shades blocks of pixels together, and a block within one tile takes one path.
inline constexpr int kShadowTileSize = 16;
// Floats per tile: the count, then that many entries (where each occluder's entry starts in
// the row, in texels).
inline constexpr int kShadowTileFloats = 16;

struct ShadowTiles {
  int x0 = 0, y0 = 0;  // the first tile's first pixel
  int columns = 0, rows = 0;
  std::vector<float> lists;  // kShadowTileFloats per tile, a row of tiles after another
};

// The tiles of `whole` (the light's reach) with the occluders of the edge row `row` (as the
// shadow maps upload it) that can shadow each from taps within `smoothing`/2 of `light`.
// nullopt when the row cannot be read or a tile needs more occluders than a list holds: every
// pixel then walks the whole row.
std::optional<ShadowTiles> shadow_tiles(std::span<const float> row, Vector2 light, float smoothing,
                                        const TracedArea& whole);

// `areas` (pixels of the map, within the tiles) in rectangles of whole tiles' runs: those of
// tiles an occluder may shadow, to trace, and those of tiles none can, which see the light whole.
struct ShadowMapParts {
  std::vector<TracedArea> traced, lit;
};
ShadowMapParts split_by_tiles(const ShadowTiles& tiles, std::span<const TracedArea> areas);

// Whether a segment from a point of `from` to a point of `to` can pass through `box` (all
// closed): false only where none can.
bool segments_can_cross(const Rect2& from, const Rect2& to, const Rect2& box);

}  // namespace engine

#pragma once
// Where the cells of the pencil look's 8-by-8 atlases hold anything: a quad drawn over a whole
// cell reads it bilinearly, and outside the cell's extent every pixel reads only zeros in the
// channels that put ink down, so it draws nothing. The tiles and the eraser's ghosts cover
// only that part of their cell.

#include <array>
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"

namespace themes {

inline constexpr int ATLAS_CELLS = 64;

// Per cell, the part of it (0 to 1 on each side, top-left origin) outside which its texels
// are zero in every channel of `channels` (bit 0 red to bit 3 alpha), widened by the texels a
// bilinear read reaches; an empty rect for a cell with nothing in them. Whole cells for an
// image that is not an 8-bit RGBA one.
std::array<engine::Rect2, ATLAS_CELLS> drawn_extents(const engine::Image& atlas,
                                                     std::uint8_t channels);

// The smallest rect holding both (an empty one stands for nothing).
engine::Rect2 extent_union(const engine::Rect2& a, const engine::Rect2& b);

}  // namespace themes

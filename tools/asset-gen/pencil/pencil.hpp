#pragma once
// The pencil look's images: three mask atlases of 8 x 8 tile drawings (184-pixel cells: the
// 72-unit tile with its 10-unit bleed on each side, two pixels a unit), the eraser's debris
// strip, the two wordmarks and the drawn home and result art in pencil and ballpoint.
//
// The mask atlases hold data for the pencil shaders, one channel a meaning, alpha opaque:
//   graphite_masks  red: the tile's outline strokes, with the paper's tooth; green: where along
//                   the outline a pixel lies, 0 to 1 in drawing order (the outline is revealed
//                   up to "outline_progress"); blue: a soft shading of the tile's inside;
//                   alpha (not opaque here): the inside's hatching and cross-hatching.
//                   Cells 0-31 are plain pencil, 32-63 the sketchier drawn-pencil style.
//   ballpoint_masks red: the ballpoint outline, green: its drawing order, blue: a dense scribble
//                   filling the inside (the ballpoint's fill).
//   eraser_contacts red: an eraser's footprint, green: streaks along its rub (on and near the
//                   footprint), blue: its crumbling edge (a band round the footprint's outline).

#include <span>

#include "core/asset_spec.hpp"

namespace assetgen {

class GenContext;

bool generate_pencil(const GenContext& context);
std::span<const AssetSpec> pencil_assets();

}  // namespace assetgen

#pragma once
// The clear lettering's glyph atlases and their tables, baked from the interface typeface at
// weight 690 and 174 px: the main lettering atlas (256-pixel cells, 38-pixel margins), the
// single-line atlas (220, 24), the Apricot V and ü, and the chrome letters. The tables are
// written as C++ beside the atlases, from the same pass, so an atlas and its table always agree.
//
// Every atlas pixel carries data for the lettering shaders rather than a finished colour:
//   alpha  the glyph's coverage (so the image also reads as plain lettering on clear);
//   red    signed distance to the glyph's edge: 128 on the edge, +127/24 per pixel inside,
//          so bevels, outlines and extruded side walls can be drawn from one sample;
//   green  height within the glyph: 0 at the cap height, 255 at the baseline and below, for
//          face gradients that run from the top of a letter to its foot;
//   blue   how much red grows from three pixels left to three pixels right, 128 for none
//          (clamped to +-127): the across part of the edge's direction, read with the distance
//          rather than in two reads of its own.
// A glyph's pen position sits `margin` pixels right of its cell's left edge; the baseline lies
// half a cap height below the cell's middle, so capitals are centred in the cell.

#include <span>

#include "core/asset_spec.hpp"

namespace assetgen {

class GenContext;

bool generate_lettering(const GenContext& context);
std::span<const AssetSpec> lettering_assets();

}  // namespace assetgen

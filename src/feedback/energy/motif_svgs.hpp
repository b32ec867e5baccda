#pragma once
// The combo atmosphere's motif drawings: 96-unit squares of SVG text, white (the chrome pieces
// in metal greys) on transparent, rasterised at run time when first drawn. Pure text, no drawing.

#include <array>
#include <string_view>

namespace feedback::energy {

inline constexpr int kMotifCount = 15;
inline constexpr int kMotifSide = 96;

// The motif of atmosphere mode `index` (look id + 1), 0 to 14.
std::string_view motif_svg(int index);
// The alternatives of the crystal (Graphit, mode 0) and chrome (mode 6) families after their
// own motif: facet and dot; shard and bar.
const std::array<std::string_view, 2>& graphit_variant_svgs();
const std::array<std::string_view, 2>& chrome_variant_svgs();

}  // namespace feedback::energy

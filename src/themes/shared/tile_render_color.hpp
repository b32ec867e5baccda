#pragma once
// The colour a solid tile is drawn in: in a relief look about one tile in twenty-two carries
// an orange accent instead of its piece colour, kept as bright as the colour it replaces.

#include "themes/shared/board_look.hpp"

namespace themes {

inline constexpr Color RELIEF_ACCENT_INK = rgb(0xFF680D);

// The orange ink scaled by the colour's luminance (0.40 to 1.08 of it), with its alpha.
Color relief_accent_color(Color color);
// `relief_accent` is the tile's own flag; only a look with the `relief` flag shows it.
Color tile_render_color(bool relief_look, bool relief_accent, Color color);

}  // namespace themes

#pragma once
// Where a picture with rounded corners paints fully opaque: its evenly inset opaque middle, and
// two bars through it that reach further out between the corners, one along its rows and one
// along its columns, each spanning the lines that widen it most. The board and tray pictures
// are opaque up to a few texels from their straight edges, but their middles stop 13 to 15
// texels in, where the corners clear.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace themes::plush {

// In texels: the middle, the row bar and the column bar (either may be the middle itself), or
// none without an opaque middle.
std::vector<engine::Rect2> opaque_bars(const engine::Texture& texture);

}  // namespace themes::plush

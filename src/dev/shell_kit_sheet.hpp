#pragma once
// A sheet of the front end's kit: the standard menu buttons in every state, primary and not,
// action buttons with their glyphs, the developer button, the three settings toggles on and
// off, labels asked below the menu pages' minimum size, every menu glyph kind in its three
// styles, the code-drawn crown and the line icons. The tool binary renders it to a PNG.

#include "engine/core/node.hpp"

namespace dev {

inline constexpr int SHELL_KIT_SHEET_WIDTH = 720;
inline constexpr int SHELL_KIT_SHEET_HEIGHT = 1280;

void build_shell_kit_sheet(engine::Node& root);

}  // namespace dev

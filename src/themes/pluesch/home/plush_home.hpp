#pragma once
// The plush look's home page ("PlushHome"), built whole each time the front end shows the home
// page under this look: two stars, the wordmark in cream with a pink outline, the three-tile
// heart in fabric tiles, the best score on its plate, the play button on the painted tray, the
// high-score, achievement and settings cards cut from the fabrics, and the updates button. The
// page draws no background: the stage's scenery shows through. Pressing play lands the heart
// and starts the round; while the game is busy a press does nothing.

#include "shell/home/home_page.hpp"

namespace themes::plush {

inline constexpr const char* PLUSH_HOME = "PlushHome";

// The home-page seam for this look: builds the page into the emptied front-end page and answers
// true under the plush look, false (building nothing) under any other.
bool build_plush_home(const shell::HomeServices& services);

}  // namespace themes::plush

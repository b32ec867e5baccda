#pragma once
// Frame cases of the line-clear effects: a look's effect, started by the game's line-clear
// dispatcher as a clear would, relaunched over the board of the round so that one runs through
// every measured frame.

#include <string>

#include "frame_cases.hpp"

namespace frame_bench {

// The effect of `look` for a clear of `tier` lines (eight lines: every other row and column),
// running without pause; a real clear of the round that starts another tier is replaced at once.
FrameCase line_clear_case(std::string name, int look, int tier);

}  // namespace frame_bench

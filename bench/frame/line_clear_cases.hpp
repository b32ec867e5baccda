#pragma once
// Frame cases of the line-clear effects: an effect relaunched over the board of the round so that
// one runs through every measured frame.

#include <string>

#include "frame_cases.hpp"

namespace frame_bench {

// The Apricot clear progression of `tier` lines, running without pause in the Apricot look.
FrameCase apricot_progression_case(std::string name, int tier);

}  // namespace frame_bench

#pragma once
// Frame cases of the drop feedback: the whole board cleared at once over the round's board, so
// a board clear's feedback runs through most measured frames.

#include <string>

#include "frame_cases.hpp"

namespace frame_bench {

// Every `period` frames, in `look`: the lanes of all sixteen lines from the board's centre,
// the 64 ghosts outward from it with their sparks, the ring shock through every tile, the
// placement juice of a sixteen-line clear and the board clear's 370-unit ring and celebration
// burst.
FrameCase board_clear_case(std::string name, int look, int period);

}  // namespace frame_bench

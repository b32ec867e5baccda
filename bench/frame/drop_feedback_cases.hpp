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

// The same clear every `period` frames, and around it the whole board-clear reward in `look`:
// the tiles pattern, the count tile, the victory rain, the reward finale's 88 tokens, the rim
// flash, the spectacle's and the placement juice's reward pulses (six radiance waves) and the
// frame bounce.
FrameCase board_clear_spectacle_case(std::string name, int look, int period);

}  // namespace frame_bench

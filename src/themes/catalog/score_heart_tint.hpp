#pragma once
// `_score_heart_tint`: the heart colour of a look, its reward colour. The score heart beats in
// it, and the board-clear pattern, the board-clear finale and the praise subtitle take it. Pure.

#include "themes/shared/board_look.hpp"

namespace themes {

// `look` is the displayed record of `look_id` (its variant merged); `pencil_style` the pencil
// look's style (2 and above: ballpoint).
Color score_heart_tint(int look_id, const BoardLook& look, int pencil_style);

}  // namespace themes

#pragma once
// The options the dispatcher sets on a look's effect before each launch, read from the current
// look: only the looks that have options get any, each only its own.

#include "engine/core/math.hpp"
#include "feedback/line_clears/lettering/effect_options.hpp"
#include "play/play_view.hpp"

namespace line_clears {

// STAND-IN for the border breath's tint until the combo energy lands: the value that tint
// always has in the Glitch look.
inline constexpr engine::Color GLITCH_BOARD_LIGHT = engine::Color::hex_rgb(0xFF3EAD);
// The pencil look's effect always runs its third motif set.
inline constexpr int PAPER_OPTION = 3;

EffectOptions look_options(int look_id, const play::PlayView& view);

}  // namespace line_clears

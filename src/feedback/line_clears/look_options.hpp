#pragma once
// The options the dispatcher sets on a look's effect before each launch, read from the current
// look: only the looks that have options get any, each only its own. The Glitch look's board
// light is the combo energy's border breath tint (none while no combo energy is installed, and
// the effect keeps its own).

#include "engine/core/math.hpp"
#include "feedback/line_clears/lettering/effect_options.hpp"
#include "play/combo_energy.hpp"
#include "play/play_view.hpp"

namespace line_clears {

// The pencil look's effect always runs its third motif set.
inline constexpr int PAPER_OPTION = 3;

EffectOptions look_options(int look_id, const play::PlayView& view,
                           const play::ComboEnergy& energy);

}  // namespace line_clears

#pragma once
// Which line-clear effect each look shows: the compiled-in table by look id. A look without an
// entry (the default look -1, Zudev 11, any id out of range) shows none. An entry that makes
// nothing counts as an effect that could not be loaded (the caller shows its popup, the next
// clear tries again).

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "feedback/line_clears/effect_families.hpp"
#include "feedback/line_clears/lettering/line_clear_effect.hpp"

namespace play {
class StageLayers;
}

namespace line_clears {

struct EffectEntry {
  EffectFamily family = EffectFamily::Opal;
  // A new instance; null when it cannot be made.
  std::function<std::unique_ptr<LineClearEffect>()> make;
  // Once, right after the new instance joined the dispatcher: the Lumen effect takes over the
  // lamps of the look's lighting stage here.
  std::function<void(LineClearEffect&, play::StageLayers&)> attach;
};

using EffectTable = std::map<int, EffectEntry>;

const EffectTable& effect_table();

// The shaders the clears of `look` draw with (the lit Lumen ones aside), so the game can make
// their programs before the look's first clear.
std::vector<std::string_view> effect_shaders(int look);

}  // namespace line_clears

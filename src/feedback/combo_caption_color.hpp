#pragma once
// The colour of the combo captions beside a title word: a hue a third of the wheel away from
// the title (or from the look's accent when the title is grey), as light or dark as the look's
// board asks. The line-clear effects, the combo popup and the celebrations all ask this.

#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"

namespace feedback {

engine::Color combo_caption_color(engine::Color title, const themes::BoardLook& look);

}  // namespace feedback

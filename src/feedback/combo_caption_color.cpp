/*
 * Hands the title colour, the look's accent and its light flag to the combo palette with the TRIAD
 * setting.
 */
#include "feedback/combo_caption_color.hpp"

#include "board/combo_palette.hpp"

namespace feedback {

engine::Color combo_caption_color(engine::Color title, const themes::BoardLook& look) {
  return board::ComboPalette::contrasting_color(title, look.accent, look.light,
                                                board::ComboPalette::TRIAD);
}

}  // namespace feedback

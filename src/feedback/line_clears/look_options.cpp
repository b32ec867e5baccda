/*
 * Maps a look id to the options of its effect, starting from the defaults of EffectOptions; a look
 * without a case gets those defaults unchanged, so no value carries over from the look launched
 * before.
 */
#include "feedback/line_clears/look_options.hpp"

#include <algorithm>

#include "themes/bleistift/pen_style.hpp"

namespace line_clears {

EffectOptions look_options(int look_id, const play::PlayView& view,
                           const play::ComboEnergy& energy) {
  const themes::BoardLook& look = view.board_look();
  EffectOptions options;
  switch (look_id) {
    case 1:  // Neon
      // The variant is forced into 0 to 3: a stored 7 becomes 3 and a negative one 0.
      options.edition = std::clamp(view.neon_variant(), 0, 3);
      options.fixture_accent = look.accent;
      options.light_edition = look.light;
      break;
    case 2:  // Apricot
      options.aqua = look.aqua;
      break;
    case 4:  // Opal
      options.light_edition = look.light;
      break;
    case 7:  // Glitch
      options.board_light = energy.border_breath_tint();
      break;
    case 14:  // Bleistift
      options.pen = themes::is_pen(view.pencil_style());
      options.option = PAPER_OPTION;
      break;
    case 15:  // Retro
      options.skip_for_milestone = false;
      break;
    default:
      break;
  }
  return options;
}

}  // namespace line_clears

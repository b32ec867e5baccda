/*
 * Supplies the console case's middle texture with its tint when the look id is Retro's, and
 * nothing for other ids.
 */
#include "themes/retro-handheld/home/retro_result_art.hpp"

#include "themes/retro-handheld/stage/retro_stage.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace themes::retro {

std::optional<shell::ResultArt> retro_result_art(const themes::BoardLook&, int look_id) {
  if (look_id != RetroTheme::ID) return std::nullopt;
  return shell::ResultArt{RetroStage::texture("case-middle"), RESULT_ART_TINT};
}

}  // namespace themes::retro

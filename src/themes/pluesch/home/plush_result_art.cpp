/*
 * Hands the result screen the shared hills texture with its tint when the look's plush flag is
 * set; the id is ignored.
 */
#include "themes/pluesch/home/plush_result_art.hpp"

#include "themes/pluesch/stage/plush_tiles.hpp"

namespace themes::plush {

std::optional<shell::ResultArt> plush_result_art(const themes::BoardLook& look, int) {
  if (!look.plush) return std::nullopt;
  return shell::ResultArt{PlushArt::texture("hills"), RESULT_ART_TINT};
}

}  // namespace themes::plush

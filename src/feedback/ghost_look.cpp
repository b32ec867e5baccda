/*
 * Condenses a board look into the few values the ghost drawing branches on, then answers two
 * questions about them. `theme_mode` is the look id plus one, so ids are shifted before they are
 * compared here.
 */
#include "feedback/ghost_look.hpp"

#include "themes/catalog/theme_catalog.hpp"

namespace feedback {

GhostLook ghost_look_for(int look_id, const themes::BoardLook& look, std::optional<Color> pen_ink) {
  GhostLook ghost;
  ghost.light_board = look.light;
  ghost.plush = look.plush;
  ghost.theme_mode = look_id + 1;
  ghost.toybox = look.toybox;
  ghost.contrast_tint = look.accent.darkened(0.48f);
  if (look_id == themes::PaperTheme::ID) {
    ghost.paper_ballpoint = pen_ink.has_value();
    // Only the pencil look replaces the darkened accent; for other looks `pen_ink` has no effect.
    ghost.contrast_tint = pen_ink.value_or(PENCIL_GHOST_INK);
  }
  return ghost;
}

bool is_soft_projection(const GhostLook& look) {
  // The flags win over the mode, so a plush or toybox look is soft whatever its id.
  if (look.toybox || look.plush) return true;
  switch (look.theme_mode) {
    case 1:   // Porzellan
    case 3:   // Apricot
    case 5:   // Opal
    case 6:   // Chrome
    case 7:   // Holo
    case 12:  // Zudev
    case 13:  // Vezodarer
      return true;
    default:
      return false;
  }
}

bool is_animated_projection(const GhostLook& look) {
  return !(look.toybox || look.theme_mode == themes::PaperTheme::ID + 1 ||
           look.theme_mode == themes::RetroTheme::ID + 1);
}

}  // namespace feedback

/*
 * Condenses a board look record and its catalog id into the plain value that tile code reads.
 */
#include "game/tiles/tile_look.hpp"

#include "themes/shared/pigment_shadow.hpp"

namespace game {

TileLook TileLook::from(const themes::BoardLook& look, int look_id) {
  TileLook out;
  out.look_id = look_id;
  out.toybox = look.toybox;
  out.plush = look.plush;
  out.glass = look.glass;
  out.butter = look.butter;
  out.clay = look.clay;
  out.relief = look.relief;
  out.light = look.light;
  // Clamped to 0..6: -2 becomes 0 and 9 becomes 6.
  out.lux = look.lux < 0 ? 0 : (look.lux > 6 ? 6 : look.lux);
  out.accent = look.accent;
  out.middle = themes::look_middle_color(look);
  return out;
}

}  // namespace game

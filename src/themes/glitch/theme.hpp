/*
 * Holds the compile-time id and colour record of one dark board look, with no code that runs.
 */
#pragma once

#include "themes/shared/board_look.hpp"

namespace themes {

struct GlitchTheme {
  static constexpr int ID = 7;

  // Unlike the id, `lux` belongs to the record, so it travels with every copy of LOOK.
  static constexpr BoardLook LOOK{
      .name = "Glitch",
      .top = rgb(0x15122D),
      .bottom = rgb(0x060A17),
      .empty = rgb(0x10172B),
      .frame = rgb(0x14182B),
      .edge = rgb(0x536E99),
      .ink = rgb(0xEBF9FF),
      .muted = rgb(0xA9B8DD),
      .accent = rgb(0x75E6FF),
      .depth = rgb(0x29365D),
      .light = false,
      .palette = {rgb(0x4FEAFF), rgb(0xA68AFF), rgb(0xFF6DC8), rgb(0x75F0C8), rgb(0x91BAFF)},
      .lux = 3};
};

}  // namespace themes

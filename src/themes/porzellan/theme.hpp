/*
 * Compile-time values only: a light look whose palette lists five colours, the first equal to its
 * accent; fields not named here keep BoardLook's defaults.
 */
#pragma once

#include "themes/shared/board_look.hpp"

namespace themes {

struct PorcelainTheme {
  static constexpr int ID = 0;

  static constexpr BoardLook LOOK{
      .name = "Porzellan",
      .top = rgb(0xFFF5FA),
      .bottom = rgb(0xEEE7F8),
      .empty = rgb(0xFFFFFF),
      .frame = rgb(0xE8E6EF),
      .edge = rgb(0xB8B4C8),
      .ink = rgb(0x302337),
      .muted = rgb(0x74677B),
      .accent = rgb(0xFF168C),
      .depth = rgb(0x920B53),
      .light = true,
      .palette = {rgb(0xFF168C), rgb(0x14BDE6), rgb(0xFFAD25), rgb(0x9061F5), rgb(0x18C48B)}};
};

}  // namespace themes

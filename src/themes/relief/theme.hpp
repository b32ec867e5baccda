#pragma once

#include "themes/shared/board_look.hpp"

namespace themes {

struct ReliefTheme {
  static constexpr int ID = 10;

  // Neutral in the catalog: palette and accent stay, the light clamps apply.
  static constexpr BoardLook LOOK{
      .name = "Relief",
      .top = rgb(0xF5F4F1),
      .bottom = rgb(0xE4E6EA),
      .empty = rgb(0xCBD2DC),
      .frame = rgb(0xD7DCE1),
      .edge = rgb(0xFFFFFF),
      .ink = rgb(0x252C35),
      .muted = rgb(0x58616B),
      .accent = rgb(0x68788D),
      .depth = rgb(0x3D4858),
      .light = true,
      .palette = {rgb(0xFFFFFF), rgb(0xF8F8F6), rgb(0xF0F2F4), rgb(0xECEFEE), rgb(0xF5F3EF)},
      .lux = 6,
      .relief = true};
};

}  // namespace themes

#pragma once
// The default look, Graphit: the toybox record (shown exactly as stored) and its dark variant.

#include "themes/shared/board_look.hpp"

namespace themes {

struct GraphiteTheme {
  static constexpr int ID = -1;

  // Blue, yellow, purple, green and red: the toybox stage maps any tint to one of them by hue.
  static constexpr BoardLook LOOK{
      .name = "Graphit · Toybox",
      .top = rgb(0xFFF2DD),
      .bottom = rgb(0xE9CBAA),
      .empty = rgb(0xF6DCC1),
      .frame = rgb(0xFFEBCE),
      .edge = rgb(0xDAB188),
      .ink = rgb(0x573729),
      .muted = rgb(0x7E5B47),
      .accent = rgb(0x117DBB),
      .depth = rgb(0xAA682B),
      .light = true,
      .palette = {rgb(0x00AAEE), rgb(0xFFBE00), rgb(0x8E34D9), rgb(0x83C900), rgb(0xFF3834)},
      .toybox = true,
      .ui_material = "soft",
      .ui_roughness = 0.18f,
      .ui_button = rgb(0x087CC6)};

  // Replaces LOOK whole when variant 1 is chosen.
  static constexpr BoardLook DARK{
      .name = "Graphit",
      .top = rgb(0x282828),
      .bottom = rgb(0x111111),
      .empty = rgb(0x393939),
      .frame = rgb(0x272727),
      .edge = rgb(0x434343),
      .ink = rgb(0xFFFFFF),
      .muted = rgb(0xAAAAAA),
      .accent = rgb(0x6DE7EA),
      .depth = rgb(0x253F43),
      .light = false,
      .palette = {rgb(0x16D9FF), rgb(0xFFB52D), rgb(0xA65AFF), rgb(0x21E899), rgb(0xFF467D)}};
};

}  // namespace themes

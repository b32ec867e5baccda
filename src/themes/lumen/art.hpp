#pragma once
// Lumen: a dark room lit by its lamp blocks. Shown exactly as stored.

#include "themes/shared/board_look.hpp"

namespace themes {

struct LumenTheme {
  static constexpr int ID = 9;
  // Light-mask bit of everything the Lumen lights reach.
  static constexpr int RECEIVER_MASK = 1 << 10;
  static constexpr float BLOCK_HEIGHT = 41.0f;
  static constexpr float HELD_LIGHT_HEIGHT = 158.0f;
  static constexpr Color DIM_LAMP_TINT = rgb(0xBDBDBD);
  static constexpr float DIM_LAMP_STRENGTH = 0.52f;

  // 1 for a full lamp (every colour channel at least 0.90, whatever the alpha), 0.52 for the dim
  // lamp grey at full alpha, 0 for a dark block.
  static float lamp_strength(Color tint);
  // The face colour a styled tile carries for the tile shaders, data rather than a colour to
  // show: red the lamp strength (or a dark block's own red), green the settled amount (1 when
  // styled; the light stage fades a new board tile in through it), blue 0, alpha the tint's.
  static Color encoded_tile_color(Color tint);

  // Three dark blocks, the dim lamp and the full lamp.
  static constexpr BoardLook LOOK{.name = "Lumen",
                                  .top = rgb(0x101011),
                                  .bottom = rgb(0x0B0B0C),
                                  .empty = rgb(0x222222),
                                  .frame = rgb(0x242424),
                                  .edge = rgb(0x5F5F5F),
                                  .ink = rgb(0xFFF7E9),
                                  .muted = rgb(0xC1BCB4),
                                  .accent = rgb(0xF1DFC3),
                                  .depth = rgb(0x292929),
                                  .light = false,
                                  .palette = {rgb(0x646464), rgb(0x808080), rgb(0x9E9E9E),
                                              DIM_LAMP_TINT, Color(1.0f, 1.0f, 1.0f, 1.0f)},
                                  .lumen = true};
};

}  // namespace themes

#pragma once
// Retro handheld: shown exactly as stored.

#include "themes/shared/board_look.hpp"

namespace themes {

struct RetroTheme {
  static constexpr int ID = 15;

  // Blue, yellow, purple, green and red, in the order of the pixel-art tiles.
  static constexpr BoardLook LOOK{
      .name = "Retro",
      .top = rgb(0x5B4C51),
      .bottom = rgb(0x453941),
      .empty = rgb(0x9B927F),
      .frame = rgb(0xD7BDA3),
      .edge = rgb(0x594D43),
      .ink = rgb(0xF5E9D2),
      .muted = rgb(0xC5B3A3),
      .accent = rgb(0xE3BA6D),
      .depth = rgb(0x302728),
      .light = false,
      .palette = {rgb(0x479BBE), rgb(0xF2C255), rgb(0x9F68AC), rgb(0x8BB54D), rgb(0xCB625B)}};
};

}  // namespace themes

#pragma once
// A dark grey look that nothing selects: the catalog does not list it, and its id 9 is Lumen's.

#include <string_view>

#include "themes/shared/board_look.hpp"

namespace themes {

struct GrayscaleTheme {
  static constexpr int ID = 9;
  static constexpr std::string_view BACKGROUND = "themes/graustufen/background";

  static constexpr BoardLook LOOK{
      .name = "Graustufen",
      .top = rgb(0x2A2A2A),
      .bottom = rgb(0x141414),
      .empty = rgb(0x333333),
      .frame = rgb(0x242424),
      .edge = rgb(0x6A6A6A),
      .ink = rgb(0xF4F4F4),
      .muted = rgb(0xB0B0B0),
      .accent = rgb(0xDADADA),
      .depth = rgb(0x1C1C1C),
      .light = false,
      .palette = {rgb(0xF2F2F2), rgb(0xC8C8C8), rgb(0x9C9C9C), rgb(0x767676), rgb(0xE0E0E0)},
      .lux = 5,
      .grayscale = true};
};

}  // namespace themes

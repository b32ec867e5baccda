/*
 * Fixes the look numbered 12 at compile time: a complete colour set, and a smaller patch that
 * names four surface colours and the palette and leaves out the edge, the inks and the depth.
 */
#pragma once

#include "themes/shared/board_look.hpp"

namespace themes {

struct VezodarerTheme {
  static constexpr int ID = 12;

  // Designated initialisers must keep the order in which `BoardLook` declares its fields, so a new
  // colour goes where its field stands there, not simply at the end.
  static constexpr BoardLook LOOK{.name = "Vezodarer",
                                  .top = rgb(0xFFD642),
                                  .bottom = rgb(0xFFDF64),
                                  .empty = rgb(0xFFE7A3),
                                  .frame = rgb(0xFFE198),
                                  .edge = rgb(0xE9BA46),
                                  .ink = rgb(0x4A2843),
                                  .muted = rgb(0x8D654E),
                                  .accent = rgb(0x63334E),
                                  .depth = rgb(0xB37A3F),
                                  .light = true,
                                  .palette = {rgb(0xFFBE22), rgb(0xFF8466), rgb(0x6C354A)},
                                  .butter = true};

  // The accent is not overridden, so it stays the vivid form of the stored one.
  static constexpr BoardLookPatch COLOURS{
      .top = rgb(0xFFE02F),
      .bottom = rgb(0xFFF078),
      .empty = rgb(0xFFF1A8),
      .frame = rgb(0xFFE884),
      .palette = Palette{rgb(0xFFB900), rgb(0xFF5C45), rgb(0xA51968)}};
};

}  // namespace themes

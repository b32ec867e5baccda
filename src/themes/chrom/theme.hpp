/*
 * Holds one board look purely as compile-time constants: an id, a set of colours, and a smaller
 * set giving other values for some of the same fields.
 */
#pragma once

#include "themes/shared/board_look.hpp"

namespace themes {

struct ChromeTheme {
  static constexpr int ID = 5;

  // The named fields must keep the order in which BoardLook declares them, or the initializer does
  // not compile.
  static constexpr BoardLook LOOK{
      .name = "Chrome",
      .top = rgb(0xB8BDC0),
      .bottom = rgb(0x666D71),
      .empty = rgb(0x737B80),
      .frame = rgb(0xAEB6BB),
      .edge = rgb(0xEDF1F2),
      .ink = rgb(0x172025),
      .muted = rgb(0x364147),
      .accent = rgb(0xDDE4E7),
      .depth = rgb(0x343B40),
      .light = true,
      .palette = {rgb(0xE4E7EB), rgb(0xBEC4CC), rgb(0xF2F3F5), rgb(0xA7AEB7), rgb(0xD2D7DE)},
      .lux = 1};

  // Ink, muted, accent, depth and the palette get no value here; top, for example, is 0xE4F2FF
  // against 0xB8BDC0 in LOOK.
  static constexpr BoardLookPatch COLOURS{.top = rgb(0xE4F2FF),
                                          .bottom = rgb(0xB8CBE0),
                                          .empty = rgb(0x718EA8),
                                          .frame = rgb(0xD5E7FA),
                                          .edge = rgb(0xFFFFFF)};
};

}  // namespace themes

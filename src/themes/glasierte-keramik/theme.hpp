/*
 * Holds the compile-time constants of one light board look: an id, a background resource path and
 * a colour record, with no code that runs.
 */
#pragma once
// Glasierte Keramik: shown exactly as stored.

#include <string_view>

#include "themes/shared/board_look.hpp"

namespace themes {

struct CeramicTheme {
  static constexpr int ID = 13;
  static constexpr std::string_view BACKGROUND = "themes/glasierte-keramik/background";

  // The initialisers must keep the order in which BoardLook declares its fields; one left out here
  // takes its default.
  static constexpr BoardLook LOOK{
      .name = "Glasierte Keramik",
      .top = rgb(0xFFE397),
      .bottom = rgb(0xF1C45E),
      .empty = rgb(0xE9DCC5),
      .frame = rgb(0xF4E5CB),
      .edge = rgb(0x334D85),
      .ink = rgb(0x3D2346),
      .muted = rgb(0x785936),
      .accent = rgb(0x27479B),
      .depth = rgb(0x8D6338),
      .light = true,
      .palette = {rgb(0xFFF5E8), rgb(0xF7EDDF), rgb(0xFFFAF0), rgb(0xF9EEE2), rgb(0x123883)}};
};

}  // namespace themes

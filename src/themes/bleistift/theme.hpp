/*
 * Holds one light board look as compile-time constants, so using it needs neither an object nor
 * set-up.
 */
#pragma once
// Bleistift, pencil on squared paper: shown exactly as stored.

#include "themes/shared/board_look.hpp"

namespace themes {

struct PaperTheme {
  static constexpr int ID = 14;

  // A static constexpr member is implicitly inline, so several sources can include this header
  // without clashing definitions.
  static constexpr BoardLook LOOK{
      .name = "Bleistift",
      .top = rgb(0xECE3D5),
      .bottom = rgb(0xDDD2C3),
      .empty = rgb(0xE7DED1),
      .frame = rgb(0xE7DED1),
      .edge = rgb(0x39342F),
      .ink = rgb(0x322E29),
      .muted = rgb(0x5B5349),
      .accent = rgb(0x51483D),
      .depth = rgb(0x39342F),
      .light = true,
      .palette = {rgb(0x2E2926), rgb(0x3C3731), rgb(0x332E29), rgb(0x474039), rgb(0x393530)}};
};

}  // namespace themes

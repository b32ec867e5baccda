/*
 * Holds the look's full record and two partial ones laid over it, all compile-time constants,
 * where a field a patch doesn't name comes through from the record beneath.
 */
#pragma once

#include "themes/shared/board_look.hpp"

namespace themes {

struct OpalTheme {
  static constexpr int ID = 4;

  // Five palette entries, as in both patches below, so a tile colour index means the same place in
  // each. COLOURS names nothing but a palette, so laying it over either edition leaves that
  // edition's grounds, ink and flags alone.
  static constexpr BoardLook LOOK{
      .name = "Opal",
      .top = rgb(0x251C39),
      .bottom = rgb(0x0B101C),
      .empty = rgb(0x2B2440),
      .frame = rgb(0x1D172C),
      .edge = rgb(0x9385BC),
      .ink = rgb(0xF8F5FF),
      .muted = rgb(0xC0B4D5),
      .accent = rgb(0xA9E4FF),
      .depth = rgb(0x613C94),
      .light = false,
      .palette = {rgb(0x63CDFF), rgb(0xB195FF), rgb(0xFF89D1), rgb(0x71EBD6), rgb(0xFFC77B)},
      .glass = true};

  // Variant 1, the light edition; it keeps `glass` from LOOK.
  static constexpr BoardLookPatch ALTERNATE{
      .name = "Opal · Licht",
      .top = rgb(0xF6F3FF),
      .bottom = rgb(0xD8ECF2),
      .empty = rgb(0xD7E2ED),
      .frame = rgb(0xF0F6FB),
      .edge = rgb(0xA5A0C9),
      .ink = rgb(0x302B4E),
      .muted = rgb(0x66617F),
      .accent = rgb(0x7463D9),
      .depth = rgb(0x7161A4),
      .light = true,
      .palette =
          Palette{rgb(0x087BAF), rgb(0x783FC4), rgb(0xDB397C), rgb(0x009A85), rgb(0xCD801B)}};

  // Laid over the display form: both editions show this palette.
  static constexpr BoardLookPatch COLOURS{
      .palette =
          Palette{rgb(0x12DDFF), rgb(0x00F5D2), rgb(0xFFC636), rgb(0xA45AFF), rgb(0xFF51C2)}};
};

}  // namespace themes

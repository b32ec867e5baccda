/*
 * Holds colour records fixed at compile time and read through the type, with no instance and no
 * code to run. LOOK fills in the full set of board colours and flags, and a patch from VARIANTS
 * replaces the fields it names. A field that a patch leaves out keeps its value from LOOK.
 */
#pragma once
// Neon: one base record and four variants, one of which is always merged over it.

#include <array>
#include <string_view>

#include "themes/shared/board_look.hpp"

namespace themes {

struct NeonTheme {
  static constexpr int ID = 1;
  static constexpr std::string_view BACKGROUND = "themes/neon/background";

  // `mono` is set here and in none of the patches, so changing it reaches all four variants. The
  // palette has a single entry, here and in each variant.
  static constexpr BoardLook LOOK{.name = "Neon",
                                  .top = rgb(0x1A201A),
                                  .bottom = rgb(0x090D09),
                                  .empty = rgb(0x293229),
                                  .frame = rgb(0x182018),
                                  .edge = rgb(0x536B3A),
                                  .ink = rgb(0xF2FFE8),
                                  .muted = rgb(0xACB99E),
                                  .accent = rgb(0xBCFF24),
                                  .depth = rgb(0x3E6815),
                                  .light = false,
                                  .palette = {rgb(0xB4FF18)},
                                  .mono = true};

  // In each patch the accent and the one palette colour are the same value, so change them
  // together. `light` goes with the colours: the second and fourth entries pair pale grounds with
  // dark ink and set it true, the other two pair dark grounds with pale ink. The order counts for
  // whoever picks an entry by index.
  static constexpr std::array<BoardLookPatch, 4> VARIANTS{{
      {.name = "Neon · Electric Lime",
       .top = rgb(0x27143E),
       .bottom = rgb(0x0C1024),
       .empty = rgb(0x2B2340),
       .frame = rgb(0x241B37),
       .edge = rgb(0x728F44),
       .ink = rgb(0xF4FFE5),
       .muted = rgb(0xC1C7C4),
       .accent = rgb(0xBCFF24),
       .depth = rgb(0x3E5D17),
       .light = false,
       .palette = Palette{rgb(0xBCFF24)}},
      {.name = "Neon · Hot Pink",
       .top = rgb(0xEFFBEC),
       .bottom = rgb(0xD8EEE6),
       .empty = rgb(0xD3E8DC),
       .frame = rgb(0xF4FFF0),
       .edge = rgb(0xAAC8BA),
       .ink = rgb(0x3A233B),
       .muted = rgb(0x68586D),
       .accent = rgb(0xFF168F),
       .depth = rgb(0x962258),
       .light = true,
       .palette = Palette{rgb(0xFF168F)}},
      {.name = "Neon · Laser Cyan",
       .top = rgb(0x30143D),
       .bottom = rgb(0x11102A),
       .empty = rgb(0x30213F),
       .frame = rgb(0x25172E),
       .edge = rgb(0x59658C),
       .ink = rgb(0xE7FBFF),
       .muted = rgb(0xC1BDE0),
       .accent = rgb(0x00DEFF),
       .depth = rgb(0x09607E),
       .light = false,
       .palette = Palette{rgb(0x00DEFF)}},
      {.name = "Neon · Tangerine",
       .top = rgb(0xEBFAFD),
       .bottom = rgb(0xCFEAEE),
       .empty = rgb(0xC6E1E5),
       .frame = rgb(0xECFFFF),
       .edge = rgb(0x99BFC4),
       .ink = rgb(0x193D46),
       .muted = rgb(0x4B7177),
       .accent = rgb(0xFF7117),
       .depth = rgb(0x9A4622),
       .light = true,
       .palette = Palette{rgb(0xFF7117)}},
  }};
};

}  // namespace themes

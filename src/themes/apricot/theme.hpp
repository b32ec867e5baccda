/*
 * Holds the Apricot look as compile-time constants: a full set of colours, and a patch with the
 * colours of its turquoise variant.
 */
#pragma once

#include <string_view>

#include "themes/shared/board_look.hpp"

namespace themes {

struct ApricotTheme {
  static constexpr int ID = 2;
  static constexpr std::string_view BACKGROUND = "themes/apricot/background";

  // C++20 designated initializers must follow the order in which BoardLook declares its fields, so
  // a new entry goes in at its declared place. The first palette colour repeats the accent,
  // 0x9630FF; the turquoise variant has no such match.
  static constexpr BoardLook LOOK{
      .name = "Apricot",
      .top = rgb(0xFFE8CF),
      .bottom = rgb(0xF1B58C),
      .empty = rgb(0xFFF1DE),
      .frame = rgb(0xFFD7B2),
      .edge = rgb(0xCC927D),
      .ink = rgb(0x48204F),
      .muted = rgb(0x8B596C),
      .accent = rgb(0x9630FF),
      .depth = rgb(0x4F187C),
      .light = true,
      .palette = {rgb(0x9630FF), rgb(0xF4546D), rgb(0xFF9B29), rgb(0x16B6AF), rgb(0xDD3DAD)}};

  // Variant 1, the turquoise edition.
  static constexpr BoardLookPatch ALTERNATE{
      .name = "Apricot · Türkis",
      .top = rgb(0xECFCF6),
      .bottom = rgb(0xBDE9E5),
      .empty = rgb(0xDCF4EB),
      .frame = rgb(0xD2F5ED),
      .edge = rgb(0x86C9C6),
      .ink = rgb(0x194C55),
      .muted = rgb(0x477D80),
      .accent = rgb(0x009FAE),
      .depth = rgb(0x176873),
      .light = true,
      .palette = Palette{rgb(0x06B9B4), rgb(0x269ECC), rgb(0xEE9F81), rgb(0xA27BD9), rgb(0x61BC8A)},
      .aqua = true};
};

}  // namespace themes

#pragma once

#include "themes/shared/board_look.hpp"

namespace themes {

struct PlushTheme {
  static constexpr int ID = 3;

  // Pink, violet, orange and mint: one fabric picture per palette slot.
  static constexpr BoardLook LOOK{
      .name = "Plüsch",
      .top = rgb(0xA4B9F8),
      .bottom = rgb(0xF4A8D9),
      .empty = rgb(0xFBEAF3),
      .frame = rgb(0xE49BC0),
      .edge = rgb(0xC878A2),
      .ink = rgb(0x682549),
      .muted = rgb(0x944267),
      .accent = rgb(0xD8378C),
      .depth = rgb(0xA83E7D),
      .light = true,
      .palette = {rgb(0xE73A89), rgb(0x9364E2), rgb(0xEF8D32), rgb(0x45BC9F)},
      .plush = true};
};

}  // namespace themes

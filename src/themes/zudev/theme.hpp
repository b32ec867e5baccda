#pragma once
// The clay look. The catalog keeps it at id 11, but the look switch never shows it.

#include <array>

#include "themes/shared/board_look.hpp"

namespace themes {

// One clay edition: backdrop and ground, board, and the piece colours of the shown look.
struct ClayVariant {
  Color background{};
  Color board{};
  Palette palette{};
  constexpr bool operator==(const ClayVariant&) const = default;
};

struct ClayTheme {
  static constexpr int ID = 11;
  static constexpr Color SURFACE = rgb(0xFAF6ED);

  static constexpr BoardLook LOOK{.name = "Zudev",
                                  .top = rgb(0xD1EADF),
                                  .bottom = rgb(0xAACFC0),
                                  .empty = rgb(0xBBD8D1),
                                  .frame = rgb(0xC1DDD6),
                                  .edge = rgb(0x7FA9A1),
                                  .ink = rgb(0x294C48),
                                  .muted = rgb(0x577C75),
                                  .accent = rgb(0x389D8E),
                                  .depth = rgb(0x658E84),
                                  .light = true,
                                  .palette = {rgb(0x227D67), rgb(0xD66525)},
                                  .clay = true};

  static constexpr BoardLookPatch COLOURS{
      .edge = rgb(0xA8CFC0), .muted = rgb(0x537A71), .ui_roughness = 0.62f};

  static constexpr std::array<ClayVariant, 1> VARIANTS{
      {{SURFACE, SURFACE, Palette{rgb(0x2456AA), rgb(0xC94568), rgb(0x4C8526)}}}};
};

}  // namespace themes

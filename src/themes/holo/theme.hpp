#pragma once

#include <array>
#include <string_view>

#include "themes/shared/board_look.hpp"

namespace themes {

// The Holo light point: x and y a screen point in 0..1, z its strength in 0..1.
struct HoloHand {
  float x = 0.5f;
  float y = 0.5f;
  float z = 0.0f;
  constexpr bool operator==(const HoloHand&) const = default;
};

struct HoloTheme {
  static constexpr int ID = 6;
  static constexpr std::string_view BACKGROUND = "themes/holo/background";

  static constexpr BoardLook LOOK{
      .name = "Holo",
      .top = rgb(0xF1F0FC),
      .bottom = rgb(0xD6E8EF),
      .empty = rgb(0xCED8E5),
      .frame = rgb(0xECF0FB),
      .edge = rgb(0xA6A0C9),
      .ink = rgb(0x34294C),
      .muted = rgb(0x6A5C80),
      .accent = rgb(0xA64FC6),
      .depth = rgb(0x675885),
      .light = true,
      .palette = {rgb(0xF581DF), rgb(0x58E9D3), rgb(0x8F9BFF), rgb(0xFFBD70), rgb(0xFF759D)},
      .lux = 2};

  // Shown as is: the display form takes these, not vivid versions of them.
  static constexpr BoardLookPatch COLOURS{
      .accent = rgb(0xBC20FF),
      .palette =
          Palette{rgb(0xFF35DC), rgb(0x00EDC6), rgb(0x7952FF), rgb(0xFFAB18), rgb(0xFF387E)}};

  // Particle colours of the combo atmosphere in this look.
  static constexpr std::array<Color, 4> ATMOSPHERE_PALETTE{rgb(0x6B9AC6), rgb(0x8D78C4),
                                                           rgb(0xBF77AE), rgb(0x6AABB5)};

  // The atmosphere motif: a 96 by 96 canvas, one circle of radius 45 at (48, 48) filled with a
  // white radial gradient fading out toward the rim.
  static constexpr std::string_view ATMOSPHERE_MASK =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\" "
      "viewBox=\"0 0 96 96\"><defs><radialGradient id=\"m\" cx=\"48\" cy=\"48\" r=\"45\" "
      "gradientUnits=\"userSpaceOnUse\">"
      "<stop offset=\"0\" stop-color=\"#fff\" stop-opacity=\"1\"/>"
      "<stop offset=\"0.24\" stop-color=\"#fff\" stop-opacity=\"0.88\"/>"
      "<stop offset=\"0.55\" stop-color=\"#fff\" stop-opacity=\"0.46\"/>"
      "<stop offset=\"0.8\" stop-color=\"#fff\" stop-opacity=\"0.13\"/>"
      "<stop offset=\"1\" stop-color=\"#fff\" stop-opacity=\"0\"/>"
      "</radialGradient></defs><circle cx=\"48\" cy=\"48\" r=\"45\" fill=\"url(#m)\"/></svg>";

  // Eases the light point after the held piece (`point` in screen fractions); a time step of 0
  // or less leaves it where it is.
  static HoloHand advance_hand(HoloHand hand, float delta, bool active, engine::Vector2 point);
};

}  // namespace themes

/*
 * Holds the water look as compile-time constants: a complete BoardLook, a patch of colours laid
 * over it, and the ids and squash that go with them.
 */
#pragma once

#include "themes/shared/board_look.hpp"

namespace themes {

struct WaterTheme {
  static constexpr int ID = 8;
  static constexpr int MATERIAL_KIND = 4;  // the record's `lux`
  static constexpr int SOUND_ID = 9;       // the water voice
  // Wider and flatter by nearly equal shares: 1.12 × 0.88 is about 0.99, so the area hardly
  // changes.
  static constexpr engine::Vector2 PLACEMENT_SQUASH{1.12f, 0.88f};

  // Designated initialisers must keep the order in which BoardLook declares its fields. Colours
  // that the patch below does not name, such as `ink` and `muted`, stay as given here.
  static constexpr BoardLook LOOK{
      .name = "Wasser",
      .top = rgb(0x061D2D),
      .bottom = rgb(0x020914),
      .empty = rgb(0x12475C),
      .frame = rgb(0x0B2937),
      .edge = rgb(0x58A9B8),
      .ink = rgb(0xE9FCFF),
      .muted = rgb(0x9DCDDD),
      .accent = rgb(0x58DBEB),
      .depth = rgb(0x126587),
      .light = false,
      .palette = {rgb(0x3ECDED), rgb(0x5DE0CD), rgb(0x649DEB), rgb(0x85DCEE), rgb(0x9AACF7)},
      .lux = MATERIAL_KIND,
      .water = true};

  // Laid over the display form, so these are the colours shown.
  static constexpr BoardLookPatch COLOURS{
      .top = rgb(0x095B8A),
      .bottom = rgb(0x052C55),
      .empty = rgb(0x0E7095),
      .frame = rgb(0x0C537E),
      .edge = rgb(0x87F4FF),
      .accent = rgb(0x00E4FF),
      .depth = rgb(0x082B62),
      .palette =
          Palette{rgb(0x00D4FF), rgb(0x00EDC8), rgb(0x367CFF), rgb(0x33EEFF), rgb(0x9562FF)}};
};

}  // namespace themes

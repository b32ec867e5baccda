#pragma once
// The clay scene's world frame: x to the right of the screen, y up out of the board, z toward
// the bottom of the screen. Cells are 1.04 apart along x and Z_STEP apart along z, centred on
// the origin, so that through the tilted camera a row pitch looks as long as a column pitch.

#include <cmath>

#include "engine/core/math.hpp"
#include "engine/core/math3d.hpp"

namespace themes {

struct ClayFrame {
  // Tilt of the camera's view axis from the vertical, radians.
  static constexpr float TILT = 0.2343f;
  // 1.04 / cos(TILT): the row pitch along z.
  static constexpr float Z_STEP = 1.0692140355f;
  static constexpr float CELL = 1.04f;
  // Logical layout units per world unit: the 2D board's 74-unit pitch is one cell.
  static constexpr float PPU = 74.0f / 1.04f;
  // Logical units by which the offscreen picture reaches past the layout on every side.
  static constexpr float BLEED = 64.0f;
  static constexpr int MAX_CRUMBS = 512;
  static constexpr float CLEAR_LIFE = 0.55f;
  // Heights of the well floors, of the walls and rim, and of the ground beside the board.
  static constexpr float WELL_FLOOR = 0.015f;
  static constexpr float RIM = 0.17f;
  static constexpr float GROUND = -0.20f;
  static constexpr int FORM_COUNT = 9;

  // Centre of a board cell on the well floor.
  static engine::Vector3 cell_centre(int column, int row) {
    return {-3.64f + CELL * static_cast<float>(column), WELL_FLOOR,
            (-3.5f + static_cast<float>(row)) * Z_STEP};
  }
};

}  // namespace themes

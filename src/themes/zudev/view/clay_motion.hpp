#pragma once
// How the clay view moves a tile's 3D form: the press wobble of a freshly placed tile, the
// heights of a held, a landing and a returning piece, and when a shrunk or faded tile shows no
// form at all. Heights are world y of a form's underside.

namespace themes {

inline constexpr float CLAY_FLOOR_LEVEL = -0.20f;  // tray pieces at rest, on the floor
inline constexpr float CLAY_WELL_LEVEL = 0.015f;   // placed tiles, at the bottom of a well
inline constexpr float CLAY_LIFT = 0.68f;          // extra height of a fully picked-up piece
inline constexpr double CLAY_PRESS_SECONDS = 0.4;
inline constexpr double CLAY_SNAP_SECONDS = 0.045;    // a valid drop settles in its well
inline constexpr double CLAY_RETURN_SECONDS = 0.18;   // a refused drop sinks back to the floor
inline constexpr float CLAY_MIN_SCALE = 0.015f;
inline constexpr float CLAY_MIN_OPACITY = 0.03f;

struct ClayHeights {
  float base = CLAY_FLOOR_LEVEL;
  float lift = 0.0f;
  float underside() const { return base + lift; }
};

// The press of a tile `age` seconds after it was pressed: a damped wobble, 0 from 0.4 s on
// (and before the press).
float clay_press_wobble(double age);
// A held piece picked up by `pickup` (0 to 1): from the floor to the well plus the lift.
ClayHeights clay_held_heights(double pickup);
// A piece let go `since` seconds ago at pickup `pickup`: a valid drop settles into the well,
// a refused one sinks back to the floor.
ClayHeights clay_release_heights(double since, bool valid, double pickup);
// Whether a tile of mean scale `scale` and opacity `opacity` shows its form.
bool clay_tile_shows(float scale, float opacity);

}  // namespace themes

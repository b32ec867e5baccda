#pragma once
// The Chrome look's mirror rules: how high a piece floats above the polished floor, where its
// mirror image falls, how large the offscreen mirror is for a screen, which board cells are the
// corners with their own paint, and how the hand light follows the held piece. Pure.

#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace themes {

// Heights in layout units above the mirror: a piece lying on the board floats 9 above it, at
// most 90.
inline constexpr float CHROME_REST_HEIGHT = 9.0f;
inline constexpr float CHROME_MAX_HEIGHT = 90.0f;
inline constexpr int CHROME_MIRROR_WIDTH = 360;
inline constexpr int CHROME_MAX_QUADS = 52;
inline constexpr float CHROME_TRACK_LIFE = 0.22f;  // seconds a track fades after its tile goes
inline constexpr float CHROME_REFLECTION_STRENGTH = 0.60f;

// The height of a point over the mirror: 9 over the board, rising 0.4 per layout unit outside
// it. `center` and `field` in the same pixels; `layout_scale` pixels per layout unit.
float chrome_height_at(engine::Vector2 center, engine::Rect2 field, float layout_scale);

// A piece's height: its pinned height when it has one; a held piece rises to at least 72 over
// its pickup.
float chrome_piece_height(std::optional<float> pinned, engine::Vector2 center, engine::Rect2 field,
                          float layout_scale, bool held, double pickup_progress);

// Where a point of a piece floating at `height` shows in the mirror (screen coordinates): pulled
// toward the piece's centre and dropped by 1.65 times its height in layout units.
engine::Vector2 chrome_projection(engine::Vector2 point, engine::Vector2 center, float height,
                                  float layout_scale, float viewport_height);

// The mirror's size in pixels for a viewport: 360 wide, 180 to 800 tall by the aspect; none
// while the viewport has no area.
std::optional<engine::Vector2i> chrome_mirror_size(engine::Vector2i viewport);

// The parts of the mirror the board's floor may find anything in, in the mirror's 0 to 1 units
// (those of the screen): a box round each group of overlapping mirrored tiles that comes near
// `board`, every tile grown by what a filtered read reaches past its pixels (`texel`: one mirror
// pixel in those units). Everything else of the mirror is clear. No tile near the board: none.
struct ChromeMirrorTile {
  engine::Vector2 center, size;  // a mirrored tile's height is negative
};
std::vector<engine::Rect2> chrome_reflection_bounds(const std::vector<ChromeMirrorTile>& tiles,
                                                    engine::Rect2 board, engine::Vector2 texel);

// Board cells 0, 7, 56 and 63 are the corners 0 to 3; every other cell, and a tray tile
// (no board index), is none.
std::optional<int> chrome_corner(std::optional<int> board_index);

// The smoothed hand light (x, y in screen coordinates, z its strength): toward the held piece
// while one is held and motion allowed, otherwise only the strength falls, 3.5 per second.
struct ChromeHand {
  float x = 0.5f, y = 0.5f, z = 0.0f;
  bool operator==(const ChromeHand&) const = default;
};
ChromeHand advance_chrome_hand(ChromeHand hand, double delta, std::optional<engine::Vector2> held);

}  // namespace themes

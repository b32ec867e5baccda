#pragma once
// The play screen's header (pure): the settings gear at its right, the record group (crown and
// best score) at its left, the large score above the board, and the touch unit that sizes touch
// targets from the screen's pixel density rather than its size.

#include <string_view>

#include "engine/core/math.hpp"

namespace shell {

inline constexpr float PLAY_GEAR_SIZE = 78.0f;
inline constexpr float PLAY_RECORD_ICON_WIDTH = 40.0f;
inline constexpr float PLAY_RECORD_ICON_GAP = 12.0f;
inline constexpr float PLAY_RECORD_GROUP_WIDTH = 226.0f;
inline constexpr float PLAY_RECORD_ROW_HEIGHT = 49.0f;
inline constexpr float PLAY_SCORE_ABOVE_BOARD = 157.0f;
inline constexpr int RETRO_LOOK_ID = 15;
// The best score's text: the group minus the crown and the gap.
inline constexpr float PLAY_RECORD_TEXT_WIDTH =
    PLAY_RECORD_GROUP_WIDTH - PLAY_RECORD_ICON_WIDTH - PLAY_RECORD_ICON_GAP;
inline constexpr int PLAY_BEST_FONT_MAX = 36;
inline constexpr int PLAY_BEST_FONT_MAX_RETRO = 32;

float play_header_margin(int look_id);
// 0.085 of the logical height, at least 85 and at most 173 above the board.
float play_header_center(float logical_height, float board_top);

struct PlayHeader {
  engine::Rect2 gear;
  engine::Vector2 record_group;  // the group's corner; it is 226 by 49
  float score_top = 0;           // the score label spans the layout's width
};
PlayHeader play_header(engine::Vector2 logical_size, float board_top, int look_id);

// A square icon button's glyph: 0.52 of its side, centred; its text 0.48 of the side.
inline constexpr float ICON_BUTTON_GLYPH = 0.52f;
inline constexpr float ICON_BUTTON_FONT = 0.48f;

// Screen pixels per density-independent pixel: dots per inch / 160 on phones (1 to 4), else 1.
float screen_density(std::string_view os_name, double dots_per_inch);
// 48 density-independent pixels in logical units, 88 to 168.
float touch_units(float density, float screen_scale, float layout_scale);

}  // namespace shell

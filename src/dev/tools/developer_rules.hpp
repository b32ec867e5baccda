#pragma once
// The developer tools' rules without any drawing: the order of the look selectors, the number
// boxes' ranges, the line-clear test's board, the quick bar and menu layout and the theme
// picker's frame.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_mask.hpp"
#include "engine/core/math.hpp"

namespace dev::tools {

// --- the look selectors ---

// Natural order, ignoring case: runs of digits compare by their value ("Look 9" before
// "Look 10"), letters by their lower-case form; a label that is a prefix of another comes first.
// Negative, zero or positive as `a` sorts before, with or after `b`.
int natural_compare_ci(std::string_view a, std::string_view b);

struct LookItem {
  std::string label;
  int id = -1;  // the look id: -1 the default look, else the catalog index
};

// Both look selectors' items: the default look "Graphit" and every catalog look but clay, each
// label passed through `translate`, sorted by label in natural case-insensitive order.
std::vector<LookItem> developer_look_items(
    const std::function<std::string(std::string_view)>& translate);

// --- the number boxes ---

inline constexpr int COMBO_BOX_MAX = 300;
inline constexpr int MOVES_BOX_MAX = 10000;
inline constexpr int COMBO_BUMP = 5;

// A value a box shows: the nearest bound when out of its range.
int shown_in_box(long long value, int max_value);
// The combo level "+5 Combo" asks for.
int bumped_combo(int combo_level);
// A box's value as a whole number (the boxes may hand over fractions).
int whole_value(double value);

// --- the line-clear test ---

// Eleven scattered cells and the whole of row 4: the clear takes row 4 only.
inline constexpr board::BoardMask LINE_TEST_SCATTER =
    (1ull << 0) | (1ull << 1) | (1ull << 9) | (1ull << 13) | (1ull << 21) | (1ull << 22) |
    (1ull << 41) | (1ull << 42) | (1ull << 46) | (1ull << 47) | (1ull << 57);
inline constexpr board::BoardMask LINE_TEST_ROW = 0xFFull << 32;
inline constexpr board::BoardMask LINE_TEST_PATTERN = LINE_TEST_SCATTER | LINE_TEST_ROW;
inline constexpr int LINE_TEST_CONTACT_CELL = 35;  // row 4, column 3

// --- layout, in logical units ---

inline constexpr float QUICK_BAR_HEIGHT = 88.0f;
inline constexpr float HEADER_HEIGHT = 86.0f;
inline constexpr float HEADER_WIDTH = 614.0f;
inline constexpr float PANEL_WIDTH = 644.0f;

struct MenuLayout {
  float scale = 1.0f;          // of the header and the scroll area
  engine::Vector2 header;      // top-left of the header
  engine::Vector2 scroll;      // top-left of the scroll area
  engine::Vector2 scroll_size; // before scaling
  engine::Rect2 quick_bar;     // not scaled
};

// The menu and the quick bar over a play layout `width` by `height` (the width is 664).
MenuLayout menu_layout(float width, float height);

// The picker's frame, centred on a screen of `screen` units: at most 620 by 920, at least 16
// units from the sides and 24 from the top and bottom.
engine::Vector2 picker_frame_size(engine::Vector2 screen);

}  // namespace dev::tools

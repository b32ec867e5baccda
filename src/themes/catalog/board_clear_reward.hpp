#pragma once
// The board-clear reward's rules: which clear earns it, the board-wide pattern each look plays
// for it, and how long the pencil and Lumen looks let their own clear run before the look
// changes. Pure.

#include "themes/shared/board_look.hpp"

namespace themes {

enum class BoardClearPattern { Tiles, Scan, Graphite, Ripples, Prism };

// The eraser transition of the pencil look (the Lumen sweep times its own, per clear).
inline constexpr double PENCIL_BOARD_CLEAR_TRANSITION = 0.29;

// A clear (`line_count` above 0) that left no cell occupied, from the fifth placement of the
// round on, or at any placement while the developer forces the reward.
bool qualifies_board_clear(int line_count, bool board_empty, int move_number, bool forced);

// First match: Retro and Glitch scan, Bleistift graphite, water looks and Lumen ripples, the
// glass and mineral looks prism, every other look tiles.
BoardClearPattern board_clear_pattern(int look_id, const BoardLook& look);

}  // namespace themes

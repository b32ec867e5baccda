#pragma once
// The authored opening sets: for a round that starts on a starter board, the first four deals
// can come from this table, matched under the eight symmetries of the square. Each entry is
// keyed by the starter board's id; its first set starts on that board, each later set on the
// board the previous one left. The table is generated and proved by tools/opening-scripts.

#include <array>
#include <span>
#include <string_view>

#include "board/starter_boards.hpp"

namespace director {

inline constexpr int OPENING_SETS = 4;  // sets offered per round
inline constexpr int OPENING_SCRIPT_SET_COUNT = 10;

struct ScriptedSet {
  std::string_view before;  // signed decimal text of the board mask
  std::string_view after;
  std::array<board::RouteStep, 3> steps;
};

struct OpeningScript {
  std::string_view key;  // the starter board's id as decimal text
  int breaks = 0;
  int clears = 0;  // steps, over all ten sets, after which the board is empty
  int lines = 0;   // lines cleared over all ten sets
  std::array<ScriptedSet, OPENING_SCRIPT_SET_COUNT> sets;
};

extern const std::array<OpeningScript, 11> OPENING_SCRIPTS;

// The entry of a starter id, or null.
const OpeningScript* opening_script(int starter_id);

}  // namespace director

#pragma once
// Scripted trios for screenshots that need a board the dealer would not give (long combos, a
// piece of a given size): one trio a line, its three pieces separated by "|", each piece its
// cells as "x,y" pairs separated by spaces; "#" starts a comment. The trios are dealt in order
// and start over after the last.
//
//   # a bar of eight, a single, a bar of five
//   0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 | 0,0 | 0,0 1,0 2,0 3,0 4,0

#include <optional>
#include <string>
#include <vector>

#include "board/shape.hpp"
#include "game/game.hpp"

namespace tool {

struct TrioScript {
  std::vector<std::vector<board::Shape>> trios;
  std::vector<std::string> errors;  // "line N: what is wrong"
};

TrioScript parse_trio_script(const std::string& text);
std::optional<TrioScript> load_trio_script(const std::string& path);
game::TrioSource trio_source(std::vector<std::vector<board::Shape>> trios);

}  // namespace tool

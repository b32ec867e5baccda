// Which board clear earns the reward, and the pattern each look plays for it.

#include "themes/catalog/board_clear_reward.hpp"

#include <gtest/gtest.h>

#include "themes/catalog/theme_catalog.hpp"

namespace themes {
namespace {

// A clear qualifies when at least one line went, the board is empty, and the move is the fifth or
// later. Forcing waives the move number alone: move 1 passes when forced, but not with tiles left
// on the board.
TEST(BoardClearReward, OnlyAClearThatEmptiesTheBoardFromTheFifthPlacementQualifies) {
  struct Case {
    int lines;
    bool empty;
    int move;
    bool forced;
    bool rewarded;
  };
  for (const Case& c : {Case{1, true, 4, false, false}, Case{1, true, 5, false, true},
                        Case{3, true, 40, false, true}, Case{2, false, 9, false, false},
                        Case{0, true, 9, false, false}, Case{1, true, 1, true, true},
                        Case{1, false, 1, true, false}}) {
    EXPECT_EQ(qualifies_board_clear(c.lines, c.empty, c.move, c.forced), c.rewarded)
        << c.lines << " lines, empty " << c.empty << ", move " << c.move << ", forced "
        << c.forced;
  }
}

// Pins the pattern of each id from -1 to 15, so a change to a look that alters its pattern shows
// up here.
TEST(BoardClearReward, EveryLookHasItsPattern) {
  using P = BoardClearPattern;
  struct Case {
    int id;
    P pattern;
  };
  for (const Case& c : {Case{-1, P::Tiles}, Case{0, P::Tiles}, Case{1, P::Tiles},
                        Case{2, P::Tiles}, Case{3, P::Tiles}, Case{4, P::Prism},
                        Case{5, P::Prism}, Case{6, P::Prism}, Case{7, P::Scan},
                        Case{8, P::Ripples}, Case{9, P::Ripples}, Case{10, P::Tiles},
                        Case{11, P::Tiles}, Case{12, P::Tiles}, Case{13, P::Prism},
                        Case{14, P::Graphite}, Case{15, P::Scan}}) {
    // Id -1 stands for no catalogue entry and takes the default look; cast to size_t it would
    // index far outside BOARD_LOOKS.
    const BoardLook& look = c.id < 0 ? DEFAULT_BOARD_LOOK : BOARD_LOOKS[std::size_t(c.id)];
    EXPECT_EQ(board_clear_pattern(c.id, look), c.pattern) << "look " << c.id;
  }
}

}  // namespace
}  // namespace themes

// Whole rounds: clears of a row and a column together, combo and score, game over, the result
// at the latest 2200 ms later, best score and runs across a restart, start boards.

#include <gtest/gtest.h>

#include <set>

#include "board/starter_boards.hpp"
#include "game_harness.hpp"
#include "shell/front_end_shell.hpp"

namespace game::testing {
namespace {

const board::Shape kH4 = board::shape_from_picture("####");
const board::Shape kH3 = board::shape_from_picture("###");
const board::Shape kV4 = board::shape_from_picture("#/#/#/#");
const board::Shape kV3 = board::shape_from_picture("#/#/#");
const board::Shape kSingle = board::shape_from_picture("#");
const board::Shape kSquare3 = board::shape_from_picture("###/###/###");

TEST(GameRound, RowAndColumnClearTogetherAndScoreAsOneMove) {
  TempFolder folder;
  GameHarness h(folder.path(), {720, 1280},
                scripted_trios({{kH4, kH3, kV4}, {kV3, kSingle, kSingle}}));
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  Game& g = h.game();
  h.drag_piece(0, {1, 0});  // row 0, columns 1 to 4
  h.drag_piece(1, {5, 0});  // row 0, columns 5 to 7
  h.drag_piece(2, {0, 1});  // column 0, rows 1 to 4
  ASSERT_EQ(g.tray_shapes().size(), 3u);
  h.drag_piece(0, {0, 5});  // column 0, rows 5 to 7
  EXPECT_EQ(g.score(), 14);
  EXPECT_EQ(g.combo_level(), 0);
  h.drag_piece(1, {0, 0});  // completes row 0 and column 0 at once: 15 cells, 2 lines
  EXPECT_EQ(g.board_mask(), 0u);
  EXPECT_EQ(g.combo_level(), 1);
  EXPECT_EQ(g.moves_without_clear(), 0);
  // 1 placed cell + (15 x 10 + 55) x 1, plus the 450 for emptying the board.
  EXPECT_EQ(g.score(), 14 + 1 + 205 + 450);
  EXPECT_EQ(g.high_score(), g.score());
  // The display counts in the points once their flights have landed, up to the score.
  EXPECT_LT(g.displayed_score(), g.score());
  EXPECT_TRUE(h.frames_until([&] { return g.displayed_score() == g.score(); }, 600));
}

TEST(GameRound, GameOverShowsTheResultWithinTheDeadlineAndKeepsTheBest) {
  TempFolder folder;
  {
    GameHarness h(folder.path(), {720, 1280},
                  scripted_trios({{kSquare3, kSquare3, kSquare3}, {kSquare3, kSquare3, kSquare3}}));
    ASSERT_TRUE(h.start_round());
    h.frames(30);
    Game& g = h.game();
    h.drag_piece(0, {0, 0});
    h.drag_piece(1, {3, 0});
    h.drag_piece(2, {0, 3});
    ASSERT_FALSE(g.is_game_over());
    h.drag_piece(0, {3, 3});  // nothing of the trio fits any more
    ASSERT_TRUE(g.is_game_over());
    EXPECT_EQ(g.shell_mode(), "result");
    EXPECT_EQ(g.score(), 36);
    const int frames_to_result = 2200 / 16;
    EXPECT_TRUE(h.frames_until([&] { return g.is_result_shown(); }, frames_to_result));
    EXPECT_EQ(g.high_score(), 36);
    ASSERT_EQ(g.score_records().size(), 1u);
    EXPECT_EQ(g.score_records()[0].score, 36);

    // Enter plays again; a second request in the same frame starts no second round.
    const int epoch = g.offer_epoch();
    h.key(engine::Key::Enter);
    h.frames(1);
    g._restart_game();
    EXPECT_TRUE(h.frames_until([&] { return g.shell_mode() == "play"; }, 30));
    EXPECT_EQ(g.offer_epoch(), epoch + 1);
    EXPECT_EQ(g.score(), 0);
    EXPECT_FALSE(g.is_result_shown());
  }
  // The best score and the run survive a restart of the app.
  GameHarness again(folder.path());
  EXPECT_EQ(again.game().high_score(), 36);
  ASSERT_EQ(again.game().records().score_records.size(), 1u);
  EXPECT_EQ(again.game().records().score_records[0].score, 36);
}

TEST(GameRound, RefillWithoutATrioEndsTheRound) {
  TempFolder folder;
  int deals = 0;
  TrioSource source = [&deals](board::BoardMask) {
    return deals++ == 0 ? std::vector<board::Shape>{kSingle, kSingle, kSingle}
                        : std::vector<board::Shape>{};
  };
  GameHarness h(folder.path(), {720, 1280}, source);
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  for (int i = 0; i < 3; ++i) h.drag_piece(i, {i, 0});
  EXPECT_EQ(deals, 2);
  EXPECT_TRUE(h.game().is_game_over());
  EXPECT_EQ(h.game().shell_mode(), "result");
  EXPECT_EQ(h.game().score(), 3);
}

TEST(GameRound, EmptyTrioAtRoundStartReturnsHome) {
  TempFolder folder;
  GameHarness h(folder.path(), {720, 1280}, scripted_trios({}));
  h.game()._request_start();
  h.frames(5);
  EXPECT_EQ(h.game().shell_mode(), "home");
  EXPECT_FALSE(h.game().is_shell_busy());
  ASSERT_NE(h.game().shell(), nullptr);
  EXPECT_EQ(h.game().shell()->route(), "home");
}

TEST(GameRound, LaterRoundsStartFromTheEasyStarterBoards) {
  // The first round since launch is empty; every later one starts on an easy board or empty, and
  // never on the same start as the round before while the bag holds another.
  TempFolder folder;
  GameHarness h(folder.path());
  const std::set<int> easy = {-1, 4, 7, 8, 9};
  int previous = -2;
  for (int round = 0; round < 6; ++round) {
    if (round > 0) {
      h.game()._show_home();
      h.frames(1);
    }
    ASSERT_TRUE(h.start_round());
    const int start = h.game().starter_index();
    if (round == 0) {
      EXPECT_EQ(start, -1);
    }
    if (round == 1) {
      EXPECT_NE(start, -1);  // the second round after launch never starts empty
    }
    EXPECT_TRUE(easy.count(start)) << start;
    if (start >= 0) {
      EXPECT_EQ(h.game().board_mask(), board::starter_mask(start));
    }
    if (round > 0) {
      EXPECT_TRUE(start != previous || start == -1);
    }
    previous = start;
  }
}

}  // namespace
}  // namespace game::testing

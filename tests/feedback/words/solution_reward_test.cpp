// The solution reward: a hard trio placed as its proof earns "Clever!" once the move's own clear
// presentation has ended, and anything that moves the round on meanwhile drops the word.
#include <gtest/gtest.h>

#include "words_fixture.hpp"

namespace feedback::words::testing {
namespace {

// The tests deal a plan, replay the steps of its proof as drops and flush, which starts the wait
// once the whole proof has been followed. Running the clock past the wait then shows "Clever!",
// unless the view's state has moved on or the round was reset. The order matters: each drop is
// noted first, then the view's serial advances, then the flush reads the result.
const board::Shape kDot{{0, 0}};
const board::Shape kBar{{0, 0}, {1, 0}};

// Three pieces with one forced (a hard trio) and their proof on an empty board.
board::SolutionPlan hard_plan(int forced = 1) {
  // Shapes and origins pair up by index: a dot at column 0, the bar over columns 1 and 2, and a
  // dot at column 3. They fill four cells of row 0 without overlapping, so following the proof
  // completes no line.
  board::SolutionPlan plan;
  plan.shapes = {kDot, kBar, kDot};
  plan.solution = {{0, 0}, {1, 0}, {3, 0}};
  plan.forced = forced;
  return plan;
}

class SolutionFixture : public WordsFixture {
 public:
  // The tests pass a temporary plan that ends with the calling statement, so what later steps need
  // has to be taken from it during this call.
  void deal(const board::SolutionPlan& plan) {
    const std::vector<board::Shape> shapes = plan.shapes;
    words->trio_dealt({shapes, false, false, &plan});
  }
  // The drops of the proof's steps, each scored as a move without a clear; `wrong_first` moves
  // the first piece one cell along.
  void follow_proof(bool wrong_first = false) {
    const std::vector<board::SolutionStep> steps = words->solution().solution_steps();
    // A failed ASSERT leaves only this helper, not the test that called it, and it requires the
    // void return type.
    ASSERT_EQ(steps.size(), 3u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      board::Cell origin{steps[i].origin.x, steps[i].origin.y};
      // Column 6 lies outside the columns 0 to 3 that the proof uses. The boards before and after
      // are still passed as the proof has them, so the origin alone breaks the match.
      if (wrong_first && i == 0) origin.x = 6;
      words->note_solution_drop(steps[i].shape, origin, steps[i].before, steps[i].after);
      // Advanced before the flush, because a serial that changes once the wait has begun counts as
      // another placement and drops the word.
      ++view.serial;
      ++view.moves;
      words->flush_solution_feedback();
    }
  }
};

TEST(SolutionReward, OnlyAHardTrioPlacedAsItsProofWaitsForItsWord) {
  {
    SolutionFixture f;
    f.deal(hard_plan(0));
    EXPECT_TRUE(f.words->solution().solution_steps().empty());
    EXPECT_FALSE(f.words->solution_wait_left());
  }
  {
    SolutionFixture f;
    f.deal(hard_plan());
    f.follow_proof(true);
    EXPECT_FALSE(f.words->solution_wait_left());
  }
  {
    // Equal shapes are interchangeable: the steps compare offsets, not tray slots.
    SolutionFixture f;
    f.deal(hard_plan());
    f.follow_proof();
    ASSERT_TRUE(f.words->solution_wait_left());
    EXPECT_NEAR(*f.words->solution_wait_left(), 0.90, 1e-9);
  }
}

// Without a clear the wait is 0.90 s. An effect with 1.30 s left makes it 1.30 and not 2.20, so
// the longer time counts and the two are not added.
TEST(SolutionReward, TheWaitCoversTheMovesOwnPresentation) {
  struct Case {
    const char* name;
    int look;
    int lines;
    double effect_left;
    bool board_clear;
    double wait;
  };
  const Case cases[] = {
      {"no clear", 1, 0, 0.0, false, 0.90},
      {"a look effect still showing", 1, 1, 1.30, false, 1.30},
      {"five lines", 1, 5, 0.0, false, 1.48},
      {"apricot two-line lettering", 2, 2, 0.0, false, 2.18},
      {"board clear", 1, 2, 0.0, true, 1.10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolutionFixture f;
    f.view.set_look(c.look);
    f.deal(hard_plan());
    const std::vector<board::SolutionStep> steps = f.words->solution().solution_steps();
    for (std::size_t i = 0; i < 2; ++i) {
      f.words->note_solution_drop(steps[i].shape, {steps[i].origin.x, steps[i].origin.y},
                                  steps[i].before, steps[i].after);
    }
    f.words->note_solution_drop(steps[2].shape, {steps[2].origin.x, steps[2].origin.y},
                                steps[2].before, steps[2].after);
    ++f.view.serial;
    if (c.lines > 0) {
      f.clear(0, 1, c.lines);
      // Set after the clear, so that nothing the clear does can overwrite the time the flush
      // reads.
      f.effects->remaining = c.effect_left;
    }
    // A board clear is recognised by `reward_move` matching the current move count, so it is
    // copied only after the clear above.
    if (c.board_clear) f.view.reward_move = f.view.moves;
    f.words->flush_solution_feedback();
    ASSERT_TRUE(f.words->solution_wait_left());
    EXPECT_NEAR(*f.words->solution_wait_left(), c.wait, 1e-9);
  }
}

TEST(SolutionReward, CleverShowsWithItsComboAfterTheWaitAndABoardClearKeepsThePopup) {
  SolutionFixture f;
  f.view.set_look(-1);
  f.view.combo = 3;
  f.deal(hard_plan());
  f.follow_proof();
  // Just past the 0.90 s wait, so the popup has only now appeared.
  f.run(0.95);
  ASSERT_TRUE(f.words->popup_visible());
  EXPECT_EQ(f.words->faces()[7]->get_text(), "Clever!");
  EXPECT_EQ(f.words->subtitle()->get_text(), "Combo ×3");
  EXPECT_TRUE(f.words->subtitle()->is_visible());
  EXPECT_EQ(f.words->feedback_priority(), PRIORITY_SOLUTION);
  // At combo 0 the word has no subtitle.
  SolutionFixture g;
  g.view.set_look(-1);
  g.view.combo = 0;
  g.deal(hard_plan());
  g.follow_proof();
  g.run(0.95);
  ASSERT_TRUE(g.words->popup_visible());
  EXPECT_FALSE(g.words->subtitle()->is_visible());
}

TEST(SolutionReward, WhateverMovesTheRoundOnDuringTheWaitDropsTheWord) {
  struct Case {
    const char* name;
    void (*meanwhile)(SolutionFixture&);
  };
  const Case cases[] = {
      {"another placement", [](SolutionFixture& f) { ++f.view.serial; }},
      {"a new round", [](SolutionFixture& f) { ++f.view.round; }},
      {"the round ended", [](SolutionFixture& f) { f.view.over = true; }},
      {"the home page", [](SolutionFixture& f) { f.view.mode = "home"; }},
      {"the in-game settings", [](SolutionFixture& f) { f.view.settings_open = true; }},
      {"a round reset", [](SolutionFixture& f) { f.words->round_reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolutionFixture f;
    f.view.set_look(-1);
    f.deal(hard_plan());
    f.follow_proof();
    // 0.5 s is still inside the 0.90 s wait, and the 0.6 s after the change bring the total to 1.1
    // s. A word that had not been dropped would be on screen by then, as it is at 0.95 s in the
    // test above.
    f.run(0.5);
    c.meanwhile(f);
    f.run(0.6);
    EXPECT_FALSE(f.words->popup_visible());
  }
}

}  // namespace
}  // namespace feedback::words::testing

// Opening scripts: every authored set proves on its board under the eight symmetries, a board
// matched under a symmetry gets the set mapped by it, and a scripted deal is published.

#include <gtest/gtest.h>

#include "board/starter_boards.hpp"
#include "dealers/director/director.hpp"
#include "dealers/director/opening_scripts.hpp"
#include "director_test_source.hpp"

namespace {

using namespace director;
using board::RouteStep;
using director_test::TestDirectorSource;

// Translates a board id into its index in STARTER_BOARDS, since starter_mask and the source's
// starter field take the index. An id that no starter board carries gives -1.
int starter_position(int id) {
  for (std::size_t i = 0; i < board::STARTER_BOARDS.size(); ++i) {
    if (board::STARTER_BOARDS[i].id == id) return int(i);
  }
  return -1;
}

// One step with id 1 or 2 is enough. The mirrored-board test uses this to predict which sets the
// director declines to offer.
bool holds_three_cell_bar(const ScriptedSet& set) {
  for (const RouteStep& step : set.steps) {
    if (step.id == 1 || step.id == 2) return true;
  }
  return false;
}

TEST(DirectorOpenings, EverySetProvesOnItsBoardUnderEverySymmetry) {
  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  board::BoardSim sim;
  for (const OpeningScript& script : OPENING_SCRIPTS) {
    SCOPED_TRACE(std::string(script.key));
    // The script key is the starter board's id written as text, so it is parsed before the lookup.
    const int position = starter_position(std::stoi(std::string(script.key)));
    if (position >= 0) {
      // The first set must begin on exactly the board the player is given. Scripts whose key
      // matches no starter board skip this comparison but still go through the replay below.
      EXPECT_EQ(*board::mask_from_text(script.sets[0].before), board::starter_mask(position));
    }
    int clears = 0;
    int lines = 0;
    for (std::size_t k = 0; k < script.sets.size(); ++k) {
      const ScriptedSet& set = script.sets[k];
      // Sets chain: each one starts from the text of the board the previous one left, so a script
      // can be played from end to end.
      if (k > 0) {
        EXPECT_EQ(set.before, script.sets[k - 1].after) << k;
      }
      const board::BoardMask before = *board::mask_from_text(set.before);
      const board::BoardMask after = *board::mask_from_text(set.after);
      // Four rotations, each plain and mirrored, make the eight symmetries. Every pass restarts
      // from the set's own starting board.
      for (int rotation = 0; rotation < 4; ++rotation) {
        for (const bool mirror : {false, true}) {
          board::BoardMask mask = Director::_opening_transform_mask(before, rotation, mirror);
          for (const RouteStep& step : set.steps) {
            // The piece is transformed as absolute board cells, because a rotated or mirrored
            // piece changes both its form and its corner.
            board::Shape cells;
            for (const board::Cell& c : catalog.shape(step.id)) {
              cells.push_back(Director::_opening_transform_point({c.x + step.x, c.y + step.y},
                                                                 rotation, mirror));
            }
            // Finds the smallest x and y of the transformed cells, starting from 8, which lies
            // above any board coordinate 0 to 7. The shape is then normalised to its own corner,
            // so this pair is the origin that puts it back on the same cells.
            int ox = 8, oy = 8;
            for (const board::Cell& c : cells) ox = std::min(ox, c.x), oy = std::min(oy, c.y);
            const board::Shape shape = board::normalized_shape(cells);
            // Fatal on failure, since the steps after an illegal placement would be judged on a
            // meaningless board.
            ASSERT_TRUE(sim.sim_can_place(mask, shape, {ox, oy})) << k << " " << rotation;
            const board::SimPlacement result = sim.sim_place_and_clear(mask, shape, {ox, oy});
            // Totals are taken in the identity pass alone; adding them under every symmetry would
            // count each line eight times. A clear here means a placement that both completes a
            // line and leaves the board empty.
            if (rotation == 0 && !mirror) {
              lines += result.cleared_lines;
              clears += result.cleared_lines > 0 && result.board == 0 ? 1 : 0;
            }
            // The next step is played on the board after its lines are cleared, so the order of
            // steps within a set matters.
            mask = result.board;
          }
          EXPECT_EQ(mask, Director::_opening_transform_mask(after, rotation, mirror));
        }
      }
    }
    EXPECT_EQ(script.breaks, 0);
    // The script's stored totals have to agree with what the replay counted over all of its sets.
    EXPECT_EQ(script.clears, clears);
    EXPECT_EQ(script.lines, lines);
  }
}

TEST(DirectorOpenings, TheTellingSetsStandAsAuthored) {
  const ScriptedSet& rocket = opening_script(4)->sets[0];
  EXPECT_EQ(rocket.steps[0].id, 6);
  EXPECT_EQ(rocket.steps[1].id, 19);
  EXPECT_EQ(rocket.steps[2].id, 16);
  // Folds the origin into one number, x in the tens and y in the units: 26 is (2, 6), and 55
  // further down is (5, 5). With coordinates below 10 no two origins share a number.
  EXPECT_EQ(rocket.steps[1].x * 10 + rocket.steps[1].y, 26);
  const ScriptedSet& diagonal = opening_script(2)->sets[0];
  EXPECT_EQ(diagonal.steps[0].id, 0);
  EXPECT_EQ(diagonal.steps[1].id, 16);
  EXPECT_EQ(diagonal.steps[2].id, 0);
  EXPECT_EQ(diagonal.steps[2].x * 10 + diagonal.steps[2].y, 55);
  // Looking up an id without a script gives a null pointer, not an empty script.
  EXPECT_EQ(opening_script(3), nullptr);
  EXPECT_NE(opening_script(10), nullptr);
}

TEST(DirectorOpenings, AMirroredBoardGetsTheSetMirrored) {
  for (const OpeningScript& script : OPENING_SCRIPTS) {
    for (int k = 0; k < OPENING_SETS; ++k) {
      const ScriptedSet& set = script.sets[std::size_t(k)];
      const board::BoardMask mirrored =
          Director::_opening_transform_mask(*board::mask_from_text(set.before), 0, true);
      TestDirectorSource source;
      source.board = mirrored;
      Director director(source);
      // Puts the director in the middle of a script by hand: the script id as arming would set it,
      // and a deal count of k so that set k is the one offered.
      director.state().opening_script_id = std::stoi(std::string(script.key));
      director.state().opening_deal_count = k;
      const std::optional<DirectorPlan> plan = director._opening_script_offer(mirrored);
      // A set holding a reserved three-cell bar is refused by the plan rule.
      ASSERT_EQ(plan.has_value(), !holds_three_cell_bar(set)) << script.key << " " << k;
      if (!plan) continue;
      EXPECT_TRUE(director._verify_trio_solution(mirrored, *plan));
      // The published set number counts from one, while the deal count that selects the set counts
      // from zero.
      EXPECT_EQ(plan->authored_set, k + 1);
      EXPECT_EQ(plan->quality, 55.0);
      // A board that is its own mirror image matches the identity first.
      if (mirrored == *board::mask_from_text(set.before)) {
        for (std::size_t i = 0; i < 3; ++i) {
          EXPECT_EQ(plan->ids[i], set.steps[i].id);
          EXPECT_EQ(plan->solution[i], (board::Origin{set.steps[i].x, set.steps[i].y}));
        }
        continue;
      }
      const board::ShapeCatalog& catalog = board::default_shape_catalog();
      for (std::size_t i = 0; i < 3; ++i) {
        const board::Shape authored = catalog.shape(set.steps[i].id);
        // Shapes are compared by cells and not by id, because the mirror image of a piece may be a
        // different catalogue shape.
        EXPECT_EQ(plan->shapes[i], board::normalized_shape(board::mirrored(authored)));
        int width = 0;
        for (const board::Cell& c : authored) width = std::max(width, c.x + 1);
        // Mirroring turns column c into 7 - c, so the piece's right edge becomes its left one. A
        // piece of width 2 at x = 2 covers columns 2 and 3, which become 5 and 4, and its new
        // origin is 8 - 2 - 2 = 4. Rows stay as they are.
        EXPECT_EQ(plan->solution[i].x, 8 - set.steps[i].x - width);
        EXPECT_EQ(plan->solution[i].y, set.steps[i].y);
      }
    }
  }
}

TEST(DirectorOpenings, ArmingFollowsTheDealingMode) {
  TestDirectorSource piped;
  piped.mode = 1;
  piped.starter = starter_position(4);
  Director idle(piped);
  // A leftover count from an earlier round, to show that arming resets it to 0 even when no script
  // is armed.
  idle.state().opening_deal_count = 3;
  idle._begin_opening_script();
  EXPECT_EQ(idle.state().opening_script_id, -1);
  EXPECT_EQ(idle.state().opening_deal_count, 0);

  TestDirectorSource source(7);
  source.starter = starter_position(4);
  // The board has to match the starter index, because the offer is made by comparing the current
  // board with the set's starting board.
  source.board = board::starter_mask(source.starter);
  Director director(source);
  director._begin_opening_script();
  EXPECT_EQ(director.state().opening_script_id, 4);
  const std::vector<board::Shape> batch = director._legacy_generate_solvable_trio();
  ASSERT_EQ(batch.size(), 3u);
  // Dealing the scripted set also resets the source's starter to -1.
  EXPECT_EQ(source.starter, -1);
  const engine::Json report = to_json(*director.state().director_last_report);
  EXPECT_EQ(report["authored_opening"], true);
  EXPECT_EQ(report["authored_set"], 1);
  EXPECT_EQ(report["starter"], 4);
  const DirectorPlan& plan = *director.state().director_last_plan;
  // The unturned board matches as it is, so the plan holds the authored ids in their authored
  // order.
  EXPECT_EQ(plan.ids, (std::vector<int>{6, 19, 16}));
  for (std::size_t i = 0; i < 3; ++i) {
    // The plan keeps its shapes in solving order, while the batch is handed out in display order;
    // display_order[i] names the plan step shown in slot i.
    EXPECT_EQ(batch[i], plan.shapes[std::size_t(plan.display_order[i])]);
  }
  // The scripted deal moves the script on by one set and also counts as a deal of the current
  // phase.
  EXPECT_EQ(director.state().opening_deal_count, 1);
  EXPECT_EQ(director.state().director_phase_sets, 1);
}

}  // namespace

// The drop feedback in the running game node, over scripted drops: the impact cell and the lane
// onsets the contact writes and the cell delays the clear takes from them, the ring shock's
// rings and timings on the board's own tiles, the juice layer's caps, the cell centres, the
// game-over fill and its timing, the ghost pool over a long run, and animations cut short by a
// look switch, a return home and a new round.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "board/records.hpp"
#include "feedback/clear_animation.hpp"
#include "feedback/drop/drop_feedback_component.hpp"
#include "feedback/nodes/juice_layer.hpp"
#include "feedback/nodes/placement_feedback.hpp"
#include "game/tiles/board_tile.hpp"
#include "game/tiles/cell_color.hpp"
#include "game_harness.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace game::testing {
namespace {

using board::shape_from_picture;

feedback::DropFeedbackComponent& drop_feedback(Game& g) {
  return dynamic_cast<feedback::DropFeedbackComponent&>(g.components().drop_feedback.get());
}

// Records the round sounds the fill queues.
class RoundSounds final : public play::NullSound {
 public:
  void clear(const play::ClearSound& sound) override { clears.push_back(sound); }
  void queue_game_over() override { ++game_overs; }
  bool voice_ready() const override { return true; }

  int game_overs = 0;
  std::vector<play::ClearSound> clears;
};

class GameDropFeedback : public ::testing::Test {
 protected:
  // A round in Neon (no look factor on the shock) dealt from `trios`.
  GameHarness& open(std::vector<std::vector<board::Shape>> trios, bool reduced = false) {
    harness_.reset();  // one running game per user-data folder
    if (reduced) {
      board::Records records;
      records.setting_reduced_motion = true;
      board::RecordsFile(folder_.path() / std::string(board::RECORDS_FILE_NAME))
          .save_records(records, false);
    }
    harness_ = std::make_unique<GameHarness>(
        folder_.path(), engine::Vector2i{720, 1280}, scripted_trios(std::move(trios)),
        [this](Game& g) {
          auto sounds = std::make_unique<RoundSounds>();
          sounds_ = sounds.get();
          g.components().sound.install(std::move(sounds));
        });
    EXPECT_TRUE(harness_->start_round());
    harness_->game()._set_board_look(themes::NeonTheme::ID, false);
    harness_->frames(30);
    return *harness_;
  }
  void play(const std::vector<Move>& moves) {
    for (const Move& m : moves) harness_->drag_piece(m.slot, m.target);
  }
  // Drops the last piece by hand and stops at the frame its cells are committed, so what the
  // drop started can be watched from its first frame.
  void drop_and_watch(int slot, board::Cell target, const std::function<void(int)>& each_frame,
                      int frames) {
    GameHarness& h = *harness_;
    const engine::Vector2 press = h.slot_point(slot);
    const engine::Vector2 release = h.release_point(slot, press, target, Pointer::Mouse);
    h.mouse_button(press, true);
    h.frames(1);
    h.mouse_move(release);
    h.frames(1);
    h.mouse_button(release, false);
    const board::BoardMask before = h.game().board_mask();
    h.frames_until([&] { return h.game().board_mask() != before; }, 30);
    for (int i = 0; i < frames; ++i) {
      each_frame(i);
      h.frames(1);
    }
  }

  TempFolder folder_;
  std::unique_ptr<GameHarness> harness_;
  RoundSounds* sounds_ = nullptr;
};

TEST_F(GameDropFeedback, OnePlacedCellClearingItsRowDissolvesTheRowOutwardInPairs) {
  open({{shape_from_picture("###"), shape_from_picture("####"), shape_from_picture("#")}});
  play({{0, {0, 4}}, {1, {4, 4}}, {2, {3, 4}}});
  const board::ClearResult& clear = drop_feedback(harness_->game()).last_clear();
  ASSERT_EQ(clear.rows, std::vector<int>{4});
  EXPECT_EQ(clear.impact_cell, engine::Vector2(3, 4));
  EXPECT_EQ(clear.impact_lane_row_delays, (std::map<int, float>{{4, 0.0f}}));
  for (int column = 0; column < 8; ++column) {
    SCOPED_TRACE(column);
    EXPECT_NEAR(feedback::clear_cell_delay(clear, 4 * 8 + column, false),
                0.018 * std::abs(column - 3), 1e-6);
  }
  EXPECT_NEAR(feedback::clear_cell_delay(clear, 4 * 8 + 7, false), 0.072, 1e-6);
}

TEST_F(GameDropFeedback, LaneOnsetsCountRowsThenColumnsByTheirDistanceFromTheImpact) {
  struct Case {
    const char* name;
    std::vector<std::vector<board::Shape>> trios;
    std::vector<Move> setup;
    Move last;
    std::map<int, float> rows;
    std::map<int, float> columns;
    std::vector<std::pair<int, float>> cell_delays;  // cell index, its delay
  };
  const std::vector<Case> cases = {
      // A domino in column 3 completes rows 3 and 4 (equal distance: the lower index first)
      // and the column.
      {"two rows and a column",
       {{shape_from_picture("###/###"), shape_from_picture("####/####"),
         shape_from_picture("#/#/#")},
        {shape_from_picture("#/#/#"), shape_from_picture("#/#"), shape_from_picture("#")}},
       {{0, {0, 3}}, {1, {4, 3}}, {2, {3, 0}}, {0, {3, 5}}},
       {1, {3, 3}},
       {{3, 0.0f}, {4, 0.045f}},
       {{3, 0.09f}},
       // The impact is the domino's mean cell (3, 3.5); 0.018 s per cell from it along a lane.
       // Where row 4 crosses the column the earlier lane wins.
       {{3 * 8 + 7, 0.072f}, {4 * 8 + 0, 0.099f}, {7 * 8 + 3, 0.153f}, {4 * 8 + 3, 0.045f}}},
      // A flat domino completes row 7 and columns 3 and 4: the columns continue the count.
      {"one row and two columns",
       {{shape_from_picture("##/##/##/##/##/##/##"), shape_from_picture("###"),
         shape_from_picture("###")},
        {shape_from_picture("##"), shape_from_picture("#"), shape_from_picture("#")}},
       {{0, {3, 0}}, {1, {0, 7}}, {2, {5, 7}}},
       {0, {3, 7}},
       {{7, 0.0f}},
       {{3, 0.045f}, {4, 0.09f}},
       {}},
      // A 3 by 3 square completes rows 5 to 7 and columns 5 to 7: from the fourth line on
      // every lane starts at 0.135 s.
      {"six lines",
       {{shape_from_picture("#####/#####/#####"), shape_from_picture("###/###/###/###/###"),
         shape_from_picture("###/###/###")}},
       {{0, {0, 5}}, {1, {5, 0}}},
       {2, {5, 5}},
       {{5, 0.045f}, {6, 0.0f}, {7, 0.09f}},
       {{5, 0.135f}, {6, 0.135f}, {7, 0.135f}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.trios);
    play(c.setup);
    play({c.last});
    const board::ClearResult& clear = drop_feedback(harness_->game()).last_clear();
    EXPECT_EQ(clear.impact_lane_row_delays, c.rows);
    EXPECT_EQ(clear.impact_lane_column_delays, c.columns);
    for (const auto& [cell, delay] : c.cell_delays) {
      EXPECT_NEAR(feedback::clear_cell_delay(clear, cell, false), delay, 1e-6) << cell;
    }
    // Every cell of the clear waits at most 0.25 s, the far ends of late columns included.
    float longest = 0.0f;
    for (int cell : clear.indices) {
      longest = std::max(longest, feedback::clear_cell_delay(clear, cell, false));
    }
    EXPECT_LE(longest, feedback::CELL_DELAY_CAP);
    harness_.reset();
  }
}

TEST_F(GameDropFeedback, AFarCellOfALateLaneWaitsNoLongerThanTheCap) {
  // A bar along the top completes row 0 and columns 0 to 3: five lines, and the bottom cell of
  // column 0 (onset 0.135 s, seven cells from the impact) would wait 0.261 s.
  open({{shape_from_picture("####"), shape_from_picture("####/####/####/####/####/####/####"),
         shape_from_picture("####")}});
  play({{0, {4, 0}}, {1, {0, 1}}, {2, {0, 0}}});
  const board::ClearResult& clear = drop_feedback(harness_->game()).last_clear();
  EXPECT_EQ(clear.impact_lane_column_delays,
            (std::map<int, float>{{0, 0.135f}, {1, 0.045f}, {2, 0.09f}, {3, 0.135f}}));
  EXPECT_FLOAT_EQ(feedback::clear_cell_delay(clear, 7 * 8 + 0, false), 0.25f);
}

TEST_F(GameDropFeedback, UnderReducedMotionNoLaneWritesOnsetsAndNoCellWaits) {
  open({{shape_from_picture("###"), shape_from_picture("####"), shape_from_picture("#")}}, true);
  play({{0, {0, 4}}, {1, {4, 4}}, {2, {3, 4}}});
  feedback::DropFeedbackComponent& drop = drop_feedback(harness_->game());
  const board::ClearResult& clear = drop.last_clear();
  EXPECT_TRUE(clear.impact_lane_row_delays.empty());
  EXPECT_TRUE(clear.impact_lane_column_delays.empty());
  for (int cell : clear.indices) EXPECT_EQ(feedback::clear_cell_delay(clear, cell, true), 0.0f);
  // The ghosts still pop and go, all at once.
  EXPECT_TRUE(harness_->frames_until([&] { return drop.ghost_pool().in_use() == 0; }, 20));
}

TEST_F(GameDropFeedback, ARingShockRunsItsRingsToTheirEndsAndAOneLineClearMovesOnlyTheNearTiles) {
  // Row 7 and column 7 are one cell short; a single at (7, 7) clears both: two lines, so every
  // tile moves, ring by ring away from the corner.
  open({{shape_from_picture("#######"), shape_from_picture("#/#/#/#/#/#/#"),
         shape_from_picture("#")}});
  play({{0, {0, 7}}, {1, {7, 0}}});
  Game& g = harness_->game();
  const play::BoardNodes board = g.play_view().board_nodes();
  engine::Vector2 corner_offset;
  drop_and_watch(
      2, {7, 7}, [&](int frame) {
        if (frame == 2) corner_offset = board.cells[63]->get_position();
      },
      3);
  const auto& plan = drop_feedback(g).impact_plan();
  ASSERT_TRUE(plan.has_value());
  ASSERT_EQ(plan->shocks.size(), 64u);
  std::map<int, double> ring_end;
  for (const feedback::ShockTrack& track : plan->shocks) {
    ring_end[track.ring] = std::max(ring_end[track.ring], track.end());
  }
  const std::map<int, double> expected{{1, 0.26}, {2, 0.35}, {3, 0.52}, {4, 0.695}, {7, 0.971}};
  for (const auto& [ring, end] : expected) EXPECT_NEAR(ring_end[ring], end, 1e-9) << ring;
  // The single placed cell is its own epicentre: it is pushed one unit straight up.
  const auto single = std::find_if(plan->shocks.begin(), plan->shocks.end(),
                                   [](const feedback::ShockTrack& t) { return t.cell == 63; });
  ASSERT_NE(single, plan->shocks.end());
  EXPECT_EQ(single->direction, engine::Vector2(0, -1));
  EXPECT_FLOAT_EQ(single->push, 1.0f);
  EXPECT_LT(corner_offset.y, 0.0f);
  EXPECT_EQ(corner_offset.x, 0.0f);
  EXPECT_GE(corner_offset.y, -1.0f);
  // All at rest once the farthest ring has returned.
  harness_->frames(62);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(board.cells[std::size_t(i)]->get_position(), engine::Vector2());
  EXPECT_FALSE(drop_feedback(g).impact_plan().has_value());

  // One line (the L's corner stays, so the board is not emptied): only the placed cell and its
  // two nearest rings move.
  open({{shape_from_picture("#../###"), shape_from_picture("####"), shape_from_picture("#")}});
  play({{0, {0, 3}}, {1, {4, 4}}});
  const play::BoardNodes cells = harness_->game().play_view().board_nodes();
  std::set<int> moved;
  drop_and_watch(
      2, {3, 4},
      [&](int) {
        for (int i = 0; i < 64; ++i) {
          if (cells.cells[std::size_t(i)]->get_position() != engine::Vector2()) moved.insert(i);
        }
      },
      40);
  std::set<int> near;
  for (int row = 2; row <= 6; ++row) {
    for (int column = 1; column <= 5; ++column) near.insert(row * 8 + column);
  }
  EXPECT_EQ(moved, near);
}

TEST_F(GameDropFeedback, TheJuiceLayerKeepsItsCaps) {
  open({{shape_from_picture("#"), shape_from_picture("#"), shape_from_picture("#")}});
  feedback::JuiceLayer* juice = drop_feedback(harness_->game()).juice_layer();
  ASSERT_NE(juice, nullptr);
  ASSERT_EQ(harness_->game().components().drop_feedback.get().juice(), juice);
  juice->clear();
  const auto burst = [&](int count, bool celebration) {
    feedback::BurstRequest request;
    request.origin = {300, 500};
    request.tint = {1, 0.5f, 0.2f, 1};
    request.count = count;
    request.celebration = celebration;
    juice->burst(request);
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    std::size_t particles, rings, edges;
  };
  const std::vector<Step> steps = {
      {"200 alive", [&] { burst(200, false); }, 200, 0, 0},
      {"a burst of 30 spawns 20", [&] { burst(30, false); }, 220, 0, 0},
      {"a celebration of 34 makes room for all of itself", [&] { burst(34, true); }, 220, 0, 0},
      {"12 rings", [&] { for (int i = 0; i < 12; ++i) juice->ring({{0, 0}, {1, 1, 1, 1}, 40}); },
       220, 12, 0},
      {"the 13th ring is dropped", [&] { juice->ring({{0, 0}, {1, 1, 1, 1}, 40}); }, 220, 12, 0},
      {"32 edges", [&] {
         for (int i = 0; i < 32; ++i) juice->line_edge({{float(i), 0}, {1, 0}, nullptr, {1, 1, 1, 1}, 2});
       }, 220, 12, 32},
      {"the 33rd edge pushes out the oldest", [&] {
         juice->line_edge({{99, 0}, {1, 0}, nullptr, {1, 1, 1, 1}, 2});
       }, 220, 12, 32},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(juice->model().particles().size(), step.particles);
    EXPECT_EQ(juice->model().rings().size(), step.rings);
    EXPECT_EQ(juice->model().line_edges().size(), step.edges);
  }
  EXPECT_EQ(std::count_if(juice->model().particles().begin(), juice->model().particles().end(),
                          [](const feedback::JuiceParticle& q) { return q.celebration; }),
            34);
  EXPECT_EQ(juice->model().line_edges().front().p.x, 1.0f);
  EXPECT_EQ(juice->model().line_edges().back().p.x, 99.0f);
  // It updates while something lives and stops once everything has died.
  EXPECT_TRUE(juice->is_processing());
  harness_->frames(120);
  EXPECT_TRUE(juice->model().empty());
  EXPECT_FALSE(juice->is_processing());
}

TEST_F(GameDropFeedback, CellCentresAreTheBoardOriginPlusTheirCellOffset) {
  open({{shape_from_picture("#"), shape_from_picture("#"), shape_from_picture("#")}});
  Game& g = harness_->game();
  const engine::Vector2 origin = g.board_container()->get_position();
  EXPECT_EQ(g._cell_center(0), origin + engine::Vector2(36, 36));
  EXPECT_EQ(g._cell_center(63), origin + engine::Vector2(554, 554));
  EXPECT_EQ(g.play_view().cell_center(63), g._cell_center(63));
}

// Four 3 by 3 squares: the fourth leaves no room for the squares still in the tray.
const std::vector<std::vector<board::Shape>> kSquares = {
    {shape_from_picture("###/###/###"), shape_from_picture("###/###/###"),
     shape_from_picture("###/###/###")}};
const std::vector<Move> kFillTheCorner = {{0, {0, 0}}, {1, {3, 0}}, {2, {0, 3}}, {0, {3, 3}}};

TEST_F(GameDropFeedback, TheGameOverFillCoversEveryEmptyCellRowByRow) {
  open(kSquares);
  Game& g = harness_->game();
  play({kFillTheCorner.begin(), kFillTheCorner.end() - 1});
  // The frame of the game over, then every frame after it.
  const Move last = kFillTheCorner.back();
  const engine::Vector2 press = harness_->slot_point(last.slot);
  harness_->mouse_button(press, true);
  harness_->frames(1);
  harness_->mouse_move(harness_->release_point(last.slot, press, last.target, Pointer::Mouse));
  harness_->frames(1);
  harness_->mouse_button(harness_->release_point(last.slot, press, last.target, Pointer::Mouse),
                         false);
  ASSERT_TRUE(harness_->frames_until([&] { return g.is_game_over(); }, 30));
  feedback::DropFeedbackComponent& drop = drop_feedback(g);
  double started = -1;
  double grown = -1;
  int sounds_at_start = -1;
  for (int frame = 1; frame <= 100; ++frame) {
    harness_->frames(1);
    const double t = frame / 60.0;
    if (sounds_at_start < 0 && !drop.fill_tiles().empty()) sounds_at_start = sounds_->game_overs;
    for (const auto& weak : drop.fill_tiles()) {
      const BoardTile* tile = weak.get();
      if (tile == nullptr || tile->get_meta<int>("fill_index", -1) != 63) continue;
      if (started < 0 && tile->get_modulate().a > 0.0f) started = t;
      if (grown < 0 && tile->get_scale() == engine::Vector2(1, 1)) grown = t;
    }
  }
  // 64 - 36 cells were empty.
  EXPECT_EQ(drop.fill_tiles().size(), 28u);
  EXPECT_EQ(sounds_at_start, 1);
  // Cell 63 starts 0.364 s after the 0.90 s wait and is grown 0.15 s later (a frame's slack).
  EXPECT_NEAR(started, 0.90 + 0.364, 2.5 / 60.0);
  EXPECT_NEAR(grown, 0.90 + 0.514, 2.5 / 60.0);
  std::set<int> cells;
  for (const auto& weak : drop.fill_tiles()) {
    ASSERT_NE(weak.get(), nullptr);
    cells.insert(weak.get()->get_meta<int>("fill_index", -1));
    EXPECT_EQ(weak.get()->get_modulate(), engine::Color(1, 1, 1, 1));
  }
  EXPECT_EQ(cells.size(), 28u);
  EXPECT_EQ(*cells.begin(), 6);  // row 0, column 6: the first empty cell
  // The result follows, and going on to a new round gives the tiles back.
  ASSERT_TRUE(harness_->frames_until([&] { return g.is_result_shown(); }, 60));
  g._restart_game();
  ASSERT_TRUE(harness_->frames_until([&] { return g.shell_mode() == "play"; }, 120));
  EXPECT_TRUE(drop.fill_tiles().empty());
  EXPECT_EQ(drop.ghost_pool().in_use(), 0);
}

TEST_F(GameDropFeedback, GoingHomeInTheFillsFirstPauseLeavesNoTileAndNoGameOverSound) {
  open(kSquares);
  Game& g = harness_->game();
  play(kFillTheCorner);
  ASSERT_TRUE(g.is_game_over());
  harness_->frames(30);  // half a second into the 0.90 s wait
  g._show_home();
  harness_->frames(150);
  EXPECT_TRUE(drop_feedback(g).fill_tiles().empty());
  EXPECT_EQ(sounds_->game_overs, 0);
  EXPECT_FALSE(g.is_result_shown());
}

TEST_F(GameDropFeedback, TheGhostPoolGrowsNoFurtherThanTheMostGhostsAliveAtOnce) {
  // A full row every move: eight ghosts each time, the next drop while they still go.
  open({{shape_from_picture("########")}});
  feedback::DropFeedbackComponent& drop = drop_feedback(harness_->game());
  int peak = 0;
  for (int move = 0; move < 40; ++move) {
    const engine::Vector2 press = harness_->slot_point(0);
    const engine::Vector2 release = harness_->release_point(0, press, {0, move % 8}, Pointer::Mouse);
    harness_->mouse_button(press, true);
    harness_->frames(1);
    harness_->mouse_move(release);
    harness_->frames(1);
    harness_->mouse_button(release, false);
    for (int i = 0; i < 30; ++i) {
      harness_->frames(1);
      peak = std::max(peak, drop.ghost_pool().in_use());
      if (!harness_->game().is_placement_animating() && harness_->game().tray_piece(0) != nullptr)
        break;
    }
  }
  ASSERT_TRUE(harness_->frames_until([&] { return drop.ghost_pool().in_use() == 0; }, 60));
  EXPECT_GE(peak, 16);  // ghosts of successive clears overlapped
  EXPECT_EQ(drop.ghost_pool().made(), std::max(64, peak));
  EXPECT_EQ(drop.ghost_pool().pooled(), drop.ghost_pool().made());
}

TEST_F(GameDropFeedback, EndingTheStartIntroSetsEveryTileAtRestAndKeepsTexturedBoardsEmpty) {
  open({{shape_from_picture("#"), shape_from_picture("#"), shape_from_picture("#")}});
  Game& g = harness_->game();
  g._show_home();
  // The next round starts from start board 0, its tiles dropping in.
  Game::starter_bag().starter_bag = {0};
  ASSERT_TRUE(harness_->start_round());
  ASSERT_NE(g.board_mask(), 0u);
  for (const int look : {themes::PlushTheme::ID, themes::NeonTheme::ID}) {
    SCOPED_TRACE(look);
    g._set_board_look(look, false);
    const bool textured = has_textured_board(g.tile_look());
    g._show_ingame_settings();
    const auto cells = g.play_view().board_nodes().cells;
    for (int i = 0; i < 64; ++i) {
      const BoardTile* tile = cells[std::size_t(i)];
      EXPECT_EQ(tile->get_position(), engine::Vector2());
      EXPECT_EQ(tile->get_scale(), engine::Vector2(1, 1));
      const bool filled = ((g.board_mask() >> i) & 1u) != 0;
      EXPECT_FLOAT_EQ(tile->get_modulate().a, textured && !filled ? 0.0f : 1.0f) << i;
    }
    g._resume_from_settings();
    // Once more from a fresh intro, in the next look.
    g._show_home();
    Game::starter_bag().starter_bag = {0};
    ASSERT_TRUE(harness_->start_round());
  }
}

TEST_F(GameDropFeedback, ALookSwitchAReturnHomeAndANewRoundCutEveryAnimationShort) {
  // Mid-clear: lanes, ghosts, shock, settle and sparks all run when the round is left.
  open({{shape_from_picture("#######"), shape_from_picture("#/#/#/#/#/#/#"),
         shape_from_picture("#")}});
  Game& g = harness_->game();
  play({{0, {0, 7}}, {1, {7, 0}}});
  drop_and_watch(2, {7, 7}, [](int) {}, 3);
  feedback::DropFeedbackComponent& drop = drop_feedback(g);
  ASSERT_GT(drop.ghost_pool().in_use(), 0);
  g._set_board_look(themes::PorcelainTheme::ID, false);
  harness_->frames(2);
  g._show_home();
  harness_->frames(2);
  ASSERT_TRUE(harness_->start_round());
  // The new round starts clean: no ghost, no lane, no spark, no shock; once its start intro has
  // dropped its tiles in, every tile rests in its slot.
  EXPECT_EQ(drop.ghost_pool().in_use(), 0);
  EXPECT_TRUE(drop.juice_layer()->model().empty());
  EXPECT_TRUE(drop.placement_feedback()->model().empty());
  EXPECT_FALSE(drop.impact_plan().has_value());
  harness_->frames(90);
  for (const BoardTile* tile : g.play_view().board_nodes().cells) {
    EXPECT_EQ(tile->get_position(), engine::Vector2());
    EXPECT_EQ(tile->get_scale(), engine::Vector2(1, 1));
  }
  harness_->close();
}

}  // namespace
}  // namespace game::testing

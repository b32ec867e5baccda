// The landing side of a drop in the running game node: the Lumen look's own landing and what it
// publishes for the Lumen stage, the tray tiles' material marks passing to the board, the held
// piece's shadow following a look switch, the tile count that runs across game nodes and the
// combo popup's anchor.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "board/records.hpp"
#include "feedback/drag_shadow_model.hpp"
#include "feedback/nodes/drag_shadow.hpp"
#include "game/tiles/board_tile.hpp"
#include "game_harness.hpp"
#include "play/stage_layers.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace game::testing {
namespace {

const board::Shape kSingle = board::shape_from_picture("#");
const board::Shape kBar2 = board::shape_from_picture("##");
constexpr double kSteady = 0.016;

// What the stage sees when the light is handed over: the landing as the view shows it and the
// landed piece's pose (the piece is freed only at the end of that frame).
struct Handoff {
  std::vector<int> cells;
  play::LumenLanding landing;
  engine::Vector2 position;
  engine::Vector2 scale;
  float opacity = 0.0f;
  std::uint64_t frame = 0;
};

class HandoffStage final : public play::NullStageLayers {
 public:
  HandoffStage(const Game& game, std::vector<Handoff>& log) : game_(game), log_(log) {}
  const PieceControl* watched = nullptr;
  void begin_light_handoff(const std::vector<int>& cells) override {
    Handoff h{cells, game_.play_view().lumen_landing(), {}, {}, 0.0f, 0};
    if (watched != nullptr) {
      h.position = watched->get_position();
      h.scale = watched->get_scale();
      h.opacity = watched->opacity();
    }
    h.frame = game_.get_tree()->get_frame_count();
    log_.push_back(h);
  }

 private:
  const Game& game_;
  std::vector<Handoff>& log_;
};

class GameLanding : public ::testing::Test {
 protected:
  std::unique_ptr<GameHarness> open(std::vector<board::Shape> trio, bool reduced_motion = false,
                                    engine::Vector2i viewport = {720, 1280}) {
    if (reduced_motion) {
      board::Records records;
      records.setting_reduced_motion = true;
      board::RecordsFile(folder_.path() / std::string(board::RECORDS_FILE_NAME))
          .save_records(records, false);
    }
    auto harness = std::make_unique<GameHarness>(
        folder_.path(), viewport, scripted_trios({std::move(trio)}), [this](Game& g) {
          auto stage = std::make_unique<HandoffStage>(g, handoffs_);
          stage_ = stage.get();
          g.components().stage.install(std::move(stage));
        });
    EXPECT_TRUE(harness->start_round());
    harness->frames(30);  // tray entry done
    return harness;
  }

  // Picks up `slot`, holds it over `target` and lets go; the release is routed in the next frame.
  void hold_and_release(GameHarness& h, int slot, board::Cell target) {
    const engine::Vector2 press = h.slot_point(slot);
    const engine::Vector2 release = h.release_point(slot, press, target, Pointer::Mouse);
    h.mouse_button(press, true);
    h.frames(1);
    h.mouse_move(release);
    h.frames(1);
    stage_->watched = h.game().tray_piece(slot);
    h.mouse_button(release, false);
  }

  TempFolder folder_;
  HandoffStage* stage_ = nullptr;
  std::vector<Handoff> handoffs_;
};

TEST_F(GameLanding, ALumenLandingTakesTenSteadyFramesAndEndsAtRestOnTheTarget) {
  auto h = open({kSingle, kSingle, kSingle});
  Game& g = h->game();
  g._set_board_look(themes::LumenTheme::ID, false);
  const engine::Vector2 target_point =
      g.board_container()->get_position() + engine::Vector2{3, 4} * Game::STEP;
  hold_and_release(*h, 1, {3, 4});

  std::vector<double> progress;
  std::uint64_t first_step = 0;
  for (int i = 0; i < 40 && handoffs_.empty(); ++i) {
    h->tree().process_frame(kSteady);
    const play::LumenLanding landing = g.play_view().lumen_landing();
    if (!handoffs_.empty()) break;
    if (landing.progress > 0.0 && first_step == 0) first_step = h->tree().get_frame_count();
    if (first_step != 0) {
      EXPECT_EQ(landing.slot, 1);
      progress.push_back(landing.progress);
    }
  }
  ASSERT_EQ(handoffs_.size(), 1u);
  const Handoff& end = handoffs_.front();
  // Nine poses on the way, the tenth frame lands: 9 x 16 ms fall short of 155 ms.
  EXPECT_EQ(end.frame - first_step + 1, 10u);
  ASSERT_EQ(progress.size(), 9u);
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
  EXPECT_LT(progress.back(), 1.0);
  EXPECT_EQ(end.landing.slot, 1);
  EXPECT_DOUBLE_EQ(end.landing.progress, 1.0);
  EXPECT_EQ(end.position, target_point);
  EXPECT_EQ(end.scale, engine::Vector2(1, 1));
  EXPECT_FLOAT_EQ(end.opacity, 1.0f);
  EXPECT_EQ(end.cells, std::vector<int>{board::cell_index(3, 4)});
  // The drop is complete in the same frame: the view shows no landing any more.
  EXPECT_EQ(g.play_view().lumen_landing().slot, -1);
  EXPECT_EQ(g.play_view().lumen_landing().progress, 0.0);
  EXPECT_TRUE(g.model().occupied[std::size_t(board::cell_index(3, 4))]);
}

TEST_F(GameLanding, AHalfSecondFrameAdvancesALumenLandingByOnlyFortyTwoMilliseconds) {
  auto h = open({kSingle, kSingle, kSingle});
  Game& g = h->game();
  g._set_board_look(themes::LumenTheme::ID, false);
  hold_and_release(*h, 0, {2, 2});
  // The release frame, then steady frames until the landing has made its first step.
  double before = 0.0;
  for (int i = 0; i < 3 && before == 0.0; ++i) {
    h->tree().process_frame(kSteady);
    before = g.play_view().lumen_landing().progress;
  }
  ASSERT_GT(before, 0.0);
  const double age_before = kSteady;  // one steady step so far
  h->tree().process_frame(0.5);
  const double p = (age_before + 0.042) / 0.155;
  EXPECT_NEAR(g.play_view().lumen_landing().progress, p * p * (3 - 2 * p), 1e-9);
  EXPECT_TRUE(handoffs_.empty());
}

TEST_F(GameLanding, UnderReducedMotionALumenDropLandsTheOrdinaryWayAndHandsNoLightOver) {
  auto h = open({kSingle, kSingle, kSingle}, /*reduced_motion=*/true);
  Game& g = h->game();
  g._set_board_look(themes::LumenTheme::ID, false);
  hold_and_release(*h, 2, {5, 1});
  bool saw_slot = false;
  for (int i = 0; i < 20; ++i) {
    h->tree().process_frame(kSteady);
    const play::LumenLanding landing = g.play_view().lumen_landing();
    EXPECT_EQ(landing.progress, 0.0);
    saw_slot = saw_slot || landing.slot == 2;
  }
  EXPECT_TRUE(saw_slot);  // set at the release whatever the motion setting
  EXPECT_TRUE(g.model().occupied[std::size_t(board::cell_index(5, 1))]);
  EXPECT_TRUE(handoffs_.empty());
  EXPECT_EQ(g.play_view().lumen_landing().slot, -1);
}

TEST_F(GameLanding, EveryDropInEveryLookEndsWithNoLandingShown) {
  auto h = open({kSingle, kSingle, kSingle});
  Game& g = h->game();
  int spot = 0;
  for (int look = themes::GraphiteTheme::ID; look <= themes::RetroTheme::ID; ++look) {
    SCOPED_TRACE(look);
    g._set_board_look(look, false);
    h->frames(2);
    // At most four cells a row and five a column: no line ever fills.
    const board::Cell target{(spot % 4) * 2, spot / 4};
    ++spot;
    int slot = 0;
    while (slot < 3 && g.tray_piece(slot) == nullptr) ++slot;
    ASSERT_LT(slot, 3);
    h->drag_piece(slot, target);
    h->frames(20);  // the next trio, if this was the last piece
    EXPECT_TRUE(g.model().occupied[std::size_t(board::cell_index(target.x, target.y))]);
    EXPECT_EQ(g.play_view().lumen_landing().slot, -1);
    EXPECT_EQ(g.play_view().lumen_landing().progress, 0.0);
  }
  EXPECT_EQ(handoffs_.size(), 1u);  // the Lumen look's drop alone
}

TEST_F(GameLanding, LandedCellsTakeTheMarksOfTheTraySquaresAtTheirOffsets) {
  auto h = open({kBar2, kSingle, kSingle});
  Game& g = h->game();
  PieceControl* bar = g.tray_piece(0);
  ASSERT_NE(bar, nullptr);
  BoardTile* left = bar->tile_at({0, 0});
  BoardTile* right = bar->tile_at({1, 0});
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  left->material_variant = 7;
  left->relief_accent = true;
  left->clay_seed = 21;
  // The right square is not where its cell is: that cell keeps its own marks.
  right->set_position(right->get_position() + engine::Vector2{30, 0});
  right->material_variant = 6;
  right->clay_seed = 9;
  const std::span<BoardTile* const> cells = g.play_view().board_nodes().cells;
  BoardTile* left_cell = cells[std::size_t(board::cell_index(2, 6))];
  BoardTile* right_cell = cells[std::size_t(board::cell_index(3, 6))];
  left_cell->material_variant = 1;
  right_cell->material_variant = 2;
  right_cell->relief_accent = false;
  right_cell->clay_seed = 3;

  h->drag_piece(0, {2, 6});
  ASSERT_TRUE(g.model().occupied[std::size_t(board::cell_index(2, 6))]);
  EXPECT_EQ(left_cell->material_variant, 7);
  EXPECT_TRUE(left_cell->relief_accent);
  EXPECT_EQ(left_cell->clay_seed, 21);
  EXPECT_EQ(right_cell->material_variant, 2);
  EXPECT_FALSE(right_cell->relief_accent);
  EXPECT_EQ(right_cell->clay_seed, 3);
}

TEST_F(GameLanding, ALookSwitchWhileAPieceIsHeldGivesItTheNewLooksShadowAtOnce) {
  auto h = open({kBar2, kSingle, kSingle});
  Game& g = h->game();
  g._set_board_look(themes::NeonTheme::ID, false);
  h->mouse_button(h->slot_point(0), true);
  h->frames(1);
  ASSERT_EQ(g.active_piece(), 0);
  const feedback::DragShadowModel& shadow = g.drag_shadow()->model();
  EXPECT_FALSE(shadow.clay_cast().has_value());
  EXPECT_EQ(shadow.boxes().size(), 2u);

  // The toybox record: the soft shadow on the brown receiver.
  g._set_board_look(themes::GraphiteTheme::ID, false, true, 0);
  ASSERT_TRUE(g.board_look().toybox);
  ASSERT_TRUE(shadow.clay_cast().has_value());
  EXPECT_TRUE(shadow.clay_cast()->receiver.is_equal_approx(engine::Color::hex_rgb(0x78401F)));
  EXPECT_TRUE(shadow.clay_cast_visible());

  // Neither toybox nor clay: back to a box per cell.
  g._set_board_look(themes::ApricotTheme::ID, false);
  ASSERT_FALSE(g.board_look().toybox || g.board_look().clay);
  EXPECT_FALSE(shadow.clay_cast_visible());
  EXPECT_EQ(shadow.boxes().size(), 2u);
  h->mouse_button(h->slot_point(0), false);
  h->frames(10);
}

TEST_F(GameLanding, TwoGameNodesInOneProcessCountOnOneTileSerial) {
  std::int64_t after_first = 0;
  {
    GameHarness first(folder_.path());
    after_first = material_shape_serial();
  }
  EXPECT_GE(after_first, 64);
  TempFolder other;
  GameHarness second(other.path());
  // The second node's 64 board cells and more count on from the first's.
  EXPECT_GE(material_shape_serial(), after_first + 64);
}

TEST_F(GameLanding, TheComboPopupRestsAtTheBoardPlusItsOffsetAtBothScreenHeights) {
  for (const engine::Vector2i viewport :
       {engine::Vector2i{720, 1280}, engine::Vector2i{720, 1600}}) {
    SCOPED_TRACE(viewport.y);
    TempFolder folder;
    GameHarness h(folder.path(), viewport);
    const engine::Vector2 board = h.game().board_container()->get_position();
    EXPECT_EQ(h.game().play_view().combo_popup_origin(), board + engine::Vector2(15, 76));
  }
}

TEST_F(GameLanding, TheStreakLayerIsOneChildOfTheGameAboveTheClearGhosts) {
  GameHarness h(folder_.path());
  int streaks = 0;
  for (engine::Node* child : h.game().get_children()) {
    if (child->get_name() != "NeonStreaks") continue;
    ++streaks;
    EXPECT_EQ(static_cast<engine::CanvasItem*>(child)->get_z_index(), Game::Z_CLEAR_GHOST + 1);
  }
  EXPECT_EQ(streaks, 1);
}

}  // namespace
}  // namespace game::testing

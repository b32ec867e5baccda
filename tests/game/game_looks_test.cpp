// Board looks on the game node: the session look across launches, the draw at each round start
// and its history in the records file, the look change after a board clear, and what a switch
// recolours.

#include <gtest/gtest.h>

#include <filesystem>

#include "board/records.hpp"
#include "game/piece_control.hpp"
#include "game/tiles/board_tile.hpp"
#include "game_harness.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/stage/empty_cell_wells.hpp"

namespace game::testing {
namespace {

// A new process: the look state that outlives game nodes starts over.
void new_process() {
  Game::look_variants() = themes::LookVariantState{};
  Game::theme_session() = themes::ThemeSessionState{};
}

board::Records stored_records(const std::filesystem::path& folder) {
  return board::RecordsFile(folder / std::string(board::RECORDS_FILE_NAME)).load_records();
}

void write_neon_streak(const std::filesystem::path& folder, int streak) {
  board::RecordsFile file(folder / std::string(board::RECORDS_FILE_NAME));
  board::Records records;
  records.neon_theme_streak = streak;
  ASSERT_TRUE(file.save_theme_history(records));
}

TEST(GameLooks, EveryRoundStartDrawsALookAndWritesTheHistory) {
  new_process();
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  // A first launch shows Neon on the home page; the first round keeps it and counts it.
  EXPECT_EQ(g.board_look().name.substr(0, 4), "Neon");
  EXPECT_EQ(g.look_switcher().board_look_index, themes::NEON_THEME);
  EXPECT_TRUE(stored_records(folder.path()).recent_theme_choices.empty());
  ASSERT_TRUE(h.start_round());
  board::Records stored = stored_records(folder.path());
  EXPECT_EQ(stored.recent_theme_choices, std::vector<int>{themes::NEON_THEME});
  EXPECT_EQ(stored.neon_theme_streak, 1);

  // Every later round draws; the drawn look is shown, first in the history and saved at once.
  for (int round = 0; round < 4; ++round) {
    g._show_home();
    h.frames(1);
    ASSERT_TRUE(h.start_round());
    const int shown = g.look_switcher().board_look_index;
    EXPECT_NE(shown, themes::DEFAULT_LOOK_ID);
    EXPECT_NE(shown, themes::CLAY_THEME);
    EXPECT_EQ(g.board_look(), g.look_switcher().board_look);
    stored = stored_records(folder.path());
    ASSERT_FALSE(stored.recent_theme_choices.empty());
    EXPECT_EQ(stored.recent_theme_choices.front(), shown);
    EXPECT_EQ(stored.recent_theme_choices, Game::theme_session().history.recent_theme_choices);
    EXPECT_EQ(stored.neon_theme_streak, Game::theme_session().history.neon_theme_streak);
    // The node's own records carry the same history, so a full save keeps it.
    EXPECT_EQ(g.records().recent_theme_choices, stored.recent_theme_choices);
  }
}

TEST(GameLooks, TheNextLaunchWithTheSameRecordsShowsTheSameLook) {
  TempFolder folder;
  int first_look = -100;
  {
    new_process();
    GameHarness h(folder.path());
    first_look = h.game().look_switcher().board_look_index;
    ASSERT_TRUE(h.start_round());
  }
  {
    // Streak 1 after one Neon round: the next launch opens on Neon again.
    new_process();
    GameHarness h(folder.path());
    EXPECT_EQ(h.game().look_switcher().board_look_index, first_look);
    EXPECT_EQ(first_look, themes::NEON_THEME);
  }
  // After two Neon picks in a row a launch draws another look: the same one for the same
  // records and theme seed, and a later node of the same process keeps it.
  write_neon_streak(folder.path(), 2);
  int drawn = -100;
  {
    new_process();
    GameHarness h(folder.path());
    drawn = h.game().look_switcher().board_look_index;
    EXPECT_NE(drawn, themes::NEON_THEME);
  }
  {
    GameHarness same_process(folder.path());
    EXPECT_EQ(same_process.game().look_switcher().board_look_index, drawn);
  }
  new_process();
  GameHarness relaunch(folder.path());
  EXPECT_EQ(relaunch.game().look_switcher().board_look_index, drawn);
  EXPECT_EQ(relaunch.game().board_look(), relaunch.game().look_switcher().board_look);
}

TEST(GameLooks, ABoardClearChangesTheLookAtOnceFromTheFifthPlacement) {
  struct Case {
    std::vector<int> lengths;  // pieces laid along row 0; the last one empties the board
    bool rewarded;
  };
  for (const Case& c : {Case{{1, 1, 2, 3, 1}, true}, Case{{2, 2, 2, 2}, false}}) {
    new_process();
    TempFolder folder;
    std::vector<board::Shape> shapes;
    for (int length : c.lengths) shapes.push_back(row_of(length));
    while (shapes.size() < 6) shapes.push_back(row_of(1));
    GameHarness h(
        folder.path(), {720, 1280},
        scripted_trios({{shapes[0], shapes[1], shapes[2]}, {shapes[3], shapes[4], shapes[5]}}));
    Game& g = h.game();
    ASSERT_TRUE(h.start_round());
    h.frames(30);
    const std::vector<int> history_before = Game::theme_session().history.recent_theme_choices;
    int x = 0;
    for (std::size_t i = 0; i < c.lengths.size(); ++i) {
      h.drag_piece(int(i % 3), {x, 0});
      x += c.lengths[i];
      if (i + 1 < c.lengths.size()) {
        EXPECT_FALSE(g.look_switcher().look_blend_running());
      }
    }
    ASSERT_EQ(g.board_mask(), 0u);
    const std::vector<int>& history = Game::theme_session().history.recent_theme_choices;
    if (!c.rewarded) {
      EXPECT_FALSE(g.look_switcher().look_blend_running());
      EXPECT_EQ(history, history_before);
      continue;
    }
    // The switch ran in the placement itself: its blend is under way, and the drawn look is
    // recorded and saved.
    EXPECT_TRUE(g.look_switcher().look_blend_running());
    const int shown = g.look_switcher().board_look_index;
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front(), shown);
    EXPECT_EQ(Game::theme_session().session_look, shown);
    h.frames(1);
    EXPECT_EQ(stored_records(folder.path()).recent_theme_choices.front(), shown);
    // The blend ends on the new look's colours within its 0.44 s.
    h.frames(30);
    EXPECT_FALSE(g.look_switcher().look_blend_running());
    EXPECT_EQ(g.look_switcher().empty_color, g.board_look().empty);
  }
}

TEST(GameLooks, SwitchingRecoloursPlacedCellsAndTrayWithTheNewPalette) {
  new_process();
  TempFolder folder;
  GameHarness h(folder.path(), {720, 1280},
                scripted_trios({{row_of(3), row_of(2), row_of(1)}, {row_of(1), row_of(1)}}));
  Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  h.drag_piece(0, {0, 2});
  h.drag_piece(1, {4, 5});
  h.frames(30);  // landing flashes over

  // Porzellan, Retro (one colour), Apricot, the default toybox look.
  for (int look : {0, 15, 2, -1}) {
    g._set_board_look(look, false, false);
    const themes::Palette& palette = g.look_switcher().board_look.palette;
    EXPECT_EQ(g.board_look().palette, palette);
    const board::BoardModel& model = g.model();
    for (int i = 0; i < board::CELL_COUNT; ++i) {
      if (!model.occupied[std::size_t(i)]) continue;
      const engine::Color expected =
          themes::recolored_cell(model.placed_palette_slots[std::size_t(i)], palette);
      EXPECT_EQ(model.placed_colors[std::size_t(i)], expected) << "look " << look << " cell " << i;
    }
    // The tray piece left takes a colour of the new palette.
    PieceControl* piece = g.tray_piece(2);
    ASSERT_NE(piece, nullptr);
    EXPECT_GE(palette.find(piece->color()), 0) << "look " << look;
  }
}

TEST(GameLooks, LooksThatLeaveEmptyCellsToTheirLayersStillShowTheBoard) {
  new_process();
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  auto* stage = g.board_container()->get_node_as<themes::EmptyCellWells>("EmptyCellWells");
  ASSERT_NE(stage, nullptr);
  auto* floor = g.board_container()->get_node_as<engine::CanvasItem>("MaterialBoardUnderlay");
  ASSERT_NE(floor, nullptr);
  // In play: under the home page no board floor is drawn.
  ASSERT_TRUE(h.start_round());
  struct Case {
    int look;
    bool wells;
    const char* underlay;  // the glass or lux underlay that draws the cells instead, if any
    bool floor;            // the look's material floor under the board's tiles
  };
  // Plüsch, Retro, the glass, lux and material looks draw no empty tiles themselves.
  for (const Case& c :
       {Case{3, true, nullptr, false}, Case{15, true, nullptr, false},
        Case{4, false, "GlassBoardUnderlay", false}, Case{5, false, "MaterialBoardUnderlay", false},
        Case{7, false, "MaterialBoardUnderlay", false}, Case{12, false, nullptr, true},
        Case{0, false, nullptr, false}, Case{1, false, nullptr, false},
        Case{13, false, nullptr, true}}) {
    g._set_board_look(c.look, false, false);
    h.frames(1);
    EXPECT_EQ(stage->is_visible(), c.wells) << "look " << c.look;
    EXPECT_EQ(floor->is_visible(), c.floor) << "look " << c.look;
    bool behind = c.wells || c.floor;
    if (c.underlay != nullptr) {
      auto* underlay = g.get_node_as<engine::CanvasItem>(c.underlay);
      ASSERT_NE(underlay, nullptr) << c.underlay;
      EXPECT_TRUE(underlay->is_visible()) << "look " << c.look;
      behind = underlay->is_visible();
    }
    // Each empty cell is drawn exactly once: by its tile or by a layer behind it.
    BoardTile& tile = *g.board_container()->get_node_as<BoardTile>("Slot0/Square");
    const bool tile_shows = tile.get_modulate().a > 0.0f && tile.plate_style().bg_color.a > 0.0f;
    EXPECT_NE(tile_shows, behind) << "look " << c.look;
    if (c.wells) {
      for (const engine::Color& well : stage->well_colors()) {
        EXPECT_EQ(well, g.board_look().empty) << "look " << c.look;
      }
    }
  }
  // The toybox board art has pockets of its own: neither a well nor an empty tile covers them.
  g._set_board_look(-1, false, false);
  EXPECT_FALSE(stage->is_visible());
  BoardTile& tile = *g.board_container()->get_node_as<BoardTile>("Slot0/Square");
  EXPECT_FALSE(tile.get_modulate().a > 0.0f && tile.plate_style().bg_color.a > 0.0f);
}

}  // namespace
}  // namespace game::testing

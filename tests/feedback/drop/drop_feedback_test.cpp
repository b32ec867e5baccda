// The drop feedback component by look, read from recording seams and its own layers: the
// placement juice's steps (blooms, accents, sparks, rings, the board-clear burst, the settle and
// the clear sound), the contact's impact cell and marks, the Glitch, plush and ghost clears and
// the ghosts' pool, the tray entry, the fill of a full board and the round reset in the middle of it all.

#include <gtest/gtest.h>

#include <algorithm>

#include "board/score_rules.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/time/flow.hpp"
#include "fake_drop_play.hpp"
#include "feedback/clear_animation.hpp"
#include "feedback/drop/ghost_pictures.hpp"
#include "feedback/nodes/juice_layer.hpp"
#include "feedback/nodes/placement_feedback.hpp"
#include "game/tiles/board_tile.hpp"
#include "recording_juice_sink.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback::testing {
namespace {

using themes::ApricotTheme;
using themes::ClayTheme;
using themes::GlitchTheme;
using themes::NeonTheme;
using themes::PorcelainTheme;
using themes::ReliefTheme;
using themes::WaterTheme;

const engine::Color kPiece{0.9f, 0.4f, 0.3f, 1.0f};

// Row 0's cell 5 filled and cleared alone, its ghost set off.
void clear_cell_5(FakeDropPlay& p) {
  p.view.fill({5}, kPiece);
  board::ClearResult one;
  one.indices = {5};
  one.rows = {0};
  one.lines = 1;
  p.view.fill({5}, kPiece, false);
  p.drop->animate_line_clear(one);
}

std::vector<int> row(int r) {
  std::vector<int> cells;
  for (int c = 0; c < 8; ++c) cells.push_back(r * 8 + c);
  return cells;
}

int count_celebration(const JuiceFX& juice) {
  return int(std::count_if(juice.particles().begin(), juice.particles().end(),
                           [](const JuiceParticle& q) { return q.celebration; }));
}

// One drop through the seam as the game makes it: contact, line clear, the score step's
// counters, impact, juice. `cleared` rows are emptied in the model first.
struct Drop {
  std::vector<int> placed;
  std::vector<int> cleared_rows;
  int event_look = 0;
  int combo_after = 0;
};

void land(FakeDropPlay& p, const Drop& d) {
  p.view.fill(d.placed, kPiece);
  board::ClearResult result;
  for (int r : d.cleared_rows) {
    for (int cell : row(r)) {
      if (std::find(result.indices.begin(), result.indices.end(), cell) == result.indices.end())
        result.indices.push_back(cell);
    }
    result.rows.push_back(r);
  }
  result.lines = int(d.cleared_rows.size());
  p.view.fill(result.indices, kPiece, false);
  p.drop->contact(d.placed, result, kPiece);
  p.drop->animate_line_clear(result);
  p.view.combo = d.combo_after;
  p.view.last_lines = result.lines;
  p.drop->placement_impact(d.placed, result.indices, result.lines > 0);
  p.drop->placement_juice({d.placed, result.indices, result.lines, kPiece, d.event_look, false});
}

TEST(DropFeedbackJuice, APorzellanDropWithoutAClearBloomsSparksAndSettlesSilently) {
  FakeDropPlay p(PorcelainTheme::ID);
  land(p, {{27}, {}, PorcelainTheme::ID});
  ASSERT_EQ(p.stage->blooms.size(), 1u);
  EXPECT_EQ(p.stage->blooms[0].lines, 0);
  EXPECT_EQ(p.stage->blooms[0].point, p.view.cell_center(27));
  EXPECT_TRUE(p.juice().model().motifs().empty());       // Porzellan's kind 0 draws no motif
  EXPECT_EQ(p.juice().model().particles().size(), 14u);  // the placement sparks
  ASSERT_EQ(p.juice().model().rings().size(), 1u);       // and their ring
  EXPECT_FLOAT_EQ(p.juice().model().rings()[0].radius, 49.0f);
  EXPECT_TRUE(p.sound->clears.empty());
  // The settle squashes to Porzellan's (1.12, 0.88) in 0.045 s.
  p.frames(1, 0.045);
  EXPECT_NEAR(p.view.cells[27]->get_scale().x, 1.12f, 1e-3);
  EXPECT_NEAR(p.view.cells[27]->get_scale().y, 0.88f, 1e-3);
  p.frames(30);
  EXPECT_EQ(p.view.cells[27]->get_scale(), engine::Vector2(1, 1));
}

TEST(DropFeedbackJuice, TwoLinesRingInTheComboTintOneLineDoesNot) {
  for (const int lines : {1, 2}) {
    SCOPED_TRACE(lines);
    FakeDropPlay p(NeonTheme::ID);
    p.view.fill(row(0), kPiece);  // the board keeps cells: no board clear
    std::vector<int> rows{6, 7};
    rows.resize(std::size_t(lines));
    land(p, {{7 * 8 + 3}, rows, NeonTheme::ID, 8});
    const auto& rings = p.juice().model().rings();
    if (lines == 1) {
      EXPECT_TRUE(rings.empty());
    } else {
      ASSERT_EQ(rings.size(), 1u);
      EXPECT_FLOAT_EQ(rings[0].radius, 64.0f + 22.0f * 2);  // combo 8 is tier 2
      EXPECT_EQ(rings[0].color, feedback_tint(p.view.record, 8));
    }
    ASSERT_EQ(p.sound->clears.size(), 1u);
    EXPECT_EQ(p.sound->clears[0].lines, lines);
    EXPECT_FALSE(p.sound->clears[0].board_empty);
    EXPECT_EQ(count_celebration(p.juice().model()), 0);
  }
}

TEST(DropFeedbackJuice, ABoardClearRingsAndCelebratesInTheAccentOfTheLookItSwitchedTo) {
  FakeDropPlay p(PorcelainTheme::ID);
  // The reward has switched to Neon before the juice runs; the drop was made in Porzellan.
  p.view.fill(row(7), kPiece);
  p.view.show_look(NeonTheme::ID);
  land(p, {{7 * 8 + 3}, {7}, PorcelainTheme::ID, 1});
  const engine::Vector2 board_center = p.view.board_origin + engine::Vector2{295, 295};
  const auto& rings = p.juice().model().rings();
  ASSERT_EQ(rings.size(), 1u);  // no combo ring on a board clear
  EXPECT_FLOAT_EQ(rings[0].radius, 370.0f);
  EXPECT_EQ(rings[0].p, board_center);
  EXPECT_EQ(rings[0].color, p.view.record.accent);
  EXPECT_EQ(count_celebration(p.juice().model()), 34);
  EXPECT_EQ(p.stage->blooms.size(), 1u);  // the blooms follow the look of the drop
  ASSERT_EQ(p.sound->clears.size(), 1u);
  EXPECT_TRUE(p.sound->clears[0].board_empty);
  EXPECT_EQ(p.sound->clears[0].event_look_id, PorcelainTheme::ID);
}

TEST(DropFeedbackJuice, GlitchWasserReliefAndZudevTakeNoRingNorBurstAndGlitchFlashesInstead) {
  for (const int look : {GlitchTheme::ID, WaterTheme::ID, ReliefTheme::ID, ClayTheme::ID}) {
    SCOPED_TRACE(look);
    FakeDropPlay p(look);
    RecordingJuiceSink sent;
    p.juice().set_observer(&sent);
    p.view.fill(row(0), kPiece);
    land(p, {{7 * 8 + 3}, {6, 7}, look, 2});
    EXPECT_TRUE(p.juice().model().rings().empty());
    EXPECT_EQ(count_celebration(p.juice().model()), 0);
    EXPECT_TRUE(p.juice().model().motifs().empty());
    // Glitch flashes its neon impact; the water, relief and clay flags take no sparks either.
    EXPECT_EQ(p.stage->impacts.size(), look == GlitchTheme::ID ? 1u : 0u);
    EXPECT_EQ(p.stage->sprays.size(), look == ClayTheme::ID ? 1u : 0u);
    for (const BurstRequest& b : sent.bursts) {
      EXPECT_EQ(b.direction, engine::Vector2()) << "the ghosts' sparks only";
    }
    p.juice().set_observer(nullptr);
  }
}

TEST(DropFeedbackJuice, UnderReducedMotionTheSettleStillPlaysExceptInWasser) {
  struct Case {
    int look;
    bool settles;
    bool blooms;
  };
  for (const Case& c : {Case{PorcelainTheme::ID, true, false}, Case{ApricotTheme::ID, true, false},
                        Case{WaterTheme::ID, false, false}, Case{-1, false, false}}) {
    SCOPED_TRACE(c.look);
    FakeDropPlay p(c.look);
    p.view.reduced = true;
    land(p, {{27}, {}, c.look});
    EXPECT_EQ(p.drop->settling(27), c.settles);
    EXPECT_EQ(!p.stage->blooms.empty(), c.blooms);
  }
}

TEST(DropFeedbackJuice, TheDeveloperFullBoardClearCentresOnTheBoardAndSettlesNothing) {
  FakeDropPlay p(PorcelainTheme::ID);
  p.view.fill_all();
  board::ClearResult result =
      board::lines_cleared({0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7});
  p.view.fill(result.indices, kPiece, false);
  p.drop->animate_line_clear(result);  // without a contact: row onsets 0, columns 0.026
  EXPECT_NEAR(clear_cell_delay(result, 0, false), 0.0f, 1e-6);
  EXPECT_NEAR(clear_cell_delay(result, 9, false), 0.018f, 1e-6);  // its row, one cell out
  EXPECT_NEAR(clear_cell_delay(result, 2, false), 0.026f, 1e-6);  // its column goes first
  p.view.last_lines = 16;
  p.drop->placement_juice({{}, result.indices, 16, p.view.record.accent, PorcelainTheme::ID});
  const engine::Vector2 board_center = p.view.board_origin + engine::Vector2{295, 295};
  ASSERT_EQ(p.stage->blooms.size(), 1u);
  EXPECT_EQ(p.stage->blooms[0].point, board_center);
  for (int i = 0; i < 64; ++i) EXPECT_FALSE(p.drop->settling(i));
  EXPECT_EQ(count_celebration(p.juice().model()), 34);
  // Dense: one spark per ghost, every ghost taken from the pool.
  EXPECT_EQ(p.drop->ghost_pool().in_use(), 64);
  EXPECT_EQ(int(p.juice().model().particles().size()), 64 + 34);
}

TEST(DropFeedbackContact, WhoRecordsAnImpactCellAndWhatMarksALandingLeaves) {
  struct Case {
    int look;
    bool lines;
    bool impact_cell;
    std::size_t contacts;
  };
  const engine::Vector2 unset{-9, -9};
  for (const Case& c :
       {Case{-1, false, false, 1}, Case{-1, true, false, 0}, Case{15, false, false, 0},
        Case{15, true, false, 0}, Case{9, false, true, 0}, Case{9, true, true, 0},
        Case{0, false, false, 1}, Case{0, true, true, 0}}) {
    SCOPED_TRACE(::testing::Message() << "look " << c.look << (c.lines ? " clearing" : ""));
    FakeDropPlay p(c.look);
    board::ClearResult result;
    result.impact_cell = unset;
    if (c.lines) {
      result.indices = row(3);
      result.rows = {3};
      result.lines = 1;
    }
    p.drop->contact({3 * 8 + 5}, result, kPiece);
    EXPECT_EQ(result.impact_cell != unset, c.impact_cell);
    if (c.impact_cell) {
      EXPECT_EQ(result.impact_cell, engine::Vector2(5, 3));
    }
    EXPECT_EQ(p.drop->placement_feedback()->model().contacts().size(), c.contacts);
    // Retro's contact is a vibration: 8 ms without a line, 17 with one.
    if (c.look == 15) {
      EXPECT_EQ(p.haptics->pulses, std::vector<int>{c.lines ? 17 : 8});
    }
  }
}

TEST(DropFeedbackContact, PaperInksThinBracketsAndPlushLandsSoft) {
  FakeDropPlay pencil(themes::PaperTheme::ID);
  board::ClearResult none;
  pencil.drop->contact({1, 2}, none, kPiece);
  const auto& marks = pencil.drop->placement_feedback()->model().contacts();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_TRUE(marks[0].paper);
  EXPECT_EQ(marks[0].color, pencil.view.record.ink);

  FakeDropPlay plush(themes::PlushTheme::ID);
  plush.drop->contact({1}, none, kPiece);
  ASSERT_EQ(plush.drop->placement_feedback()->model().contacts().size(), 1u);
  EXPECT_TRUE(plush.drop->placement_feedback()->model().contacts()[0].soft);
  EXPECT_EQ(plush.drop->placement_feedback()->model().contacts()[0].color,
            kPiece.lerp({1, 1, 1, 1}, 0.36f));
}

TEST(DropFeedbackLineClear, AClearWithoutCellsChangesNothing) {
  FakeDropPlay p(NeonTheme::ID);
  p.drop->animate_line_clear({});
  EXPECT_EQ(p.drop->last_clear_origin(), DropFeedbackComponent::FIRST_CLEAR_ORIGIN);
  EXPECT_EQ(p.drop->ghost_pool().in_use(), 0);
  EXPECT_TRUE(p.juice().model().empty());
}

TEST(DropFeedbackLineClear, GlitchStreaksItsLinesAndCellsAndUnderReducedMotionOnlyItsLines) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    FakeDropPlay p(GlitchTheme::ID);
    p.view.reduced = reduced;
    land(p, {{3}, {0, 1}, GlitchTheme::ID, 1});
    std::size_t line_streaks = 0;
    std::size_t cell_streaks = 0;
    for (const RecordingStage::Streak& s : p.stage->streaks) {
      if (s.length == 606.0f) {
        ++line_streaks;
        EXPECT_EQ(s.slices, reduced ? 0 : 4);
      } else {
        EXPECT_FLOAT_EQ(s.length, 78.0f);
        ++cell_streaks;
      }
    }
    EXPECT_EQ(line_streaks, 2u);
    EXPECT_EQ(cell_streaks, reduced ? 0u : 16u);
    EXPECT_EQ(p.drop->ghost_pool().in_use(), 0);  // Glitch takes no ghosts
    EXPECT_EQ(p.drop->last_clear_origin(), engine::Vector2(37 + 295, 300 + 36 + 37));
  }
}

TEST(DropFeedbackLineClear, PlushStarsFlyOffBothEndsOfEveryLineUnlessMotionIsReduced) {
  for (const bool reduced : {false, true}) {
    FakeDropPlay p(themes::PlushTheme::ID);
    p.view.reduced = reduced;
    land(p, {{3}, {0, 1}, themes::PlushTheme::ID, 1});
    const auto& edges = p.juice().model().line_edges();
    ASSERT_EQ(edges.size(), reduced ? 0u : 4u);
    if (reduced) continue;
    EXPECT_EQ(edges[0].out, engine::Vector2(-1, 0));
    EXPECT_EQ(edges[0].p, p.view.board_origin + engine::Vector2(-8, 36));
    EXPECT_EQ(edges[1].out, engine::Vector2(1, 0));
    EXPECT_EQ(edges[1].p, p.view.board_origin + engine::Vector2(598, 36));
    EXPECT_NE(edges[0].art, nullptr);
    EXPECT_EQ(edges[0].lines, 2);
  }
}

// The Retro LCD answers a clear itself, with no ghosts: the overload's burst at the cleared
// cells' centre carries the combo level the clear reaches (one more inside the combo window, a
// fresh 1 after it), then the LCD animation starts.
TEST(DropFeedbackLineClear, ARetroClearFlashesTheOverloadWithTheComboItReachesAndLeavesNoGhosts) {
  struct Case {
    int combo, gap, reached;
  };
  for (const Case c : {Case{4, 0, 5}, Case{4, board::COMBO_WINDOW, 1}, Case{0, 0, 1}}) {
    SCOPED_TRACE(c.combo * 100 + c.gap);
    FakeDropPlay p(themes::RetroTheme::ID);
    p.view.combo = c.combo;
    p.view.gap = c.gap;
    land(p, {{3}, {0}, themes::RetroTheme::ID, c.reached});
    ASSERT_EQ(p.stage->retro_bursts.size(), 1u);
    const RecordingStage::RetroBurst& burst = p.stage->retro_bursts.front();
    EXPECT_EQ(burst.combo, c.reached);
    EXPECT_EQ(burst.lines, 1);
    EXPECT_EQ(burst.origin, p.view.cell_center(0) + engine::Vector2(3.5f * 74.0f, 0.0f));
    ASSERT_EQ(p.stage->retro_animations.size(), 1u);
    EXPECT_TRUE(p.stage->retro_animations.front().clearing);
    EXPECT_EQ(p.stage->retro_animations.front().result.indices.size(), 8u);
    EXPECT_EQ(p.drop->ghost_pool().in_use(), 0);
  }
}

// The Lumen stage's flash tiles clear the cells, timed from the clear sound: the dispatch only
// hands the clear over, so no pooled ghost (nor its sparks) doubles them.
TEST(DropFeedbackLineClear, ALumenClearGoesToItsFlashTilesAlone) {
  FakeDropPlay p(themes::LumenTheme::ID);
  land(p, {{3}, {0}, themes::LumenTheme::ID, 1});
  ASSERT_EQ(p.stage->lumen_clears.size(), 1u);
  EXPECT_EQ(p.stage->lumen_clears.front().indices.size(), 8u);
  EXPECT_EQ(p.drop->ghost_pool().in_use(), 0);
}

TEST(DropFeedbackLineClear, APlainGhostGoesAfter0205SecondsAndACeramicOneAfter036) {
  for (const auto& [look, life] :
       {std::pair{PorcelainTheme::ID, 0.205}, std::pair{themes::CeramicTheme::ID, 0.36}}) {
    SCOPED_TRACE(look);
    FakeDropPlay p(look);
    clear_cell_5(p);  // its delay: 0.018 x 5 from the impact cell (0, 0)
    const double gone = 0.09 + life;
    p.frames(int((gone - 0.02) / 0.005), 0.005);
    EXPECT_EQ(p.drop->ghost_pool().in_use(), 1);
    p.frames(8, 0.005);
    EXPECT_EQ(p.drop->ghost_pool().in_use(), 0);
    EXPECT_EQ(p.drop->ghost_pool().pooled(), 64);
  }
}

// The clear ghosts showing on the host, at their drawing order.
std::vector<game::BoardTile*> shown_ghosts(const FakeDropPlay& p) {
  std::vector<game::BoardTile*> ghosts;
  for (int i = 0; i < p.host->get_child_count(); ++i) {
    auto* tile = dynamic_cast<game::BoardTile*>(p.host->get_child(i));
    if (tile != nullptr && tile->get_name() == "ClearGhost" && tile->is_visible())
      ghosts.push_back(tile);
  }
  return ghosts;
}

// A ghost's block drawn as its picture: the block's parts hidden, the plate keeping only its glow.
bool shows_picture(game::BoardTile& ghost) {
  auto* picture = dynamic_cast<engine::CanvasItem*>(ghost.get_node_or_null("GhostPicture"));
  return picture != nullptr && picture->is_visible() && !ghost.outline()->is_visible() &&
         !ghost.face()->is_visible() && !ghost.top_bevel()->is_visible() &&
         ghost.plate_style().bg_color.a == 0.0f && ghost.plate_style().shadow_size > 0.0f;
}

// A whole ghost as a tile: every part shown, no picture, its plate and glow as styled.
bool whole(game::BoardTile& ghost) {
  auto* picture = dynamic_cast<engine::CanvasItem*>(ghost.get_node_or_null("GhostPicture"));
  return (picture == nullptr || !picture->is_visible()) && ghost.outline()->is_visible() &&
         ghost.face()->is_visible() && ghost.gleam()->is_visible() &&
         ghost.left_bevel()->is_visible() && ghost.plate_style().bg_color.a == 1.0f &&
         !ghost.plate_style().shadow_core_hidden && !ghost.plate_style().shadow_core_covered;
}

// Neon's ghosts show their blocks as pictures, one slot per colour, from the flash to the end
// of their fade, over their glow; back in the pool they are whole tiles again, and the game-over
// fill or a look with a material of its own takes them whole.
TEST(DropFeedbackLineClear, NeonGhostsShowTheirBlocksAsPicturesAndComeBackWhole) {
  struct Case {
    const char* name;
    std::vector<int> rows, columns;
  };
  for (const Case& c : {Case{"the full board", {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},
                        Case{"three rows (24 cells)", {0, 1, 2}, {}}}) {
    SCOPED_TRACE(c.name);
    FakeDropPlay p(NeonTheme::ID);
    p.view.fill_all();
    const board::ClearResult result = board::lines_cleared(c.rows, c.columns);
    p.view.fill(result.indices, kPiece, false);
    p.drop->animate_line_clear(result);
    std::vector<game::BoardTile*> ghosts = shown_ghosts(p);
    ASSERT_EQ(ghosts.size(), result.indices.size());
    for (game::BoardTile* ghost : ghosts) {
      EXPECT_TRUE(shows_picture(*ghost));
      EXPECT_TRUE(p.drop->ghost_pool().shows_picture(ghost));
    }
    // One colour, one slot: every ghost shows the same texels.
    const auto* first =
        dynamic_cast<engine::TextureRect*>(ghosts[0]->get_node_or_null("GhostPicture"));
    const auto* last =
        dynamic_cast<engine::TextureRect*>(ghosts.back()->get_node_or_null("GhostPicture"));
    ASSERT_TRUE(first != nullptr && last != nullptr);
    EXPECT_EQ(first->get_region(), last->get_region());
    // After the flash a dense clear has nothing to leave out: the picture holds the outline.
    p.frames(36, 0.005);
    ghosts = shown_ghosts(p);
    ASSERT_EQ(ghosts.size(), result.indices.size());
    for (game::BoardTile* ghost : ghosts) EXPECT_TRUE(shows_picture(*ghost));
    p.frames(40, 0.01);
    EXPECT_EQ(p.drop->ghost_pool().in_use(), 0);
    for (game::BoardTile* ghost : ghosts) EXPECT_TRUE(whole(*ghost));
  }
}

// With every picture slot held (more colours than slots), the other ghosts are whole tiles, and
// those of a dense clear fade without their outline and their glow's solid core once their flash
// is over; all come back whole.
TEST(DropFeedbackLineClear, GhostsBeyondThePictureSlotsStayTilesAndADenseClearLightensThem) {
  FakeDropPlay p(NeonTheme::ID);
  p.view.fill_all();
  const board::ClearResult result =
      board::lines_cleared({0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7});
  for (int i = 0; i < 64; ++i) {
    p.view.fill({i}, engine::Color{0.2f + 0.012f * float(i), 0.5f, 0.3f, 1.0f}, false);
  }
  p.drop->animate_line_clear(result);
  std::vector<game::BoardTile*> ghosts = shown_ghosts(p);
  ASSERT_EQ(ghosts.size(), 64u);
  const int slots = GhostPictures::COLUMNS * GhostPictures::ROWS;
  const auto pictured = [&] {
    return int(std::count_if(ghosts.begin(), ghosts.end(),
                             [&](game::BoardTile* g) { return shows_picture(*g); }));
  };
  EXPECT_EQ(pictured(), slots);
  for (game::BoardTile* ghost : ghosts) {
    if (shows_picture(*ghost)) continue;
    EXPECT_TRUE(whole(*ghost));
    EXPECT_GT(ghost->plate_style().shadow_size, 0.0f) << "Neon's glow";
  }
  // The latest delay is the row's 0.126 s, its flash over at 0.171 s; the first ghost goes at
  // 0.205 s.
  p.frames(36, 0.005);
  ghosts = shown_ghosts(p);
  ASSERT_EQ(ghosts.size(), 64u);
  EXPECT_EQ(pictured(), slots);
  for (game::BoardTile* ghost : ghosts) {
    if (shows_picture(*ghost)) continue;
    EXPECT_FALSE(ghost->outline()->is_visible());
    EXPECT_TRUE(ghost->plate_style().shadow_core_hidden);
  }
  p.frames(40, 0.01);
  EXPECT_EQ(p.drop->ghost_pool().in_use(), 0);
  for (game::BoardTile* ghost : ghosts) EXPECT_TRUE(whole(*ghost));
}

// A ceramic ghost waits for its turn whole in the pieces' program, which draws the same, and
// takes the program that breaks only as its fracture begins.
TEST(DropFeedbackLineClear, ACeramicGhostTakesTheBreakingProgramAsItsFractureBegins) {
  FakeDropPlay p(themes::CeramicTheme::ID);
  clear_cell_5(p);  // its delay: 0.018 x 5 from the impact cell (0, 0)
  ASSERT_EQ(p.stage->ghost_glazes.size(), 1u);
  const engine::ShaderMaterial& glaze = *p.stage->ghost_glazes[0];
  p.frames(16, 0.005);
  EXPECT_EQ(glaze.number("breakable"), 0.0f) << "still waiting at 0.08 s";
  EXPECT_EQ(glaze.number("fracture"), 0.0f);
  p.frames(6, 0.005);
  EXPECT_EQ(glaze.number("breakable"), 1.0f) << "breaking at 0.11 s";
  EXPECT_GT(glaze.number("fracture"), 0.0f);
}

TEST(DropFeedbackLineClear, TheGhostsComeWithTheFirstRoundRightAfterTheLanes) {
  FakeDropPlay p;
  EXPECT_EQ(p.drop->ghost_pool().made(), 0) << "made with the component";
  // Children of the host made after the drop feedback stay after the ghosts.
  auto* later = p.host->add_child(std::make_unique<engine::Control>("Later"));
  p.drop->round_reset();
  ASSERT_EQ(p.drop->ghost_pool().made(), 64);
  EXPECT_EQ(p.drop->ghost_pool().pooled(), 64);
  const int lanes = p.drop->placement_feedback()->get_index();
  for (int i = 1; i <= 64; ++i) {
    EXPECT_EQ(p.host->get_child(lanes + i)->get_name(), "ClearGhost") << i;
  }
  EXPECT_EQ(later->get_index(), lanes + 65);
  p.drop->round_reset();
  EXPECT_EQ(p.drop->ghost_pool().made(), 64);
}

TEST(DropFeedbackTray, AFirstTrioGrowsInAndARefillPopsAtFullOpacity) {
  for (const bool refill : {false, true}) {
    SCOPED_TRACE(refill);
    FakeDropPlay p;
    p.view.moves = refill ? 5 : 0;
    p.drop->animate_tray_entry();
    for (int slot = 0; slot < 3; ++slot) {
      const engine::Control* piece = p.view.pieces[std::size_t(slot)];
      EXPECT_FLOAT_EQ(piece->get_scale().x, 0.48f * (refill ? 0.90f : 0.66f));
      EXPECT_FLOAT_EQ(piece->get_modulate().a, refill ? 1.0f : 0.0f);
    }
    p.frames(30);
    for (const engine::Control* piece : p.view.pieces) {
      EXPECT_FLOAT_EQ(piece->get_scale().x, 0.48f);
      EXPECT_FLOAT_EQ(piece->get_modulate().a, 1.0f);
    }
  }
  FakeDropPlay reduced;
  reduced.view.reduced = true;
  reduced.drop->animate_tray_entry();
  for (const engine::Control* piece : reduced.view.pieces) {
    EXPECT_FLOAT_EQ(piece->get_scale().x, 0.48f);
    EXPECT_FLOAT_EQ(piece->get_modulate().a, 1.0f);
  }
}

TEST(DropFeedbackRoundEnd, AFullBoardGetsNoFillAndTheResultFollowsTheWait) {
  FakeDropPlay p;
  p.view.fill_all();
  bool done = false;
  engine::start_flow(*p.host, [](DropFeedbackComponent& drop, bool& flag) -> engine::Task<> {
    co_await drop.animate_gameover_fill();
    flag = true;
  }(*p.drop, done));
  EXPECT_EQ(p.sound->dropped_round_sounds, 1);
  p.frames(53);  // 0.883 s
  EXPECT_FALSE(done);
  p.frames(2);
  EXPECT_TRUE(done);
  EXPECT_TRUE(p.drop->fill_tiles().empty());
  EXPECT_EQ(p.sound->game_overs, 1);
}

TEST(DropFeedbackRoundEnd, TheRoundResetStopsWhateverStillRuns) {
  FakeDropPlay p(NeonTheme::ID);
  p.view.fill(row(0), kPiece);
  land(p, {{7 * 8 + 3}, {6, 7}, NeonTheme::ID, 1});
  p.frames(2);
  ASSERT_GT(p.drop->ghost_pool().in_use(), 0);
  ASSERT_TRUE(p.drop->impact_plan().has_value());
  p.drop->round_reset();
  EXPECT_EQ(p.drop->ghost_pool().in_use(), 0);
  EXPECT_TRUE(p.juice().model().empty());
  EXPECT_FALSE(p.juice().is_processing());
  EXPECT_TRUE(p.drop->placement_feedback()->model().empty());
  EXPECT_FALSE(p.drop->impact_plan().has_value());
  for (const game::BoardTile* tile : p.view.cells) {
    EXPECT_EQ(tile->get_position(), engine::Vector2());
    EXPECT_EQ(tile->get_scale(), engine::Vector2(1, 1));
  }
  p.frames(60);
}

}  // namespace
}  // namespace feedback::testing

// The clear's rules by look: who runs an own clear, how each cell vanishes (and what reduced
// motion changes), the ghost's colour and squash, the line-edge motif's place in the list, the
// combo this clear reaches and the feedback tint.

#include "feedback/clear_animation.hpp"

#include <gtest/gtest.h>

#include "themes/catalog/theme_catalog.hpp"

namespace feedback {
namespace {

// Look ids start at -1 for the default look, so they are stored one place further on: id 1 is
// entry 2. The list is resolved once, on first use, and is static, so the returned references stay
// valid between calls.
const themes::BoardLook& look_of(int id) {
  static std::array<themes::BoardLook, 17> looks = [] {
    std::array<themes::BoardLook, 17> all{};
    all[0] = themes::DEFAULT_BOARD_LOOK;
    for (int i = 0; i < 16; ++i)
      all[std::size_t(i + 1)] = themes::ThemeCatalog::resolve(i, themes::BOARD_LOOKS[std::size_t(i)]);
    return all;
  }();
  return looks[std::size_t(id + 1)];
}

TEST(ClearAnimation, EachLookClearsItsCellsItsOwnWay) {
  // One look with its expected results: whether it runs a clear of its own, then how cells vanish
  // with full and with reduced motion.
  struct Case {
    int look;
    OwnClear own;
    CellVanish motion;
    CellVanish reduced;
  };
  using V = CellVanish;
  const std::vector<Case> cases = {
      {-1, OwnClear::Toybox, V::Ghost, V::Ghost},      {0, OwnClear::None, V::Ghost, V::Ghost},
      {1, OwnClear::None, V::Ghost, V::Ghost},         {2, OwnClear::None, V::Ghost, V::Ghost},
      {3, OwnClear::None, V::Ghost, V::Ghost},         {4, OwnClear::None, V::GlassFragments, V::Ghost},
      {5, OwnClear::None, V::LuxFragments, V::Ghost},  {6, OwnClear::None, V::LuxFragments, V::Ghost},
      {7, OwnClear::None, V::NeonStreak, V::NeonStreak}, {8, OwnClear::None, V::Water, V::Water},
      {9, OwnClear::Lumen, V::Ghost, V::Ghost},        {10, OwnClear::None, V::ReliefTile, V::ReliefTile},
      {11, OwnClear::None, V::Ghost, V::Ghost},        {12, OwnClear::None, V::Ghost, V::Ghost},
      {13, OwnClear::None, V::Ghost, V::Ghost},        {14, OwnClear::Pencil, V::Ghost, V::Ghost},
      {15, OwnClear::Retro, V::Ghost, V::Ghost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    EXPECT_EQ(own_clear(c.look, look_of(c.look)), c.own);
    // The last argument switches reduced motion on. Only the fragment looks, 4 to 6, then fall
    // back to the ghost; the streak, water and relief tile stay as they are.
    EXPECT_EQ(cell_vanish(c.look, look_of(c.look), false), c.motion);
    EXPECT_EQ(cell_vanish(c.look, look_of(c.look), true), c.reduced);
  }
}

TEST(ClearAnimation, GhostsTakeTheTintExceptOnGlazedCeramicAndCrossingsSquashUpright) {
  const Color placed(0.8f, 0.2f, 0.1f, 1.0f);
  const Color tint(0.1f, 0.6f, 0.9f, 1.0f);
  // The ghost moves 30 percent of the way to the tint first and is lightened after that; the other
  // order would give a different colour.
  EXPECT_EQ(ghost_color(placed, tint, 0), placed.lerp(tint, 0.30f).lightened(0.14f));
  EXPECT_EQ(ghost_color(placed, tint, themes::CeramicTheme::ID), placed);
  board::ClearResult cross;
  cross.rows = {2};
  cross.columns = {5};
  // Cells are numbered row * 8 + column, so row 2, column 5 is 21. It lies in both cleared lanes,
  // and the column's squash wins; 17 lies only in the row and 61 only in the column.
  EXPECT_EQ(ghost_squash(cross, 2 * 8 + 5), COLUMN_SQUASH);  // the crossing
  EXPECT_EQ(ghost_squash(cross, 2 * 8 + 1), ROW_SQUASH);
  EXPECT_EQ(ghost_squash(cross, 7 * 8 + 5), COLUMN_SQUASH);
  // The crossing takes the earlier of its two lanes.
  cross.impact_cell = {5, 2};
  // The delays are keyed by lane. The crossing finds 0.09 for its row and 0.045 for its column and
  // takes the smaller, so it vanishes with the lane that reaches it first.
  cross.impact_lane_row_delays = {{2, 0.09f}};
  cross.impact_lane_column_delays = {{5, 0.045f}};
  EXPECT_FLOAT_EQ(clear_cell_delay(cross, 2 * 8 + 5, false), 0.045f);
}

TEST(ClearAnimation, TheLineEdgeMotifComesFromTheListByLook) {
  EXPECT_TRUE(clear_particle_motif(3, look_of(3), 0).plush_star);  // plush needs no list
  // The third argument is the length of the motif list. At 0 a look that depends on the list gets
  // no motif, while the plush star above appears regardless.
  EXPECT_FALSE(clear_particle_motif(1, look_of(1), 0).any());      // the list not built yet
  EXPECT_FALSE(clear_particle_motif(14, look_of(14), 15).any());
  // Pairs of look id and expected place in the list. Neither order nor uniqueness can be relied
  // on: looks 0, 2 and 13 share place 1, and look 13 comes before look 12.
  const std::vector<std::pair<int, int>> positions = {{-1, 0}, {0, 1}, {1, 2}, {2, 1}, {4, 5},
                                                      {6, 2},  {7, 8}, {13, 1}, {12, 13}};
  for (const auto& [look, index] : positions) {
    SCOPED_TRACE(look);
    EXPECT_EQ(clear_particle_motif(look, look_of(look), 15).index, index);
  }
  EXPECT_FALSE(clear_particle_motif(15, look_of(15), 15).any());  // position 16 is outside
}

TEST(ClearAnimation, TheNextComboAndItsTint) {
  // Even the first clear counts as a combo of 1, not 0.
  EXPECT_EQ(next_combo(0, 0), 1);
  EXPECT_EQ(next_combo(3, 4), 1);  // the window has passed
  // A second argument of 3 still continues the combo, while 4 starts again at 1, so the limit
  // itself is inside the window.
  EXPECT_EQ(next_combo(3, 3), 4);
  const themes::BoardLook& look = look_of(1);
  // The tint gets lighter in steps rather than with each clear: plain accent at 3, 0.08 lighter at
  // 4 and 0.16 at 8.
  EXPECT_EQ(feedback_tint(look, 3), look.accent);
  EXPECT_EQ(feedback_tint(look, 4), look.accent.lightened(0.08f));
  EXPECT_EQ(feedback_tint(look, 8), look.accent.lightened(0.16f));
}

}  // namespace
}  // namespace feedback

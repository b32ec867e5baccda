/*
 * Checks which rows and columns a held piece would complete on an 8 x 8 board, and which cells and
 * glows the preview then shows. Each test builds an occupancy mask with gaps, passes the piece's
 * cells separately and lets compute_completion_preview combine them. The look and the flag after
 * the piece can suppress the highlight, the glows or both.
 */
#include "game/tiles/completion_preview.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace game {
namespace {

TileLook look_with_id(int id) {
  TileLook look;
  look.look_id = id;
  return look;
}

// Row 2 gives bits 16 to 23. The 64-bit operand matters, since a plain int could not hold the
// upper rows.
std::uint64_t row_mask(int row) {
  return std::uint64_t{0xFF} << (row * 8);
}

TEST(CompletionPreview, ChoosesTheLinesTheHeldPieceCompletes) {
  // Row 2 misses cells 16 and 17; column 0 misses cells 16 and 56 (row 7 is empty).
  const std::uint64_t row2_gap = row_mask(2) & ~((1ull << 16) | (1ull << 17));
  std::uint64_t col0 = 0;
  for (int r = 0; r < 8; ++r) col0 |= 1ull << (r * 8);
  struct Case {
    const char* name;
    std::uint64_t occupied;
    std::vector<int> piece;
    std::vector<int> rows;
    std::vector<int> columns;
  };
  // Row 5 is already full in the third case but is not reported, because the piece puts no cell in
  // it. In the last case cell 16 closes both row 2 and column 0.
  const std::vector<Case> cases{
      {"fills the row", row2_gap, {16, 17}, {2}, {}},
      {"leaves a gap", row2_gap, {16}, {}, {}},
      {"full row untouched by the piece", row_mask(5) | row2_gap, {16, 17}, {2}, {}},
      {"row and column together",
       row2_gap | (col0 & ~(1ull << 16) & ~(1ull << 56)),
       {16, 17, 56},
       {2},
       {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompletionPreview p =
        compute_completion_preview(c.occupied, c.piece, true, look_with_id(2));
    // Goes through all eight indices so that a line reported by mistake fails as well as a missing
    // one.
    for (int i = 0; i < 8; ++i) {
      const bool row = std::find(c.rows.begin(), c.rows.end(), i) != c.rows.end();
      const bool column = std::find(c.columns.begin(), c.columns.end(), i) != c.columns.end();
      EXPECT_EQ(p.rows[static_cast<std::size_t>(i)], row) << "row " << i;
      EXPECT_EQ(p.row_glow_visible[static_cast<std::size_t>(i)], row) << "row " << i;
      EXPECT_EQ(p.columns[static_cast<std::size_t>(i)], column) << "column " << i;
    }
  }
}

TEST(CompletionPreview, RowAndColumnShareTheStrengthAndCountCellsOnce) {
  std::uint64_t occupied = row_mask(3);
  for (int r = 0; r < 8; ++r) occupied |= 1ull << (r * 8 + 4);
  occupied &= ~(1ull << 28);  // the crossing cell is the piece's
  const std::vector<int> piece{28};
  const CompletionPreview p = compute_completion_preview(occupied, piece, true, look_with_id(2));
  EXPECT_EQ(p.visible_glow_count(), 2);
  // The strength is divided by the square root of the number of lit lines: two lines give 0.40 /
  // 1.4142 = 0.2828.
  EXPECT_NEAR(p.glow_strength, 0.40f / std::sqrt(2.0f), 1e-6f);
  EXPECT_EQ(p.highlight_indices.size(), 15u);
  // Row 3 and column 4 have 8 + 8 cells and share cell 28, which leaves 15. The set drops repeats,
  // so equal sizes prove that no index is listed twice.
  EXPECT_EQ(std::set<int>(p.highlight_indices.begin(), p.highlight_indices.end()).size(), 15u);
}

TEST(CompletionPreview, LooksDecideWhatShows) {
  const std::uint64_t occupied = row_mask(0) & ~1ull;
  const std::vector<int> piece{0};
  TileLook toybox = look_with_id(LOOK_ID_DEFAULT);
  toybox.toybox = true;

  const CompletionPreview pencil =
      compute_completion_preview(occupied, piece, true, look_with_id(LOOK_ID_PENCIL));
  // The eight cells include cell 0, which only the piece would fill.
  EXPECT_EQ(pencil.highlight_indices.size(), 8u);
  EXPECT_EQ(pencil.visible_glow_count(), 0);
  const CompletionPreview lumen =
      compute_completion_preview(occupied, piece, true, look_with_id(LOOK_ID_LUMEN));
  EXPECT_EQ(lumen.highlight_indices.size(), 8u);
  EXPECT_EQ(lumen.visible_glow_count(), 0);
  const CompletionPreview box = compute_completion_preview(occupied, piece, true, toybox);
  EXPECT_TRUE(box.highlight_indices.empty());
  const CompletionPreview invalid =
      compute_completion_preview(occupied, piece, false, look_with_id(2));
  EXPECT_TRUE(invalid.highlight_indices.empty());
  EXPECT_EQ(invalid.visible_glow_count(), 0);
}

}  // namespace
}  // namespace game

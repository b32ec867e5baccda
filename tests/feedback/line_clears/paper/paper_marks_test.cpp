#include "feedback/line_clears/paper/paper_marks.hpp"

#include <gtest/gtest.h>

namespace line_clears::paper {
namespace {

TEST(PaperInk, AOneLineTitleIsWrittenOnAndRubbedOut) {
  const double end = 1.5;
  const float span = 100.0f;
  // Written on from 0.02 s before the word time to 0.385 s after it.
  EXPECT_EQ(ink_reveal(1, -0.02, 0.3, end, span).writing, 0.0f);
  EXPECT_GT(ink_reveal(1, 0.0, 0.3, end, span).writing, 0.0f);
  EXPECT_LT(ink_reveal(1, 0.38, 0.7, end, span).writing, 1.0f);
  EXPECT_EQ(ink_reveal(1, 0.385, 0.7, end, span).writing, 1.0f);
  // Rubbed out from 0.39 s to 0.025 s before the end.
  EXPECT_EQ(ink_reveal(1, 0.8, end - 0.39, end, span).erase, 0.0f);
  EXPECT_GT(ink_reveal(1, 0.8, end - 0.38, end, span).erase, 0.0f);
  EXPECT_LT(ink_reveal(1, 0.8, end - 0.03, end, span).erase, 1.0f);
  EXPECT_EQ(ink_reveal(1, 0.8, end - 0.025, end, span).erase, 1.0f);
  // The offsets: nothing shows before writing, all of it once written, nothing once erased.
  const InkReveal before = ink_reveal(1, -0.5, 0.0, end, span);
  EXPECT_EQ(before.title_reveal_x, -span);
  EXPECT_EQ(before.erase_x, -1.10f * span);
  EXPECT_EQ(before.combo_reveal_x, span);
  const InkReveal gone = ink_reveal(1, 1.2, end, end, span);
  EXPECT_EQ(gone.title_reveal_x, span);
  EXPECT_NEAR(gone.erase_x, 1.04f * span, 1e-4f);
  // Higher tiers write a little longer.
  EXPECT_LT(ink_reveal(8, 0.385, 0.7, end, span).writing, 1.0f);
}

TEST(PaperMarks, ClustersByTierAndStyle) {
  struct Case {
    int tier;
    bool pen;
    std::size_t marks;
  };
  const Case cases[] = {{1, false, 5}, {1, true, 3}, {4, false, 20}, {8, true, 24}, {12, false, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tier);
    const auto marks = paper_marks(c.tier, c.pen);
    EXPECT_EQ(marks.size(), c.marks);
    for (const Mark& m : marks) {
      EXPECT_GE(m.amount, 0.53f);
      EXPECT_LE(m.amount, 0.92f);
      EXPECT_GE(m.slip, -1.0f);
      EXPECT_LE(m.slip, 1.0f);
    }
  }
  // A one-line clear: one cluster in the middle, two thirds of it below the word.
  const auto one = paper_marks(1, false);
  int above = 0;
  for (const Mark& m : one) {
    EXPECT_EQ(m.rank, 0.5f);
    above += m.side < 0 ? 1 : 0;
  }
  EXPECT_EQ(above, 2);  // fragments 0 and 3
  // Tier 4 puts its clusters at fixed ranks, in this order.
  const auto four = paper_marks(4, false);
  const float ranks[] = {0.16f, 0.82f, 0.37f, 0.64f};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(four[static_cast<std::size_t>(c * 5)].rank, ranks[c]);
  // The same tier always gives the same marks.
  const auto again = paper_marks(4, false);
  for (std::size_t i = 0; i < four.size(); ++i) {
    EXPECT_EQ(four[i].delay, again[i].delay);
    EXPECT_EQ(four[i].grain, again[i].grain);
  }
}

TEST(PaperMarks, TheTablesAreReadAtTierMinusOne) {
  EXPECT_EQ(cue_spread(1), 0.07);
  EXPECT_EQ(cue_spread(8), 0.045);
  EXPECT_EQ(site_count(1, COMBINED_OPTION), 1);
  EXPECT_EQ(site_count(8, COMBINED_OPTION), 6);
  EXPECT_EQ(site_count(3, 0), 4);
  EXPECT_EQ(site_crumbs(1, COMBINED_OPTION), 4);
  EXPECT_EQ(site_crumbs(8, COMBINED_OPTION), 9);
  // The cluster delays step by the tier's own spread: tier 2 by 0.11 s.
  const auto two = paper_marks(2, true);
  for (const Mark& m : two) {
    const int cluster = &m - two.data() < 3 ? 0 : 1;
    const double base = 0.12 + cluster * 0.11;
    EXPECT_GE(m.delay, base + 0.02);
    EXPECT_LE(m.delay, base + 0.25);
  }
}

TEST(PaperMarks, ThePenTurnsPigmentsBlueAndTheComboNumberNearBlack) {
  const InkColors pencil = ink_colors(false);
  EXPECT_EQ(pencil.dark, GRAPHITE);
  EXPECT_EQ(pencil.combo_number, GRAPHITE);
  EXPECT_EQ(pencil.fresh, GRAPHITE.lightened(0.28f));
  const InkColors pen = ink_colors(true);
  EXPECT_EQ(pen.dark, BLUE);
  EXPECT_EQ(pen.combo_number, BLACK);
  EXPECT_EQ(pen.fresh, BLUE.lightened(0.17f));
}

TEST(PaperMarks, AMarkRisesAndFadesOverItsLife) {
  Mark m;
  m.rank = 1.0f;
  m.side = -1;
  m.delay = 0.2;
  m.life = 0.5;
  m.amount = 0.8f;
  EXPECT_FALSE(mark_pose(m, 1, 0.19, 1.0, 3.0, 100.0f).has_value());
  EXPECT_FALSE(mark_pose(m, 1, 0.71, 1.0, 3.0, 100.0f).has_value());
  const auto mid = mark_pose(m, 1, 0.35, 1.0, 3.0, 100.0f);
  ASSERT_TRUE(mid.has_value());
  EXPECT_NEAR(mid->opacity, 0.8f, 1e-5f);
  EXPECT_LT(mid->point.y, -43.0f);  // above the word
  EXPECT_GT(mid->point.x, 90.0f);   // at its right edge
  // Late in the effect the marks fade with it.
  EXPECT_EQ(mark_pose(m, 1, 0.35, 2.95, 3.0, 100.0f)->opacity, 0.0f);
  const auto loop = pen_loop(m, *mid);
  EXPECT_NEAR((loop[6] - loop[0]).length(), 1.70f * m.length, 1e-3f + 0.28f * m.length);
}

}  // namespace
}  // namespace line_clears::paper

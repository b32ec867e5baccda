// The combo curve every combo visual follows, at the printed combos, and the tiers' starts.

#include "themes/shared/combo_visuals.hpp"

#include <gtest/gtest.h>

namespace themes {
namespace {

TEST(ComboVisuals, EnergyFollowsThePrintedCurveAndStopsAtItsMaximum) {
  struct Case {
    int combo;
    float energy;
  };
  // The figures are rounded to four decimals, hence the 1e-4 tolerance. 400 and -6 lie beyond the
  // curve's ends and must hold the end values.
  for (const Case& c : {Case{0, 0.0f}, Case{1, 0.0963f}, Case{2, 0.1499f}, Case{4, 0.2374f},
                        Case{8, 0.3834f}, Case{15, 0.6036f}, Case{25, 0.8852f},
                        Case{35, 1.1474f}, Case{50, 1.5962f}, Case{75, 1.7231f},
                        Case{100, 1.85f}, Case{400, 1.85f}, Case{-6, 0.0f}}) {
    EXPECT_NEAR(ComboVisuals::energy(c.combo), c.energy, 1e-4f) << "combo " << c.combo;
  }
  // Ties the table's literal 1.85 to the constant, so retuning the maximum means updating the
  // table too.
  EXPECT_FLOAT_EQ(ComboVisuals::energy(100), ComboVisuals::ENERGY_MAX);
}

TEST(ComboVisuals, TiersStartAtTheirCombos) {
  struct Case {
    int combo;
    int tier;
  };
  // Pairs such as 3 and 4 or 49 and 50 pin a start from both sides; -2 and 300 show the end tiers
  // holding.
  for (const Case& c : {Case{-2, 0}, Case{0, 0}, Case{3, 0}, Case{4, 1}, Case{7, 1}, Case{8, 2},
                        Case{14, 2}, Case{15, 3}, Case{25, 4}, Case{34, 4}, Case{35, 5},
                        Case{49, 5}, Case{50, 6}, Case{300, 6}}) {
    EXPECT_EQ(ComboVisuals::tier(c.combo), c.tier) << "combo " << c.combo;
  }
}

}  // namespace
}  // namespace themes

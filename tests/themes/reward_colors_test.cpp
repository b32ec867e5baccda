// The reward colour set of every look, rule by rule in their order.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "colour_testing.hpp"
#include "engine/os/rng.hpp"
#include "themes/catalog/look_resolver.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/graustufen/theme.hpp"
#include "themes/retro-handheld/lcd_colors.hpp"
#include "themes/shared/reward_colors.hpp"

namespace themes {
namespace {

using testing::hex;

// Picks where the expected colours come from: Fixed takes them from the row itself, while
// ChromeRelief and Plain are computed in the test body from the resolved look.
enum class Rule { Fixed, ChromeRelief, Plain };

struct RewardCase {
  int id;
  // Ids with several rows count their variants from 0; an id with a single row passes -1.
  int variant;
  Rule rule;
  // Must be set for every Fixed row, as the test dereferences it there without a check; the other
  // rules never read it.
  std::optional<RewardColors> fixed;
};

// Names each case by its look id and variant in test names and failure messages.
void PrintTo(const RewardCase& c, std::ostream* os) {
  *os << "look " << c.id << " variant " << c.variant;
}

const Color kWhite(1, 1, 1, 1);

// The colours stand in the order top, bottom, edge, rim, then the optional glitch flag. Look 14
// expects the same set for both variants.
const RewardCase kCases[] = {
    {15, -1, Rule::Fixed, RewardColors{LCD_HOT, rgb(0xCC9C58), rgb(0x3B292C), rgb(0xFFF5DB)}},
    {3, -1, Rule::Fixed, RewardColors{rgb(0xFFE0EE), rgb(0xE35294), rgb(0x642849), rgb(0xFFF5EB)}},
    {7, -1, Rule::Fixed,
     RewardColors{rgb(0xEBFDFF), rgb(0x62D8ED), rgb(0x251440), rgb(0xF6FCFF), true}},
    {14, 0, Rule::Fixed,
     RewardColors{rgb(0x202124).lightened(0.24f), rgb(0x202124), rgb(0x202124), kWhite}},
    {14, 1, Rule::Fixed,
     RewardColors{rgb(0x202124).lightened(0.24f), rgb(0x202124), rgb(0x202124), kWhite}},
    {12, -1, Rule::Fixed, RewardColors{rgb(0xFFF45A), rgb(0xFF6400), rgb(0x24103F), kWhite}},
    {5, -1, Rule::ChromeRelief, std::nullopt},
    {10, -1, Rule::ChromeRelief, std::nullopt},
    {13, -1, Rule::Fixed, RewardColors{rgb(0xFFFCF3), rgb(0x345AA8), rgb(0x142A54), rgb(0xFFF8E8)}},
    {-1, 0, Rule::Plain, std::nullopt},
    {-1, 1, Rule::Plain, std::nullopt},
    {0, -1, Rule::Plain, std::nullopt},
    {1, 0, Rule::Plain, std::nullopt},
    {1, 1, Rule::Plain, std::nullopt},
    {1, 2, Rule::Plain, std::nullopt},
    {1, 3, Rule::Plain, std::nullopt},
    {2, 0, Rule::Plain, std::nullopt},
    {2, 1, Rule::Plain, std::nullopt},
    {4, 0, Rule::Plain, std::nullopt},
    {4, 1, Rule::Plain, std::nullopt},
    {6, -1, Rule::Plain, std::nullopt},
    {8, -1, Rule::Plain, std::nullopt},
    {9, -1, Rule::Plain, std::nullopt},
};

class RewardColorsEveryLook : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardColorsEveryLook, FollowsTheFirstRuleThatApplies) {
  const RewardCase& c = GetParam();
  // A fresh variant state and generator per case keep one row's result from depending on
  // another's.
  LookVariantState variants;
  engine::Rng rng;
  LookResolver resolver(variants, rng);
  const BoardLook look = resolver._resolve_board_look(c.id, false, c.variant);
  const RewardColors got = _reward_colors(c.id, look);
  SCOPED_TRACE(std::string(look.name));

  const Color rim = look.top.lerp(kWhite, 0.83f);
  // A light look takes its edge from the ink, a dark one from the bottom colour.
  const Color edge = look.light ? look.ink.darkened(0.27f) : look.bottom.darkened(0.48f);
  RewardColors want;
  switch (c.rule) {
    case Rule::Fixed:
      want = *c.fixed;
      break;
    case Rule::ChromeRelief:
      // The computed rim serves as the top here, and the rim itself is pure white.
      want = {rim, look.accent.lightened(0.38f), edge, kWhite};
      break;
    case Rule::Plain:
      // The top lies 68 % of the way from accent to rim: with red at 17 in the accent and 255 in
      // the rim, 17 + 0.68 * 238 gives 179, the b3 in the first worked example.
      want = {look.accent.lerp(rim, 0.68f), look.accent, edge, rim};
      break;
  }
  // Comparing the hex text ignores float differences too small to change a printed digit.
  EXPECT_EQ(hex(got.top), hex(want.top));
  EXPECT_EQ(hex(got.bottom), hex(want.bottom));
  EXPECT_EQ(hex(got.edge), hex(want.edge));
  EXPECT_EQ(hex(got.rim), hex(want.rim));
  // Checked against the id, so each row other than look 7 must come back with the flag off.
  EXPECT_EQ(got.glitch, c.id == 7);
}

INSTANTIATE_TEST_SUITE_P(EveryLookId, RewardColorsEveryLook, ::testing::ValuesIn(kCases));

TEST(RewardColors, WorkedExamples) {
  const RewardColors toybox = _reward_colors(-1, DEFAULT_BOARD_LOOK);
  EXPECT_EQ(hex(toybox.top), "#b3d4e5");
  EXPECT_EQ(hex(toybox.bottom), "#117dbb");
  EXPECT_EQ(hex(toybox.edge), "#40281e");
  EXPECT_EQ(hex(toybox.rim), "#fffdf9");
  // The table row for 15 follows LCD_HOT wherever it goes; this literal pins the value itself.
  EXPECT_EQ(hex(_reward_colors(15, RetroTheme::LOOK).top), "#fff2b8");

  // A dark look's edge is its bottom darkened by 0.48, whatever its ink.
  BoardLook dark = ThemeCatalog::resolve(7, GlitchTheme::LOOK);
  dark.ink = rgb(0x000000);
  // The id selects the rule and the look supplies the colours, so id 8 puts look 7's colours
  // through the plain rule instead of look 7's fixed set.
  EXPECT_EQ(_reward_colors(8, dark).edge, dark.bottom.darkened(0.48f));

  const RewardColors grey = _reward_colors(GrayscaleTheme::ID, GrayscaleTheme::LOOK);
  EXPECT_EQ(hex(grey.bottom), "#c4c4c4");
  EXPECT_EQ(hex(grey.edge), "#121212");

  // Every call is a new set: changing one leaves the next untouched.
  RewardColors finale = _reward_colors(0, ThemeCatalog::resolve(0, PorcelainTheme::LOOK));
  // The given colour replaces the bottom as it is, and the top is derived from it.
  finale = finale_reward_colors(finale, rgb(0xFF2E6B));
  EXPECT_EQ(finale.bottom, rgb(0xFF2E6B));
  EXPECT_EQ(finale.top, rgb(0xFF2E6B).lightened(0.43f));
  finale.top = kWhite;
  EXPECT_NE(_reward_colors(0, ThemeCatalog::resolve(0, PorcelainTheme::LOOK)).top, kWhite);
}

}  // namespace
}  // namespace themes

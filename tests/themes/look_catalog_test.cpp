// The catalog's records and their display form, for every look id and variant.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "colour_testing.hpp"
#include "engine/os/rng.hpp"
#include "themes/catalog/look_resolver.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/graustufen/theme.hpp"

namespace themes {
namespace {

using testing::from_hsv;
using testing::hex;
using testing::near_8bit;
using testing::to_hsv;

// How a record is displayed: exactly as stored, or in the normalised display form.
enum class Form { Stored, Normalised };

// One row of the table: which record to resolve and which rules its display form must follow. For
// a Stored row vivid and colours play no part, because the test returns before reading them.
struct ResolveCase {
  int id;
  int variant;  // -1: the look has none
  Form form;
  bool vivid;                     // palette and accent take their vivid form
  bool light;                     // expected `light`
  const BoardLookPatch* colours;  // laid over the result
};

// Names each case by its look id and variant in test names and failure messages.
void PrintTo(const ResolveCase& c, std::ostream* os) {
  *os << "look " << c.id << " variant " << c.variant;
}

// Id 11 has no row here; its display form is checked in the worked examples below. A look with
// variants has one row for each variant tested, as `light` can differ between them: Neon is dark
// in 0 and 2 and light in 1 and 3.
const ResolveCase kCases[] = {
    {-1, 0, Form::Stored, false, true, nullptr},
    {-1, 1, Form::Normalised, true, false, nullptr},
    {0, -1, Form::Normalised, true, true, nullptr},
    {1, 0, Form::Normalised, true, false, nullptr},
    {1, 1, Form::Normalised, true, true, nullptr},
    {1, 2, Form::Normalised, true, false, nullptr},
    {1, 3, Form::Normalised, true, true, nullptr},
    {2, 0, Form::Normalised, true, true, nullptr},
    {2, 1, Form::Normalised, true, true, nullptr},
    {3, -1, Form::Normalised, true, true, nullptr},
    {4, 0, Form::Normalised, true, false, &OpalTheme::COLOURS},
    {4, 1, Form::Normalised, true, true, &OpalTheme::COLOURS},
    {5, -1, Form::Normalised, false, true, &ChromeTheme::COLOURS},
    {6, -1, Form::Normalised, true, true, &HoloTheme::COLOURS},
    {7, -1, Form::Normalised, true, false, nullptr},
    {8, -1, Form::Normalised, true, false, &WaterTheme::COLOURS},
    {9, -1, Form::Stored, false, false, nullptr},
    {10, -1, Form::Normalised, false, true, nullptr},
    {12, -1, Form::Normalised, true, true, &VezodarerTheme::COLOURS},
    {13, -1, Form::Stored, false, true, nullptr},
    {14, -1, Form::Stored, false, true, nullptr},
    {15, -1, Form::Stored, false, false, nullptr},
};

// Independent double-precision forms of the normalisation rules.
Color expected_vivid(const Color& c, double minimum) {
  // Saturation 0.5 becomes 0.605. Value 0.6 becomes 0.63, which a minimum of 0.70 then lifts to
  // 0.70. The lower saturation bound means that even a pure grey comes out coloured, at 0.30.
  auto x = to_hsv(c);
  x.s = std::clamp(x.s * 1.12 + 0.045, 0.30, 0.98);
  x.v = std::clamp(x.v * 1.05, minimum, 1.0);
  return from_hsv(x);
}
// A light backdrop is only held back in saturation and lifted in value, while a dark one is held
// in a band on both. A dark grey with saturation 0 is thus raised to 0.38, and a black one to
// min_value.
Color expected_backdrop(const Color& c, bool light, double min_value) {
  auto x = to_hsv(c);
  if (light) {
    x.s = std::min(x.s, 0.30);
    x.v = std::max(x.v, min_value);
  } else {
    x.s = std::clamp(x.s, 0.38, 0.70);
    x.v = std::clamp(x.v, min_value, 0.40);
  }
  return from_hsv(x);
}

class ResolveEveryLook : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveEveryLook, DisplayFormFollowsTheLooksRule) {
  const ResolveCase& c = GetParam();
  LookVariantState variants;
  engine::Rng rng;
  LookResolver resolver(variants, rng);
  // Both calls pass the same variant, so they start from the same record. The first counts as a
  // switch and the second, with true, does not; only the second is expected in display form.
  const BoardLook base = resolver._resolve_board_look_base(c.id, false, c.variant);
  const BoardLook shown = resolver._resolve_board_look(c.id, true, c.variant);
  SCOPED_TRACE(std::string(shown.name));

  EXPECT_EQ(shown.light, c.light);
  // Stored means equal in every field, so none of the rules below may have touched the record.
  if (c.form == Form::Stored) {
    EXPECT_EQ(shown, base);
    return;
  }
  const bool light = base.light;
  // A colour set in the patch wins outright and skips the backdrop rule; an unset one falls back
  // to it. The value floor is higher for the top than for the bottom, which keeps the gradient's
  // direction.
  const Color want_top = c.colours && c.colours->top
                             ? *c.colours->top
                             : expected_backdrop(base.top, light, light ? 0.96 : 0.25);
  const Color want_bottom = c.colours && c.colours->bottom
                                ? *c.colours->bottom
                                : expected_backdrop(base.bottom, light, light ? 0.88 : 0.16);
  // Patch first, then the vivid form, then the stored accent. Chrome and Relief reach the last
  // branch: neither is vivid, and Relief has no patch at all.
  const Color want_accent = c.colours && c.colours->accent ? *c.colours->accent
                            : c.vivid                      ? expected_vivid(base.accent, 0.70)
                                                           : base.accent;
  // The expected colours are worked out in double precision, so the comparison allows for rounding
  // instead of asking for equal floats.
  EXPECT_TRUE(near_8bit(shown.top, want_top));
  EXPECT_TRUE(near_8bit(shown.bottom, want_bottom));
  EXPECT_TRUE(near_8bit(shown.accent, want_accent));
  // Ink and muted depend on `light` alone, whatever the record stored.
  EXPECT_EQ(hex(shown.ink), light ? "#20203e" : "#f9fdff");
  EXPECT_EQ(hex(shown.muted), light ? "#525475" : "#c4d7f2");

  // Fatal on purpose: the loop below indexes the expected palette by the shown palette's size, and
  // a longer shown one would read past its end.
  ASSERT_EQ(shown.palette.size(),
            c.colours && c.colours->palette ? c.colours->palette->size() : base.palette.size());
  for (int i = 0; i < shown.palette.size(); ++i) {
    const Color want = c.colours && c.colours->palette ? (*c.colours->palette)[i]
                       : c.vivid                       ? expected_vivid(base.palette[i], 0.82)
                                                       : base.palette[i];
    EXPECT_TRUE(near_8bit(shown.palette[i], want)) << "palette " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLookId, ResolveEveryLook, ::testing::ValuesIn(kCases));

TEST(ThemeCatalog, WorkedExamplesOfTheDisplayForm) {
  // The accent shows the saturation cap: at full value and 0.98 the lowest channel is 0.02 * 255,
  // about 5, hence the 05 in #ff0584.
  const BoardLook porcelain = ThemeCatalog::resolve(0, PorcelainTheme::LOOK);
  EXPECT_EQ(hex(porcelain.accent), "#ff0584");
  EXPECT_EQ(hex(porcelain.frame), "#eeecf5");
  EXPECT_EQ(hex(porcelain.top), "#fff5fa");
  EXPECT_EQ(hex(porcelain.empty), "#ffffff");
  EXPECT_EQ(porcelain.edge, PorcelainTheme::LOOK.edge);
  EXPECT_EQ(porcelain.depth, PorcelainTheme::LOOK.depth);

  // A grey has hue 0, so the dark Graphit turns reddish.
  EXPECT_EQ(hex(ThemeCatalog::resolve(-1, GraphiteTheme::DARK).top), "#402828");

  // Relief keeps its palette because it is not vivid. Its backdrop goes through the light rule and
  // still comes out equal, so the stored colours already lie within those limits.
  const BoardLook relief = ThemeCatalog::resolve(10, ReliefTheme::LOOK);
  EXPECT_EQ(hex(relief.empty), "#cfd6e0");
  EXPECT_EQ(hex(relief.frame), "#eaeff5");
  EXPECT_EQ(relief.top, ReliefTheme::LOOK.top);
  EXPECT_EQ(relief.bottom, ReliefTheme::LOOK.bottom);
  EXPECT_EQ(relief.palette, ReliefTheme::LOOK.palette);

  const BoardLook chrome = ThemeCatalog::resolve(5, ChromeTheme::LOOK);
  EXPECT_EQ(chrome.palette, ChromeTheme::LOOK.palette);
  EXPECT_EQ(chrome.accent, ChromeTheme::LOOK.accent);
  EXPECT_EQ(hex(chrome.edge), "#ffffff");

  // Zudev is never shown, but its display form takes its own three overrides.
  const BoardLook clay = ThemeCatalog::resolve(11, ClayTheme::LOOK);
  EXPECT_EQ(hex(clay.edge), "#a8cfc0");
  EXPECT_EQ(hex(clay.muted), "#537a71");
  EXPECT_EQ(clay.ui_roughness, 0.62f);

  // Vezodarer's accent is not overridden: the vivid form of #63334E.
  const BoardLook butter = ThemeCatalog::resolve(12, VezodarerTheme::LOOK);
  EXPECT_EQ(butter.accent, ThemeCatalog::vivid(VezodarerTheme::LOOK.accent, 0.70f));
  EXPECT_EQ(butter.palette, *VezodarerTheme::COLOURS.palette);
}

TEST(ThemeCatalog, ResolvingTwiceIsEqualAndLeavesTheCatalogUnchanged) {
  // Taken before anything is resolved, for the comparison at the end of the test.
  const auto catalog_before = BOARD_LOOKS;
  const BoardLook default_before = DEFAULT_BOARD_LOOK;
  LookVariantState variants;
  engine::Rng rng;
  rng.seed(5);
  LookResolver resolver(variants, rng);
  for (int id : LOOK_IDS) {
    // Both calls are uncounted. A variant drawn by the first is remembered and used again by the
    // second; counted calls would move Neon to another variant and the two would differ.
    const BoardLook first = resolver._resolve_board_look(id, true);
    EXPECT_EQ(resolver._resolve_board_look(id, true), first) << id;
    // The default look has id -1 and no slot in BOARD_LOOKS.
    if (id >= 0) {
      const BoardLook& stored = BOARD_LOOKS[static_cast<std::size_t>(id)];
      EXPECT_EQ(ThemeCatalog::resolve(id, stored), ThemeCatalog::resolve(id, stored)) << id;
    }
  }
  EXPECT_EQ(BOARD_LOOKS, catalog_before);
  EXPECT_EQ(DEFAULT_BOARD_LOOK, default_before);
}

TEST(ThemeCatalog, CatalogOrderVoicesAndAliases) {
  // Position is the look id, so a new look needs its name added here before LOOK_COUNT grows, or
  // the loop reads past the list.
  const char* names[] = {
      "Porzellan", "Neon",   "Apricot", "Plüsch", "Opal",  "Chrome",    "Holo",
      "Glitch",    "Wasser", "Lumen",   "Relief", "Zudev", "Vezodarer", "Glasierte Keramik",
      "Bleistift", "Retro"};
  for (int id = 0; id < LOOK_COUNT; ++id) {
    EXPECT_EQ(BOARD_LOOKS[static_cast<std::size_t>(id)].name, names[id]);
  }
  EXPECT_EQ(DEFAULT_SOUND_IDS[WaterTheme::ID], WaterTheme::SOUND_ID);
  EXPECT_EQ(look_voice(-1), 0);
  EXPECT_EQ(look_voice(15), 0);
  EXPECT_EQ(NEON_VARIANTS[2].name, "Neon · Laser Cyan");
  EXPECT_EQ(CLAY_VARIANTS[0].palette.size(), 3);
  EXPECT_EQ(DARK_GRAPHITE_LOOK.name, "Graphit");
  // The grey record is not in the catalog; id 9 is Lumen's.
  EXPECT_TRUE(GrayscaleTheme::LOOK.grayscale);
  EXPECT_FALSE(BOARD_LOOKS[GrayscaleTheme::ID].grayscale);
}

// One resolver and one state serve the whole test, so each step builds on what the earlier ones
// left remembered.
TEST(LookResolver, VariantsAreRememberedForTheRun) {
  LookVariantState variants;
  engine::Rng rng;
  rng.seed(11);
  LookResolver resolver(variants, rng);

  // Graphit: dark only when variant 1 is passed; kept uncounted, dropped counted.
  EXPECT_TRUE(resolver._resolve_board_look(-1, false).toybox);
  EXPECT_EQ(resolver._resolve_board_look(-1, false, 1).name, "Graphit");
  EXPECT_EQ(resolver._resolve_board_look(-1, true).name, "Graphit");
  EXPECT_TRUE(resolver._resolve_board_look(-1, false).toybox);

  // Apricot: the first switch draws, an uncounted one keeps.
  resolver._resolve_board_look(2, true);
  const int apricot = variants.session_apricot_variant;
  // Must have been set by the draw above; a negative number would mean that no variant was chosen.
  ASSERT_GE(apricot, 0);
  for (int i = 0; i < 8; ++i) resolver._resolve_board_look(2, true);
  EXPECT_EQ(variants.session_apricot_variant, apricot);
  EXPECT_EQ(resolver._resolve_board_look(2, true, 1).aqua, true);
  EXPECT_EQ(resolver._resolve_board_look(4, true, 1).name, "Opal · Licht");
  EXPECT_TRUE(resolver._resolve_board_look(4, true, 1).glass);

  // Neon: a counted switch always changes the variant; a forced one wins.
  resolver._resolve_board_look(1, false);
  for (int i = 0; i < 40; ++i) {
    // Read before the call, which overwrites it. The counted switch ahead of the loop makes sure
    // there is already a current variant to move away from.
    const int before = variants.session_neon_variant;
    resolver._resolve_board_look(1, false);
    EXPECT_NE(variants.session_neon_variant, before);
  }
  EXPECT_EQ(resolver._resolve_board_look(1, false, 2).name, "Neon · Laser Cyan");
  // Variant 9 lies outside Neon's 0 to 3 and must still give a valid record.
  EXPECT_EQ(resolver._resolve_board_look(1, false, 9).name, "Neon · Tangerine");
}

TEST(LookResolver, NeonAmbientComesFromTheStoredVariantColours) {
  LookVariantState variants;
  engine::Rng rng;
  LookResolver resolver(variants, rng);
  const BoardLook neon = resolver._resolve_board_look(1, false, 0);
  // Fatal, because the lines below dereference the optional.
  ASSERT_TRUE(neon.ambient.has_value());
  const BoardLookPatch& lime = NEON_VARIANTS[0];
  // Built from the variant's own patch, not from the displayed top, bottom and accent.
  EXPECT_EQ((*neon.ambient)[0], lime.top->lightened(0.20f));
  EXPECT_EQ((*neon.ambient)[1], lime.bottom->lightened(0.22f));
  EXPECT_EQ((*neon.ambient)[2], lime.accent->darkened(0.48f));
  EXPECT_FALSE(resolver._resolve_board_look(7, false).ambient.has_value());
}

TEST(LookResolver, PickNeonVariantAvoidsTheCurrentOneEvenly) {
  LookVariantState variants;
  engine::Rng rng;
  rng.seed(3);
  LookResolver resolver(variants, rng);
  int counts[4] = {};
  // Set by hand and expected to stay 2 for the whole loop: the pick only returns a number. If it
  // also stored it, 2 would soon be allowed again and its count would not be 0.
  variants.session_neon_variant = 2;
  for (int i = 0; i < 30000; ++i) counts[resolver._pick_neon_variant()]++;
  EXPECT_EQ(counts[2], 0);
  // With 30000 draws the standard deviation of a share is about 0.0027, so 0.015 is over five of
  // them: wide enough for chance, narrow enough to show a skewed pick.
  for (int v : {0, 1, 3}) EXPECT_NEAR(counts[v] / 30000.0, 1.0 / 3.0, 0.015);
  // With no current variant nothing is left out, so each of the four gets a quarter.
  variants.session_neon_variant = -1;
  int any[4] = {};
  for (int i = 0; i < 40000; ++i) any[resolver._pick_neon_variant()]++;
  for (int v = 0; v < 4; ++v) EXPECT_NEAR(any[v] / 40000.0, 0.25, 0.015);
}

}  // namespace
}  // namespace themes

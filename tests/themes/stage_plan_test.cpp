// What the stage shows for every look id (the stage backdrop, the board frame's own drawing,
// the material a look selects and the parameters it is fed) and the ambient clock.

#include "themes/catalog/stage_plan.hpp"

#include <gtest/gtest.h>

#include "themes/catalog/look_switcher.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {
namespace {

BoardLook displayed(int id) {
  if (id < 0) return DEFAULT_BOARD_LOOK;
  return ThemeCatalog::resolve(id, BOARD_LOOKS[std::size_t(id)]);
}

TEST(StagePlan, EachLookShowsItsBackdropOrItsOwnStage) {
  using K = StageBackdrop;
  using M = LivingMaterial;
  struct Case {
    int id;
    K backdrop;
    bool frame_transparent;
    M material;
  };
  const Case cases[] = {
      {-1, K::Hidden, true, M::Shared},       {0, K::Living, false, M::Shared},
      {1, K::Living, false, M::Neon},         {2, K::Living, false, M::Apricot},
      {3, K::Hidden, true, M::Shared},        {4, K::Living, false, M::Shared},
      {5, K::Living, false, M::Shared},       {6, K::Living, false, M::Holo},
      {7, K::Living, false, M::Shared},       {8, K::Living, true, M::Water},
      {9, K::Lumen, false, M::Lumen},         {10, K::Hidden, false, M::Relief},
      {11, K::Living, true, M::Clay},          {12, K::Living, false, M::Vezodarer},   {13, K::Ceramic, false, M::Ceramic},
      {14, K::PencilPaper, true, M::Shared},  {15, K::Hidden, true, M::Shared}};
  for (const Case& c : cases) {
    const BoardLook look = displayed(c.id);
    EXPECT_EQ(stage_backdrop_kind(c.id, look), c.backdrop) << "look " << c.id;
    EXPECT_EQ(stage_backdrop_visible(c.id, look), c.backdrop != K::Hidden) << "look " << c.id;
    EXPECT_EQ(board_frame_transparent(c.id, look), c.frame_transparent) << "look " << c.id;
    EXPECT_EQ(living_material(c.id), c.material) << "look " << c.id;
  }
  // The dark Graphit edition, which only the developer tools select, wears the shared stage.
  EXPECT_EQ(stage_backdrop_kind(-1, DARK_GRAPHITE_LOOK), K::Living);
  EXPECT_FALSE(board_frame_transparent(-1, DARK_GRAPHITE_LOOK));
}

TEST(StagePlan, LivingBackdropsTakeTheParametersOfTheirLook) {
  LivingParams shared;  // Porzellan, Opal, Glitch, the clay wall, Vezodarer
  shared.extent = shared.blended_tints = shared.accent = shared.theme = true;
  LivingParams graphite = shared;
  graphite.graphite_light = true;
  LivingParams chrome = shared;
  chrome.lux_clock = chrome.reflection_energy = true;
  LivingParams neon;
  neon.extent = neon.blended_tints = neon.accent = neon.light_board = neon.impulses = true;
  LivingParams apricot;
  apricot.extent = apricot.own_tints = apricot.cool = apricot.impulses = true;
  LivingParams holo;
  holo.lux_clock = holo.reflection_energy = holo.own_tints = holo.hand = true;
  LivingParams water;
  water.lux_clock = true;
  struct Case {
    int id;
    LivingParams params;
  };
  for (const Case& c : {Case{-1, graphite}, Case{0, shared}, Case{1, neon}, Case{2, apricot},
                        Case{4, shared}, Case{5, chrome}, Case{6, holo}, Case{7, shared},
                        Case{8, water}, Case{11, shared}, Case{12, shared}}) {
    EXPECT_EQ(living_params(c.id), c.params) << "look " << c.id;
  }
}

TEST(StagePlan, AmbientClockRunsFasterWithHeatAndStandsStillWithoutMotion) {
  const double step = 1.0 / 60.0;
  EXPECT_DOUBLE_EQ(advance_ambient_clock(2.0, step, 0.0f, true), 2.0 + step);
  // Heat 1 runs 3.6 times as fast; the largest heat about 9.9 times.
  EXPECT_NEAR(advance_ambient_clock(0.0, step, 1.0f, true) / step, 3.6, 1e-9);
  EXPECT_NEAR(advance_ambient_clock(0.0, step, 1.85f, true) / step, 9.8985, 1e-4);
  // A long frame counts as 0.1 s, a negative one as nothing; without motion nothing moves.
  EXPECT_DOUBLE_EQ(advance_ambient_clock(0.0, 0.5, 0.0f, true), 0.1);
  EXPECT_DOUBLE_EQ(advance_ambient_clock(1.0, -0.2, 1.0f, true), 1.0);
  EXPECT_DOUBLE_EQ(advance_ambient_clock(1.0, step, 1.85f, false), 1.0);
}

}  // namespace
}  // namespace themes

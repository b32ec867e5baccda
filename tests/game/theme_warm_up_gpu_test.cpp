// The idle preload's warm-up on the GPU (Mesa's software rasteriser): the warmed look's first
// frame compiles no program, as the renderer counts them.

#include <gtest/gtest.h>

#include "engine/time/flow.hpp"
#include "game/theme_warm_up.hpp"
#include "drawn_round.hpp"
#include "game_harness.hpp"
#include "material_canvas.hpp"
#include "game/tiles/board_tile.hpp"
#include "game/tiles/tile_look.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/bleistift/theme.hpp"
#include "themes/catalog/look_override.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace game::testing {
namespace {

TEST(ThemeWarmUpOnGpu, TheWarmedLooksFirstFrameCompilesNoProgram) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  DrawnRound round(*renderer);
  ASSERT_TRUE(round.started);
  GameHarness& h = round.h;
  // Everything of the round's own look is compiled first.
  round.step(3);
  // The clay look last: the selection keeps it off, so it is forced for its switch.
  for (const int look : {themes::VezodarerTheme::ID, themes::CeramicTheme::ID, themes::ClayTheme::ID}) {
    SCOPED_TRACE(look);
    bool done = false;
    ThemeWarmUpHooks hooks{[] { return true; }, [] { return true; }};
    engine::start_flow(h.game(), _preload_theme(h.game(), look, hooks,
                                                [&done](bool completed, int) { done = completed; }));
    for (int i = 0; i < 10 && !done; ++i) {
      round.step();
    }
    ASSERT_TRUE(done);
    const int before = renderer->programs_built();
    if (look == themes::ClayTheme::ID) {
      ASSERT_TRUE(themes::force_look(look));
    }
    h.game()._set_board_look(look, false, false);
    round.step();
    EXPECT_EQ(renderer->programs_built(), before);
  }
  themes::clear_forced_look();
}

// The pencil look's warm-up draws its ballpoint tile: a board cell of that look, drawn after it,
// builds no program of its own.
TEST(ThemeWarmUpOnGpu, ThePencilWarmUpMakesTheBallpointTilesProgram) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  DrawnRound round(*renderer);
  ASSERT_TRUE(round.started);
  GameHarness& h = round.h;
  round.step(3);
  bool done = false;
  const ThemeWarmUpHooks hooks{[] { return true; }, [] { return true; }};
  engine::start_flow(h.game(), _preload_theme(h.game(), themes::PaperTheme::ID, hooks,
                                              [&done](bool completed, int) { done = completed; }));
  for (int i = 0; i < 10 && !done; ++i) {
    round.step();
  }
  ASSERT_TRUE(done);
  round.step();  // the target is gone

  const game::TileLook look =
      game::TileLook::from(themes::PaperTheme::LOOK, themes::PaperTheme::ID);
  std::unique_ptr<game::BoardTile> tile = game::make_square(themes::PEN_INK, true, look);
  tile->set_size({72, 72});
  tile->face()->set_size({72, 72});
  themes::PencilArt::apply_tile(*tile, themes::PEN_INK, true, themes::PEN_STYLE);
  h.game().add_child(std::move(tile));
  const int before = renderer->programs_built();
  round.step();
  EXPECT_EQ(renderer->programs_built(), before);
}

}  // namespace
}  // namespace game::testing

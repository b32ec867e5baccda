// The idle preload's warm-up on the GPU (Mesa's software rasteriser): the warmed look's first
// frame compiles no program, as the renderer counts them.

#include <gtest/gtest.h>

#include "engine/time/flow.hpp"
#include "game/theme_warm_up.hpp"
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
  TempFolder user;
  GameHarness h(user.path());
  ASSERT_TRUE(h.start_round());
  auto target = engine::RenderTarget::create(720, 1280);
  const auto draw = [&] {
    target->bind();
    renderer->render(*h.tree().get_root(), 720, 1280);
    h.tree().notify_frame_drawn();
  };
  // Everything of the round's own look is compiled first.
  for (int i = 0; i < 3; ++i) {
    h.frames(1);
    draw();
  }
  // The clay look last: the selection keeps it off, so it is forced for its switch.
  for (const int look : {themes::VezodarerTheme::ID, themes::CeramicTheme::ID, themes::ClayTheme::ID}) {
    SCOPED_TRACE(look);
    bool done = false;
    ThemeWarmUpHooks hooks{[] { return true; }, [] { return true; }};
    engine::start_flow(h.game(), _preload_theme(h.game(), look, hooks,
                                                [&done](bool completed, int) { done = completed; }));
    for (int i = 0; i < 10 && !done; ++i) {
      h.frames(1);
      draw();
    }
    ASSERT_TRUE(done);
    const int before = renderer->programs_built();
    if (look == themes::ClayTheme::ID) {
      ASSERT_TRUE(themes::force_look(look));
    }
    h.game()._set_board_look(look, false, false);
    h.frames(1);
    draw();
    EXPECT_EQ(renderer->programs_built(), before);
  }
  themes::clear_forced_look();
}

// The pencil look's warm-up draws its ballpoint tile: a board cell of that look, drawn after it,
// builds no program of its own.
TEST(ThemeWarmUpOnGpu, ThePencilWarmUpMakesTheBallpointTilesProgram) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  TempFolder user;
  GameHarness h(user.path());
  ASSERT_TRUE(h.start_round());
  auto target = engine::RenderTarget::create(720, 1280);
  const auto draw = [&] {
    target->bind();
    renderer->render(*h.tree().get_root(), 720, 1280);
    h.tree().notify_frame_drawn();
  };
  for (int i = 0; i < 3; ++i) {
    h.frames(1);
    draw();
  }
  bool done = false;
  const ThemeWarmUpHooks hooks{[] { return true; }, [] { return true; }};
  engine::start_flow(h.game(), _preload_theme(h.game(), themes::PaperTheme::ID, hooks,
                                              [&done](bool completed, int) { done = completed; }));
  for (int i = 0; i < 10 && !done; ++i) {
    h.frames(1);
    draw();
  }
  ASSERT_TRUE(done);
  h.frames(1);
  draw();  // the target is gone

  const game::TileLook look =
      game::TileLook::from(themes::PaperTheme::LOOK, themes::PaperTheme::ID);
  std::unique_ptr<game::BoardTile> tile = game::make_square(themes::PEN_INK, true, look);
  tile->set_size({72, 72});
  tile->face()->set_size({72, 72});
  themes::PencilArt::apply_tile(*tile, themes::PEN_INK, true, themes::PEN_STYLE);
  h.game().add_child(std::move(tile));
  const int before = renderer->programs_built();
  h.frames(1);
  draw();
  EXPECT_EQ(renderer->programs_built(), before);
}

}  // namespace
}  // namespace game::testing

// A round's first moves on the GPU (Mesa's software rasteriser) once the effect warm-up has run
// as a look comes into play: the drop ghost, the placements, a line clear with its ghosts and
// light, and a piece held under that light compile no program, as the renderer counts them.

#include <gtest/gtest.h>

#include "game/effect_warm_up.hpp"
#include "game_harness.hpp"
#include "material_canvas.hpp"
#include "themes/chrom/theme.hpp"
#include "themes/glasierte-keramik/theme.hpp"
#include "themes/glitch/theme.hpp"
#include "themes/holo/theme.hpp"

namespace game::testing {
namespace {

// The glass looks and the glazed one: their ghost, clear ghosts and lit cells are programs of
// their own.
TEST(RoundWarmUpOnGpu, PlacementsAndAClearCompileNoProgramAfterTheWarmUp) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  for (const int look : {themes::ChromeTheme::ID, themes::HoloTheme::ID, themes::GlitchTheme::ID,
                         themes::CeramicTheme::ID}) {
    SCOPED_TRACE(look);
    TempFolder user;
    GameHarness h(user.path(), {720, 1280},
                  scripted_trios({{row_of(4), row_of(1), row_of(1)}}));
    ASSERT_TRUE(h.start_round());
    Game& g = h.game();
    g._set_board_look(look, false, false);
    auto target = engine::RenderTarget::create(720, 1280);
    const auto step = [&](int count) {
      for (int i = 0; i < count; ++i) {
        h.frames(1);
        target->bind();
        renderer->render(*h.tree().get_root(), 720, 1280);
        h.tree().notify_frame_drawn();
      }
    };
    const auto step_until = [&](const std::function<bool()>& done) {
      for (int i = 0; i < 120 && !done(); ++i) step(1);
      return done();
    };
    // A drag drawn frame by frame, the ghost shown while the piece is held.
    const auto press = [&](int slot, board::Cell cell) {
      const engine::Vector2 at = h.slot_point(slot);
      const engine::Vector2 over = h.release_point(slot, at, cell, Pointer::Mouse);
      h.mouse_button(at, true);
      step(1);
      h.mouse_move(over);
      step(4);
      return over;
    };
    const auto release = [&](engine::Vector2 over) {
      h.mouse_button(over, false);
      step(2);
      ASSERT_TRUE(step_until([&] { return !g.is_placement_animating(); }));
    };
    // The look's first frames build what they show; the warm-up makes the rest at once.
    step(3);
    EffectWarmUp warm_up;
    const themes::BoardLook& board = g.board_look();
    for (int i = 0; i < 3 && !warm_up.made_all(look, board); ++i) {
      warm_up.tick(g, look, board, WarmPace::Arrival);
      step(1);
    }
    ASSERT_TRUE(warm_up.made_all(look, board));
    const int before = renderer->programs_built();
    release(press(0, {0, 0}));
    release(press(1, {0, 1}));  // stays, so the clear does not empty the board
    release(press(2, {0, 2}));
    ASSERT_TRUE(step_until([&] { return g.tray_piece(0) != nullptr; }));
    // The top row is full: the clear's ghosts break and its light runs over the board, under a
    // piece held at once.
    release(press(0, {4, 0}));
    release(press(1, {2, 2}));
    step(60);
    EXPECT_EQ(g.board_mask() & 0xFF, 0u) << "the top row was cleared";
    EXPECT_EQ(renderer->programs_built(), before);
  }
}

}  // namespace
}  // namespace game::testing

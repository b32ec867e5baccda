// The round's warm-up of the effects' programs on the GPU (Mesa's software rasteriser): once it
// has run, the first show of the combo's placement burst, vignette and breath, the milestone,
// the look's line clear and the Retro pixel overload compiles no program, as the renderer
// counts them.

#include <gtest/gtest.h>

#include "feedback/line_clears/line_clear_themes.hpp"
#include "game/effect_warm_up.hpp"
#include "game_harness.hpp"
#include "material_canvas.hpp"
#include "play/developer_commands.hpp"
#include "themes/neon/theme.hpp"
#include "themes/opal/theme.hpp"
#include "themes/retro-handheld/theme.hpp"
#include "themes/stage/look_stage_layers.hpp"

namespace game::testing {
namespace {

// Every effect the warm-up prepares, shown at once.
void show_effects(Game& g) {
  play::ComboEnergy& energy = g.components().combo_energy.get();
  energy.preview_combo(50);
  energy.sync_combo_lights();
  energy.satisfaction_burst({332, 640}, g.board_look().accent, 0, 20);
  auto& developer =
      dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(g.play_view()));
  developer.set_combo(50, 0);
  g.components().stage.get().retro_clear_burst(g.play_view().cell_center(27), 50, 2);
  g.components().rewards.get().celebrate(9, 10, false);
  auto* clears =
      dynamic_cast<line_clears::LineClearThemes*>(&g.components().line_clear_effects.get());
  ASSERT_NE(clears, nullptr);
  board::ClearResult two_lines;
  two_lines.lines = 2;
  two_lines.rows = {1};
  two_lines.columns = {1};
  clears->play(two_lines, 4);
}

TEST(EffectWarmUpOnGpu, AfterItTheEffectsFirstShowCompilesNoProgram) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  for (const int look : {themes::RetroTheme::ID, themes::NeonTheme::ID, themes::OpalTheme::ID}) {
    SCOPED_TRACE(look);
    TempFolder user;
    GameHarness h(user.path());
    ASSERT_TRUE(h.start_round());
    h.game()._set_board_look(look, false, false);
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
    EffectWarmUp warm_up;
    const std::size_t samples = effect_shader_samples(look).size();
    for (std::size_t i = 0; i < samples + 3 && !warm_up.made_all(look); ++i) {
      warm_up.tick(h.game(), look, WarmPace::One);
      h.frames(1);
      draw();
    }
    ASSERT_TRUE(warm_up.made_all(look));
    const int before = renderer->programs_built();
    show_effects(h.game());
    for (int i = 0; i < 20; ++i) {
      h.frames(1);
      draw();
    }
    EXPECT_EQ(renderer->programs_built(), before);
  }
}

}  // namespace
}  // namespace game::testing

// The round's warm-up of the effects' programs on the GPU (Mesa's software rasteriser): once it
// has run, the combo's first placement burst, vignette and breath, the milestone and the Retro
// pixel overload compile no program, as the renderer counts them.

#include <gtest/gtest.h>

#include "engine/time/flow.hpp"
#include "game/effect_warm_up.hpp"
#include "game_harness.hpp"
#include "material_canvas.hpp"
#include "play/developer_commands.hpp"
#include "themes/stage/look_stage_layers.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace game::testing {
namespace {

TEST(EffectWarmUpOnGpu, AfterItTheEffectsFirstShowCompilesNoProgram) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  TempFolder user;
  GameHarness h(user.path());
  ASSERT_TRUE(h.start_round());
  h.game()._set_board_look(themes::RetroTheme::ID, false, false);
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
  const std::vector<engine::ShaderSample> samples = effect_shader_samples(themes::RetroTheme::ID);
  std::size_t made = 0;
  engine::start_flow(h.game(), _warm_effect_programs(h.game(), samples, [] { return WarmPace::One; },
                                                     [&made](std::string_view) { ++made; }));
  for (std::size_t i = 0; i < samples.size() + 3 && made < samples.size(); ++i) {
    h.frames(1);
    draw();
  }
  ASSERT_EQ(made, samples.size());
  const int before = renderer->programs_built();
  play::ComboEnergy& energy = h.game().components().combo_energy.get();
  energy.preview_combo(50);
  energy.sync_combo_lights();
  energy.satisfaction_burst({332, 640}, h.game().board_look().accent, 0, 20);
  auto& developer =
      dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(h.game().play_view()));
  developer.set_combo(50, 0);
  h.game().components().stage.get().retro_clear_burst(h.game().play_view().cell_center(27), 50, 2);
  h.game().components().rewards.get().celebrate(9, 10, false);
  for (int i = 0; i < 20; ++i) {
    h.frames(1);
    draw();
  }
  EXPECT_EQ(renderer->programs_built(), before);
}

}  // namespace
}  // namespace game::testing

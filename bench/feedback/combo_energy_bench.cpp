// The combo energy's cost per frame on the headless play screen at a high combo: the
// atmosphere's field at its limit (36 motifs on three layers), the glow ring breathing, the
// vignette, the score heart and a satisfaction burst every 20 frames, with the drawing record
// of the three depth layers. No GPU: the logic and the recording alone. The frame it adds on
// the GPU is the frame benchmark's `porzellan-combo-50` case.
//
// Counter: `live` (atmosphere particles at the end).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/render/control.hpp"
#include "feedback/energy/combo_atmosphere.hpp"
#include "feedback/energy/combo_energy_component.hpp"
#include "play/components.hpp"
#include "play/play_context.hpp"
#include "stub_play.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace {

class HighComboView final : public play::testing::StubPlayView {
 public:
  explicit HighComboView(int id) : look(id) {
    record = themes::ThemeCatalog::resolve(id, themes::BOARD_LOOKS[std::size_t(id)]);
  }
  play::BoardNodes board_nodes() const override { return {board, nullptr, {}}; }
  engine::Rect2 board_rect() const override { return {{37, 300}, {590, 590}}; }
  engine::Vector2 logical_size() const override { return {664, 1230}; }
  int look_id() const override { return look; }
  const themes::BoardLook& board_look() const override { return record; }
  int combo_level() const override { return combo; }
  const std::string& shell_mode() const override { return mode; }

  engine::Control* board = nullptr;
  int look;
  themes::BoardLook record;
  int combo = 0;
  std::string mode = "play";
};

constexpr int kCombo = 50;

void BM_ComboEnergyHeadless(benchmark::State& state) {
  engine::SceneTree tree;
  tree.set_headless(true);
  tree.set_viewport_size({720, 1280});
  auto* host = tree.get_root()->add_child(std::make_unique<engine::Control>("Game"));
  HighComboView view(int(state.range(0)));
  view.board = host->add_child(std::make_unique<engine::Control>("Board"));
  play::testing::NullShellCommands shell;
  play::testing::NullLookCommands looks;
  play::testing::NullSettingsCommands settings;
  play::Components components;
  auto energy = std::make_unique<feedback::energy::ComboEnergyComponent>(
      play::PlayContext{view, shell, looks, settings, components, *host}, 3);
  // Climb to the combo so the field fills up, then run it for a while.
  for (int c = 0; c <= kCombo; ++c) {
    view.combo = c;
    energy->sync_combo_lights();
  }
  constexpr double kStep = 1.0 / 60.0;
  for (int i = 0; i < 600; ++i) {
    tree.process_frame(kStep);
    energy->sync_visual_energy(kStep, true);
  }
  std::uint64_t frame = 0;
  for (auto _ : state) {
    tree.process_frame(kStep);
    energy->sync_visual_energy(kStep, true);
    if (++frame % 20 == 0) energy->satisfaction_burst({332, 600}, view.record.accent, view.look, 20);
    for (feedback::energy::DepthLayer* layer : energy->atmosphere().layers()) {
      layer->update_draw_commands();
    }
  }
  state.counters["live"] = double(energy->atmosphere().model().particles().size());
  energy.reset();
  tree.get_root()->remove_child(host);
}
// Porzellan (36 at its limit), Holo and Chrome (its own seats and pieces).
BENCHMARK(BM_ComboEnergyHeadless)->Arg(0)->Arg(6)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

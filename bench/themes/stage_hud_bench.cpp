// The looks' per-frame work in the headless game node (no GPU): one stage sync with a running
// round in each look family, and one heads-up refresh (what every placement and every step of a
// look blend costs the display). Both stay far below a frame; the drawing they feed is measured
// by the frame benchmark.

#include <benchmark/benchmark.h>

#include <memory>

#include "game_harness.hpp"

namespace {

using game::testing::GameHarness;
using game::testing::TempFolder;

struct Round {
  Round() : harness(folder.path()) {
    harness.start_round();
    harness.frames(30);
  }
  TempFolder folder;
  GameHarness harness;
};

Round& round() {
  static Round r;
  return r;
}

void BM_StageSync(benchmark::State& state) {
  game::Game& g = round().harness.game();
  g._set_board_look(int(state.range(0)), false, false);
  play::StageLayers& stage = g.components().stage.get();
  // Neon and Apricot: a full buffer of impulses to age.
  for (int i = 0; i < 4; ++i) stage.queue_surface_impulse({100.0f * float(i + 1), 500}, 1.64f);
  for (auto _ : state) stage.sync(1.0 / 60.0);
}
BENCHMARK(BM_StageSync)
    ->ArgName("look")
    ->Arg(0)
    ->Arg(1)
    ->Arg(6)
    ->Arg(13)
    ->Arg(14)
    ->Arg(15)
    ->Unit(benchmark::kMicrosecond);

void BM_HudRefresh(benchmark::State& state) {
  game::Game& g = round().harness.game();
  g._set_board_look(int(state.range(0)), false, false);
  play::HudPresentation& hud = g.components().hud.get();
  const play::HudNodes nodes = g.play_view().hud_nodes();
  for (auto _ : state) hud.restyle(nodes);
}
BENCHMARK(BM_HudRefresh)->ArgName("look")->Arg(1)->Arg(14)->Arg(15)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The headless game node playing 1000 placements with simulated mouse drags; reports the median
// and worst frame time (target: median under 1 ms, no GPU).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "board/board_sim.hpp"
#include "game_harness.hpp"

namespace {

using game::testing::GameHarness;
using game::testing::TempFolder;

// The first slot and origin where a remaining piece fits, or slot -1.
std::pair<int, board::Cell> first_move(game::Game& g) {
  board::ShapeDataCache cache;
  for (int slot = 0; slot < 3; ++slot) {
    const game::PieceControl* piece = g.tray_piece(slot);
    if (piece == nullptr) continue;
    const board::OriginProbe probe =
        board::sim_first_legal_origin(g.board_mask(), cache.sim_shape_data(piece->shape()));
    if (probe.found) return {slot, {probe.origin.x, probe.origin.y}};
  }
  return {-1, {}};
}

void BM_GamePlaysPlacements(benchmark::State& state) {
  constexpr int kPlacements = 1000;
  std::vector<double> frame_ms;
  for (auto _ : state) {
    TempFolder folder;
    GameHarness h(folder.path());
    engine::SceneTree& tree = h.tree();
    const auto timed_frames = [&](int count) {
      for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        tree.process_frame(game::testing::kFrame);
        frame_ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
      }
    };
    int placed = 0;
    while (placed < kPlacements) {
      game::Game& g = h.game();
      if (g.shell_mode() != "play") {
        if (g.shell_mode() == "result") g._show_home();
        g._request_start();
        timed_frames(3);
        continue;
      }
      if (g.is_placement_animating()) {
        timed_frames(1);
        continue;
      }
      const auto [slot, target] = first_move(g);
      if (slot < 0) {
        timed_frames(1);
        continue;
      }
      const engine::Vector2 press = h.slot_point(slot);
      const engine::Vector2 release =
          h.release_point(slot, press, target, game::testing::Pointer::Mouse);
      h.mouse_button(press, true);
      timed_frames(1);
      for (int step = 1; step <= 4; ++step) {
        h.mouse_move(press + (release - press) * (float(step) / 4.0f));
        timed_frames(1);
      }
      h.mouse_button(release, false);
      timed_frames(4);
      ++placed;
    }
  }
  std::sort(frame_ms.begin(), frame_ms.end());
  if (!frame_ms.empty()) {
    state.counters["median_frame_ms"] = frame_ms[frame_ms.size() / 2];
    state.counters["p99_frame_ms"] = frame_ms[frame_ms.size() * 99 / 100];
    state.counters["worst_frame_ms"] = frame_ms.back();
    state.counters["frames"] = double(frame_ms.size());
  }
}
BENCHMARK(BM_GamePlaysPlacements)->Unit(benchmark::kMillisecond)->Iterations(1);

// The frames of a board clear's feedback in the headless game node, without drawing: the 64
// ghosts' tweens, the ring shock moving and recolouring every tile, the lanes and the juice
// layer at a board clear's load. Per frame of the 0.97 s the shock runs (target: well under the
// frame's budget).
void BM_BoardClearFeedbackFrames(benchmark::State& state) {
  TempFolder folder;
  GameHarness h(folder.path());
  h.start_round();
  game::Game& g = h.game();
  g._set_board_look(1, false);
  h.frames(30);
  board::ClearResult result =
      board::lines_cleared({0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7});
  const std::vector<int> placed{27, 28, 35, 36};
  std::vector<double> frame_ms;
  for (auto _ : state) {
    play::DropFeedback& drop = g.components().drop_feedback.get();
    board::ClearResult clear = result;
    const auto start = std::chrono::steady_clock::now();
    drop.contact(placed, clear, g.board_look().accent);
    drop.animate_line_clear(clear);
    drop.placement_impact(placed, clear.indices, true);
    frame_ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    for (int i = 0; i < 60; ++i) {
      const auto frame_start = std::chrono::steady_clock::now();
      h.tree().process_frame(game::testing::kFrame);
      frame_ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame_start)
              .count());
    }
  }
  std::sort(frame_ms.begin(), frame_ms.end());
  if (!frame_ms.empty()) {
    state.counters["median_frame_ms"] = frame_ms[frame_ms.size() / 2];
    state.counters["p99_frame_ms"] = frame_ms[frame_ms.size() * 99 / 100];
    state.counters["worst_frame_ms"] = frame_ms.back();
  }
}
BENCHMARK(BM_BoardClearFeedbackFrames)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

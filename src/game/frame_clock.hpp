#pragma once
// Time since start-up from frame deltas, so tests and headless runs are deterministic (also while
// the tree is paused), and the rate limit of the frame-spike record (game_frame.cpp).

#include <cstdint>

namespace game {

struct FrameClock {
  std::int64_t run_time_ms = 0;
  double run_time_exact_ms = 0.0;
  std::uint64_t processor = 0;  // the tree's frame processor that advances the clock
  std::int64_t last_frame_spike_ms = -100000;
};

}  // namespace game

// The sound bank's cost on one core: what one frame's slice takes against its 2100 µs budget,
// how many frames a fresh voice needs before "place" and "start" can play, and building all
// twelve banks without a budget.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include "sound/sound_bank_builder.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct NeverEnds final : sound::SliceClock {
  std::uint64_t now_usec() override { return 0; }
};

// Frames (slices on the real clock) until a fresh voice has `event` in its bank in progress.
int frames_until(int voice, std::string_view event) {
  sound::SoundStore store;
  sound::SoundBankBuilder builder(sound::system_slice_clock(), store);
  builder.request(voice);
  int frames = 0;
  while (!builder.working().has(event)) {
    builder.run_slice();
    ++frames;
  }
  return frames;
}

void BM_FrameSlice(benchmark::State& state) {
  std::vector<double> slice_us;
  double frames = 0;
  int builds = 0;
  for (auto _ : state) {
    sound::SoundStore store;  // a fresh voice: nothing cached
    sound::SoundBankBuilder builder(sound::system_slice_clock(), store);
    const int voice = builds % sound::VOICE_COUNT;
    builder.request(voice);
    while (builder.job() >= 0) {
      const auto begin = Clock::now();
      builder.run_slice();
      slice_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
      ++frames;
    }
    benchmark::DoNotOptimize(store.bank(voice));
    ++builds;
  }
  std::sort(slice_us.begin(), slice_us.end());
  double place = 0, start = 0;
  for (int voice = 0; voice < sound::VOICE_COUNT; ++voice) {
    place = std::max(place, static_cast<double>(frames_until(voice, "place")));
    start = std::max(start, static_cast<double>(frames_until(voice, "start")));
  }
  state.counters["slice_median_us"] = slice_us[slice_us.size() / 2];
  state.counters["slice_p90_us"] = slice_us[slice_us.size() * 9 / 10];
  state.counters["slice_max_us"] = slice_us.back();
  state.counters["budget_us"] = static_cast<double>(sound::SoundBankBuilder::SLICE_BUDGET_USEC);
  state.counters["frames_per_bank"] = frames / builds;
  state.counters["frames_to_place_max"] = place;
  state.counters["frames_to_start_max"] = start;
}
// One build of every voice.
BENCHMARK(BM_FrameSlice)->Unit(benchmark::kMillisecond)->Iterations(sound::VOICE_COUNT);

void BM_AllTwelveBanks(benchmark::State& state) {
  for (auto _ : state) {
    sound::SoundStore store;
    NeverEnds clock;
    sound::SoundBankBuilder builder(clock, store);
    for (int voice = 0; voice < sound::VOICE_COUNT; ++voice) {
      builder.request(voice);
      builder.run_slice();  // a clock that never moves: the whole bank in one slice
    }
    benchmark::DoNotOptimize(store.bank(sound::VOICE_COUNT - 1));
  }
}
BENCHMARK(BM_AllTwelveBanks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

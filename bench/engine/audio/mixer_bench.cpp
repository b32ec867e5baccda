// Callback cost of a busy moment: 11 voices resampled at the game's pitch range, four of them
// through the reverb bus. One iteration is one 1 024-frame block (21.3 ms of audio at 48 kHz);
// "block_share_pct" is the share of that block's duration spent mixing it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/audio/mixer.hpp"

namespace {

// Builds a sine with its third harmonic at a third of the strength. The amplitudes add up to at
// most 12000, well inside the 16-bit range, so the cast cannot overflow.
engine::SharedSample tone(double hz, double seconds) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * engine::kPcmSampleRate));
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    const double t = static_cast<double>(i) / engine::kPcmSampleRate;
    pcm[i] = static_cast<std::int16_t>(9000.0 * std::sin(2.0 * std::numbers::pi * hz * t) +
                                       3000.0 * std::sin(2.0 * std::numbers::pi * 3.0 * hz * t));
  }
  return engine::make_pcm16_sample(pcm, 0);
}

void BM_MixElevenVoicesWithReverb(benchmark::State& state) {
  constexpr int kFrames = 1024;
  constexpr int kVoices = 11;
  engine::Mixer mixer;
  const engine::BusId reverb = mixer.add_bus("LumenReverb");
  // With no dry part and a full wet part, the bus passes on only the reverberated signal of the
  // voices sent to it.
  mixer.set_bus_reverb(reverb, {.dry = 0.0f,
                                .wet = 1.0f,
                                .room_size = 0.43f,
                                .damping = 0.55f,
                                .predelay_ms = 19.0f,
                                .predelay_feedback = 0.14f});
  std::vector<engine::AudioPlayer> players;
  for (int i = 0; i < kVoices; ++i) {
    engine::AudioPlayer player = mixer.create_player();
    player.set_sample(tone(220.0 + 40.0 * i, 20.0));
    // Spreads the pitch evenly over the range: voice 0 gets 0.68, voice 5 gets 1.89 and voice 10
    // gets 3.1. The divisor needs at least two voices.
    player.set_pitch_scale(0.68f + (3.1f - 0.68f) * i / (kVoices - 1));
    player.set_volume_db(-12.0f);
    player.set_polyphony(i % 2 ? 3 : 1);
    if (i < 4) player.set_bus(reverb);
    player.play();
    players.push_back(std::move(player));
  }
  // Two floats for each frame, 2048 in all.
  std::vector<float> out(2 * kFrames);
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    mixer.mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
    for (auto& player : players) {
      // Keeps the load constant. At pitch 3.1 a 20-second tone is over after about 6.5 seconds of
      // output, roughly 300 blocks, and the later blocks would mix fewer voices.
      if (!player.is_playing()) player.play();
    }
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
  const double block_seconds = static_cast<double>(kFrames) / mixer.output_rate();
  const double per_block =
      elapsed.count() / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  // A mean of 213 µs for a block of 21.3 ms gives about 1 percent. The iteration count is raised
  // to at least 1 above, so the mean never divides by zero.
  state.counters["block_share_pct"] = 100.0 * per_block / block_seconds;
}
BENCHMARK(BM_MixElevenVoicesWithReverb)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

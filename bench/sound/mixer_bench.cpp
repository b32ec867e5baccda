// What the mixer costs the audio thread per 1024-frame block at 48 kHz while the game's
// heaviest moment sounds: eleven voices at once, eight dry on Master and three on the Lumen
// reverb bus, all resampled from 22 050 Hz at pitches other than 1. Budget for comparison: a
// block lasts 21.3 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "sound/routing/lumen_audio.hpp"

namespace {

engine::SharedSample long_tone(double hz) {
  std::vector<std::int16_t> pcm(22050 * 20);
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    pcm[i] = std::int16_t(9000.0 * std::sin(2.0 * 3.14159265 * hz * double(i) / 22050.0));
  }
  return engine::make_pcm16_sample(pcm);
}

void BM_MixBlockElevenVoicesWithReverb(benchmark::State& state) {
  engine::Mixer mixer(engine::Mixer::kDefaultRate);
  std::vector<engine::AudioPlayer> dry;
  for (int i = 0; i < 8; ++i) {
    dry.push_back(mixer.create_player());
    dry.back().set_sample(long_tone(220.0 * (1 + i)));
    dry.back().set_pitch_scale(0.68f + 0.1f * float(i));
    dry.back().set_volume_db(-12.0f);
    dry.back().play();
  }
  sound::LumenAudio wet(mixer);
  engine::AudioPlayer source = mixer.create_player();
  source.set_sample(long_tone(330.0));
  source.set_pitch_scale(1.3f);
  source.set_volume_db(-10.0f);
  for (int i = 0; i < sound::LumenAudio::POLYPHONY; ++i) wet.send_reverb(source, 0.42);
  std::vector<float> out(std::size_t(engine::Mixer::kBlockFrames) * 2);
  mixer.mix(out.data(), engine::Mixer::kBlockFrames);  // apply the commands before timing
  int sounding = wet.player().active_voices();
  for (const engine::AudioPlayer& player : dry) sounding += player.active_voices();
  // The tones last 20 s; every 15 s of blocks they start again, outside the timing.
  constexpr int RESTART_BLOCKS = 15 * 48000 / engine::Mixer::kBlockFrames;
  int blocks = 0;
  for (auto _ : state) {
    if (++blocks == RESTART_BLOCKS) {
      state.PauseTiming();
      blocks = 0;
      for (engine::AudioPlayer& player : dry) player.play();
      for (int i = 0; i < sound::LumenAudio::POLYPHONY; ++i) wet.send_reverb(source, 0.42);
      mixer.mix(out.data(), engine::Mixer::kBlockFrames);
      state.ResumeTiming();
    }
    mixer.mix(out.data(), engine::Mixer::kBlockFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = sounding;
  state.counters["block_budget_us"] = 1e6 * engine::Mixer::kBlockFrames / 48000.0;
}
BENCHMARK(BM_MixBlockElevenVoicesWithReverb)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

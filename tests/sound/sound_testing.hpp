#pragma once
// Helpers of the sound tests: a clock the test moves, building a bank to its end, reading a
// sample back as 16-bit PCM and a digest of a whole bank.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/os/sha256.hpp"
#include "sound/sound_bank_builder.hpp"

namespace sound_testing {

// Every read moves the time on by `step` µs; a step of 0 never ends a slice early.
struct StepClock final : sound::SliceClock {
  explicit StepClock(std::uint64_t step_usec = 0) : step(step_usec) {}
  std::uint64_t now_usec() override { return now += step; }
  std::uint64_t now = 0;
  std::uint64_t step;
};

inline std::vector<std::int16_t> pcm(const engine::SharedSample& sample) {
  std::vector<std::int16_t> out;
  if (!sample) return out;
  out.reserve(sample->data.size());
  for (float value : sample->data) {
    out.push_back(static_cast<std::int16_t>(std::lround(value * 32768.0f)));
  }
  return out;
}

// Runs slices until the builder is idle; returns how many it took.
inline int run_to_idle(sound::SoundBankBuilder& builder, int limit = 100000) {
  int slices = 0;
  while (builder.job() >= 0 && slices < limit) {
    builder.run_slice();
    ++slices;
  }
  return slices;
}

inline const sound::SoundBank& build_bank(sound::SoundStore& store, int voice) {
  StepClock clock;
  sound::SoundBankBuilder builder(clock, store);
  builder.request(voice);
  run_to_idle(builder);
  return *store.bank(voice);
}

// SHA-256 of every event's PCM, little-endian, in event order.
inline std::string bank_digest(const sound::SoundBank& bank) {
  engine::Sha256 hash;
  for (const auto& sample : bank.events) {
    for (std::int16_t value : pcm(sample)) {
      const auto bits = static_cast<std::uint16_t>(value);
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(bits & 0xFF),
                                     static_cast<std::uint8_t>(bits >> 8)};
      hash.update(std::span<const std::uint8_t>(bytes, 2));
    }
  }
  return engine::digest_hex(hash.finish());
}

}  // namespace sound_testing

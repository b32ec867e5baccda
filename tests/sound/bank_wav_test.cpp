// The listening file of a bank: the engine's decoder reads it back as the very samples, in event
// order, with a quarter second of silence after each.

#include <gtest/gtest.h>

#include "engine/audio/wav_decoder.hpp"
#include "sound/bank_wav.hpp"
#include "sound_testing.hpp"

namespace {

TEST(BankWav, DecodesToEveryEventInOrderWithGaps) {
  sound::SoundStore store;
  const sound::SoundBank& bank = sound_testing::build_bank(store, 9);
  const auto pcm = sound::bank_listening_pcm(bank);
  const auto bytes = sound::wav_pcm16(pcm, sound::MIX_RATE);
  engine::WavFormat format;
  const engine::SharedSample decoded = engine::decode_wav(bytes, "voice 9", &format);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(format.bits_per_sample, 16);
  EXPECT_EQ(format.channels, 1);
  EXPECT_EQ(format.sample_rate, sound::MIX_RATE);
  ASSERT_EQ(sound_testing::pcm(decoded), pcm);
  std::size_t at = 0;
  for (const auto& event : bank.events) {
    const auto values = sound_testing::pcm(event);
    EXPECT_TRUE(std::equal(values.begin(), values.end(), pcm.begin() + static_cast<std::ptrdiff_t>(at)));
    at += values.size();
    for (int i = 0; i < sound::BANK_WAV_GAP_SAMPLES; ++i) ASSERT_EQ(pcm[at + static_cast<std::size_t>(i)], 0);
    at += sound::BANK_WAV_GAP_SAMPLES;
  }
  EXPECT_EQ(at, pcm.size());
}

}  // namespace

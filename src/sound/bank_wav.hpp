#pragma once
// A voice's seven events in one WAV file for listening: 16-bit mono at the bank's rate, in
// event order, each followed by a quarter second of silence.

#include <cstdint>
#include <string>
#include <vector>

#include "sound/sound_bank.hpp"

namespace sound {

inline constexpr int BANK_WAV_GAP_SAMPLES = MIX_RATE / 4;

// The bytes of a RIFF WAV file of 16-bit mono PCM.
std::vector<std::uint8_t> wav_pcm16(const std::vector<std::int16_t>& pcm, int rate);

// Every event of `bank` back to back with gaps, as 16-bit PCM.
std::vector<std::int16_t> bank_listening_pcm(const SoundBank& bank);

}  // namespace sound

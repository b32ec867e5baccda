#pragma once
// RIFF/WAVE encoding of signed 16-bit mono PCM, the format of the game's recorded sounds.

#include <cstdint>
#include <span>
#include <string>

namespace asset_gen {

std::string encode_wav_pcm16_mono(std::span<const std::int16_t> samples, int sample_rate);

}  // namespace asset_gen

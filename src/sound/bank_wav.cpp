/*
 * Flattens a sound bank into 16-bit samples and wraps such samples in a 44-byte WAV header.
 */
#include "sound/bank_wav.hpp"

#include <cmath>

namespace sound {
namespace {

// Lowest byte first, as RIFF wants it on any host: 0x01020304 is written as 04 03 02 01.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void put_tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> wav_pcm16(const std::vector<std::int16_t>& pcm, int rate) {
  const auto data_bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + data_bytes);
  put_tag(out, "RIFF");
  // The RIFF size leaves out the first 8 bytes of the file, hence 36 and not 44: 100 samples give
  // 200 data bytes and a size of 236.
  put_u32(out, 36 + data_bytes);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put_u32(out, 16);
  put_u16(out, 1);  // PCM
  put_u16(out, 1);  // mono
  put_u32(out, static_cast<std::uint32_t>(rate));
  // Bytes per second: one mono frame is 2 bytes, the block size written next.
  put_u32(out, static_cast<std::uint32_t>(rate) * 2);
  put_u16(out, 2);
  put_u16(out, 16);
  put_tag(out, "data");
  put_u32(out, data_bytes);
  for (std::int16_t value : pcm) put_u16(out, static_cast<std::uint16_t>(value));
  return out;
}

std::vector<std::int16_t> bank_listening_pcm(const SoundBank& bank) {
  std::vector<std::int16_t> out;
  for (const auto& sample : bank.events) {
    // An event the bank lacks adds neither samples nor a gap.
    if (!sample) continue;
    for (float value : sample->data) {
      out.push_back(static_cast<std::int16_t>(std::lround(value * 32768.0f)));
    }
    out.insert(out.end(), BANK_WAV_GAP_SAMPLES, 0);
  }
  return out;
}

}  // namespace sound

#pragma once
// Decoding of RIFF/WAVE files: 8-, 16-, 24- and 32-bit integer PCM and 32/64-bit float, mono or
// stereo, any sample rate. A file that cannot be decoded (among them one whose audio data is cut
// off, or one in a compressed encoding) is reported as one engine error and yields no sample; it
// never throws.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio_sample.hpp"

namespace engine {

// How a decoded file stored its audio, for callers that insist on one format.
struct WavFormat {
  bool floating_point = false;  // IEEE float rather than integer PCM
  int bits_per_sample = 0;
  int channels = 0;
  int sample_rate = 0;
};

// `name` identifies the data in the error report (usually its path). `format`, when given, is
// filled in for a file that decodes. A caller that reports failures its own way passes
// `problem`: it receives the reason instead of an engine error being raised.
SharedSample decode_wav(std::span<const std::uint8_t> bytes, std::string_view name,
                        WavFormat* format = nullptr, std::string* problem = nullptr);
SharedSample load_wav_file(const std::filesystem::path& path);

}  // namespace engine

#pragma once
// Decoding of RIFF/WAVE files: 8-, 16-, 24- and 32-bit integer PCM and 32/64-bit float, mono or
// stereo, any sample rate. A file that cannot be decoded is reported as one engine error and
// yields no sample; it never throws.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/audio/audio_sample.hpp"

namespace engine {

// `name` identifies the data in the error report (usually its path).
SharedSample decode_wav(std::span<const std::uint8_t> bytes, std::string_view name);
SharedSample load_wav_file(const std::filesystem::path& path);

}  // namespace engine

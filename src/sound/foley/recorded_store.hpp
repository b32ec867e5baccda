#pragma once
// The recorded sound files of the looks, each loaded on its first use and kept for the process.
// A file is checked as it loads: 16-bit integer PCM, mono, and for a note ladder whole notes of
// CHUNK_SAMPLES samples (the clear sound counts notes by that length, so anything else would
// play noise). A file that is absent or fails the check counts as missing: it is named in one
// engine warning and the look plays its fallback. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_sample.hpp"
#include "engine/audio/wav_decoder.hpp"

namespace sound::foley {

enum class RecordedKind {
  Sample,
  Ladder,  // consecutive notes of CHUNK_SAMPLES samples each
};

// Why a decoded file cannot be played as `kind`, or nullopt when it can.
std::optional<std::string> recorded_problem(const engine::WavFormat& format,
                                            const engine::AudioSample& sample, RecordedKind kind);

class RecordedStore {
 public:
  // Turns a resource path into the file to read.
  using Resolver = std::function<std::string(std::string_view resource_path)>;

  // The store of the game, reading the build's resource folders.
  static RecordedStore& process_store();

  explicit RecordedStore(Resolver resolve);

  // The sample of a resource path, or null when it is missing or bad; a path is read once.
  engine::SharedSample get(std::string_view resource_path,
                           RecordedKind kind = RecordedKind::Sample);

 private:
  engine::SharedSample load(std::string_view resource_path, RecordedKind kind) const;

  Resolver resolve_;
  std::map<std::string, engine::SharedSample, std::less<>> loaded_;
};

}  // namespace sound::foley

/*
 * Loads recorded sounds on demand: get() answers from loaded_, and on a first request load()
 * resolves the path, reads, decodes and checks the file. Failures are stored as well, as null
 * samples, so a bad file is read and warned about once per store and not tried again.
 */
#include "sound/foley/recorded_store.hpp"

#include <cstdint>
#include <span>

#include "engine/core/log.hpp"
#include "engine/os/files.hpp"
#include "engine/os/resource_paths.hpp"
#include "sound/sound_events.hpp"

namespace sound::foley {
namespace {

// Far above any sound of the game; a larger file is not one of ours.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{8} << 20;

}  // namespace

std::optional<std::string> recorded_problem(const engine::WavFormat& format,
                                            const engine::AudioSample& sample, RecordedKind kind) {
  if (format.floating_point || format.bits_per_sample != 16) return "not 16-bit PCM";
  if (format.channels != 1) return "not mono";
  if (kind == RecordedKind::Ladder) {
    const std::size_t frames = sample.frame_count();
    // The first test also refuses an empty file, which the remainder alone would let through, as 0
    // divides evenly.
    if (frames < CHUNK_SAMPLES || frames % CHUNK_SAMPLES != 0) {
      return "not whole notes of " + std::to_string(CHUNK_SAMPLES) + " samples";
    }
  }
  return std::nullopt;
}

RecordedStore& RecordedStore::process_store() {
  static RecordedStore store([](std::string_view path) {
    return engine::resolve_resource_path(path);
  });
  return store;
}

RecordedStore::RecordedStore(Resolver resolve) : resolve_(std::move(resolve)) {}

engine::SharedSample RecordedStore::get(std::string_view resource_path, RecordedKind kind) {
  // A hit may be null, the memory of an earlier failure. `kind` is not part of the key, so the
  // first request for a path decides which check it gets.
  if (auto found = loaded_.find(resource_path); found != loaded_.end()) return found->second;
  engine::SharedSample sample = load(resource_path, kind);
  loaded_.emplace(std::string(resource_path), sample);
  return sample;
}

engine::SharedSample RecordedStore::load(std::string_view resource_path, RecordedKind kind) const {
  const std::string file = resolve_(resource_path);
  const auto bytes = engine::read_file(file, MAX_FILE_BYTES);
  if (!bytes) {
    engine::push_warning("Tondatei fehlt", file + "; der Look spielt seinen Ersatzklang");
    return nullptr;
  }
  engine::WavFormat format;
  std::string problem;
  // A view into `bytes` without a copy, so `bytes` must live until decoding is done.
  const auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  engine::SharedSample sample = engine::decode_wav(data, file, &format, &problem);
  if (sample) {
    if (auto wrong = recorded_problem(format, *sample, kind)) problem = *wrong;
  }
  // A file that decodes but fails recorded_problem is dropped here too.
  if (!sample || !problem.empty()) {
    engine::push_warning("Tondatei unbrauchbar",
                         file + ": " + problem + "; der Look spielt seinen Ersatzklang");
    return nullptr;
  }
  return sample;
}

}  // namespace sound::foley

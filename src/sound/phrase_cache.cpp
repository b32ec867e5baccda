/*
 * Works out how far apart ladder notes must start, cuts phrases with that spacing, and keeps the
 * cuts for reuse.
 */
#include "sound/phrase_cache.hpp"

#include <algorithm>
#include <cmath>

namespace sound {

int line_clear_spacing(double pitch) {
  if (!(pitch > MAX_LINE_CLEAR_TEMPO)) return CHUNK_SAMPLES;
  // The heard distance is spacing / pitch. At pitch 1.6 the chunk grows by 1.6 / 1.28 = 1.25, then
  // rounds up to a multiple of 16.
  const double steps = std::ceil(CHUNK_SAMPLES * pitch / (MAX_LINE_CLEAR_TEMPO * SPACING_STEP));
  return SPACING_STEP * static_cast<int>(steps);
}

engine::SharedSample cut_phrase(const engine::AudioSample& ladder, int count_notes,
                                int spacing) {
  const int held = static_cast<int>(ladder.frame_count() / CHUNK_SAMPLES);
  const int notes = std::clamp(count_notes, 0, held);
  const int step = std::max(spacing, CHUNK_SAMPLES);
  auto phrase = std::make_shared<engine::AudioSample>();
  phrase->sample_rate = ladder.sample_rate;
  phrase->channels = 1;
  if (notes == 0) return phrase;
  // Nothing trails the last note: three notes take 2 * step + CHUNK_SAMPLES. Zero notes must have
  // returned above, or the length would go negative.
  phrase->data.assign(static_cast<std::size_t>((notes - 1) * step + CHUNK_SAMPLES), 0.0f);
  for (int k = 0; k < notes; ++k) {
    const auto from = ladder.data.begin() + static_cast<std::ptrdiff_t>(k) * CHUNK_SAMPLES;
    std::copy(from, from + CHUNK_SAMPLES,
              phrase->data.begin() + static_cast<std::ptrdiff_t>(k) * step);
  }
  return phrase;
}

engine::SharedSample PhraseCache::phrase(const engine::SharedSample& ladder, int concept_id,
                                         int count_notes, int spacing) {
  // The ladder is not part of the key, so concept_id must stand for one ladder's content. A hit is
  // returned even when `ladder` is null.
  const Key key{concept_id, count_notes, spacing};
  if (auto found = phrases_.find(key); found != phrases_.end()) return found->second;
  if (!ladder) return nullptr;
  if (phrases_.size() >= CAPACITY) {
    // The map and the queue hold the same keys and must change together.
    phrases_.erase(insertion_order_.front());
    insertion_order_.pop_front();
  }
  engine::SharedSample cut = cut_phrase(*ladder, count_notes, spacing);
  phrases_.emplace(key, cut);
  insertion_order_.push_back(key);
  return cut;
}

}  // namespace sound

#pragma once
// Ladder phrases for the clear sound: the first notes of a ladder with their starts spread to
// a given spacing, and a small cache of them that forgets the oldest insertion first.

#include <compare>
#include <cstddef>
#include <deque>
#include <map>

#include "engine/audio/audio_sample.hpp"
#include "sound/sound_events.hpp"

namespace sound {

inline constexpr double MAX_LINE_CLEAR_TEMPO = 1.28;
inline constexpr int SPACING_STEP = 16;

// The note spacing, in samples, of a ladder played at `pitch`: back to back up to the tempo
// limit, above it the smallest multiple of SPACING_STEP that keeps the heard note starts as
// far apart as at the limit.
int line_clear_spacing(double pitch);

// The first `count_notes` notes of `ladder` (CHUNK_SAMPLES each, back to back), note k
// starting at sample k * spacing with silence between. The count is cut to the notes the ladder
// holds; a spacing below one chunk counts as one chunk. Keeps the ladder's rate, no voice tag.
engine::SharedSample cut_phrase(const engine::AudioSample& ladder, int count_notes,
                                int spacing = CHUNK_SAMPLES);

class PhraseCache {
 public:
  static constexpr std::size_t CAPACITY = 32;

  // A cached phrase for (concept_id, count_notes, spacing) as it is, else a new cut, stored after
  // the oldest insertion is dropped from a full cache. A hit does not refresh its age.
  engine::SharedSample phrase(const engine::SharedSample& ladder, int concept_id, int count_notes,
                              int spacing = CHUNK_SAMPLES);
  std::size_t size() const { return phrases_.size(); }
  bool contains(int concept_id, int count_notes, int spacing) const {
    return phrases_.count(Key{concept_id, count_notes, spacing}) != 0;
  }

 private:
  struct Key {
    int concept_id;
    int count_notes;
    int spacing;
    auto operator<=>(const Key&) const = default;
  };
  std::map<Key, engine::SharedSample> phrases_;
  std::deque<Key> insertion_order_;
};

}  // namespace sound

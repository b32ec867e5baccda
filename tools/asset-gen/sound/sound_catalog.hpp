#pragma once
// The recorded-style sound files of the looks: which set each belongs to, the path it is
// loaded from, the role that bounds its length, and the recipe that renders it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dsp.hpp"

namespace asset_gen {

// What a sound answers decides how long it may last.
enum class SoundRole {
  Interface,  // button presses
  Handling,   // pickup, placement, put-back, score arrival
  Clear,      // line clears and combos
  Round,      // round start, game over, board clear
  Ladder,     // the Lumen note ladder: a fixed number of fixed-length notes
};
double max_seconds(SoundRole role);

inline constexpr int kSampleRate = dsp::kRate;
// The Lumen ladder: notes of one chunk each, back to back, as the clear sound cuts them.
inline constexpr int kLadderChunkSamples = 1764;
inline constexpr int kLadderNoteCount = 18;
inline constexpr int kLadderSemitones[kLadderNoteCount] = {0,  4,  7,  9,  11, 12, 14, 16, 17,
                                                           19, 21, 23, 24, 26, 28, 29, 31, 33};

struct SoundSet {
  std::string_view name;
  std::string_view folder;  // resource folder, with a trailing slash
  int look_id;              // the look that plays the set
};

// Loudness every file of a set is mastered to, on the sound core's A-weighted meter: that of
// the synthesised "place" of the look's voice. A recorded placement and the synthesised one
// both play at -12 dB, so a recorded event is as loud as the voice it replaces.
double set_target_db(const SoundSet& set);

struct SoundRecipe {
  std::string_view file;  // file name without ".wav"
  SoundRole role;
  std::function<dsp::Buffer()> render;
};

struct SoundEntry {
  const SoundSet* set;
  SoundRecipe recipe;
  std::string path() const;  // resource path, e.g. "themes/lumen/audio/pop_place.wav"
};

const std::vector<SoundEntry>& sound_catalog();

// Each set's recipes, in the order the look's tables list them.
std::vector<SoundRecipe> toybox_recipes();
std::vector<SoundRecipe> retro_recipes();
std::vector<SoundRecipe> pencil_recipes();
std::vector<SoundRecipe> clay_recipes();
std::vector<SoundRecipe> lumen_recipes();

}  // namespace asset_gen

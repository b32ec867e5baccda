#include "sound_catalog.hpp"

namespace asset_gen {
namespace {

// STAND-IN targets until the sound synthesis core lands: each is the loudness, on this
// generator's meter, of the synthesised "place" of the look's voice (the toybox, Retro and
// Lumen looks take voice 0, pencil voice 10, clay voice 11), worked out once from the voice
// formulas. A recorded placement and the synthesised one both play at -12 dB, so at these
// targets a recorded event is as loud as the voice it replaces. The synthesis core's own
// renders and meter re-measure them.
constexpr SoundSet kToybox{"toybox", "themes/graphit/toybox/audio/", -20.7};
constexpr SoundSet kRetro{"Retro", "themes/retro-handheld/audio/", -20.7};
constexpr SoundSet kPencil{"pencil", "themes/bleistift/foley/papierknick/", -20.6};
constexpr SoundSet kClay{"clay", "themes/zudev/foley/gummi_schnapp/", -20.5};
constexpr SoundSet kLumen{"Lumen", "themes/lumen/audio/", -20.7};

}  // namespace

double max_seconds(SoundRole role) {
  switch (role) {
    case SoundRole::Interface:
      return 0.120;
    case SoundRole::Handling:
      return 0.250;
    case SoundRole::Clear:
      return 0.900;
    case SoundRole::Round:
      return 2.0;
    case SoundRole::Ladder:
      return static_cast<double>(kLadderNoteCount * kLadderChunkSamples) / kSampleRate;
  }
  return 0.0;
}

std::string SoundEntry::path() const {
  return std::string(set->folder) + std::string(recipe.file) + ".wav";
}

const std::vector<SoundEntry>& sound_catalog() {
  static const std::vector<SoundEntry> catalog = [] {
    std::vector<SoundEntry> entries;
    auto add = [&](const SoundSet& set, std::vector<SoundRecipe> recipes) {
      for (SoundRecipe& recipe : recipes) entries.push_back({&set, std::move(recipe)});
    };
    add(kToybox, toybox_recipes());
    add(kRetro, retro_recipes());
    add(kPencil, pencil_recipes());
    add(kClay, clay_recipes());
    add(kLumen, lumen_recipes());
    return entries;
  }();
  return catalog;
}

}  // namespace asset_gen

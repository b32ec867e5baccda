/*
 * Joins the recipe lists of the five sets into one catalog and supplies the rules their files are
 * held to. A set's loudness target is measured from the place event rendered in its look's voice,
 * so recorded files sit level with the synthesized sounds. Length bounds depend on the role alone.
 */
#include "sound_catalog.hpp"

#include <map>

#include "sound/event_render.hpp"
#include "sound/loudness_meter.hpp"
#include "sound/sound_events.hpp"
#include "sound/sound_store.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace asset_gen {
namespace {

// The default look's toybox edition, Retro, Bleistift, Zudev and Lumen.
constexpr SoundSet kToybox{"toybox", "themes/graphit/toybox/audio/", -1};
constexpr SoundSet kRetro{"Retro", "themes/retro-handheld/audio/", 15};
constexpr SoundSet kPencil{"pencil", "themes/bleistift/foley/papierknick/", 14};
constexpr SoundSet kClay{"clay", "themes/zudev/foley/gummi_schnapp/", 11};
constexpr SoundSet kLumen{"Lumen", "themes/lumen/audio/", 9};

}  // namespace

// Cached by voice, not by look, so sets whose looks share a voice render the event once and get
// the same target.
double set_target_db(const SoundSet& set) {
  static std::map<int, double> by_voice;
  const int voice = themes::look_voice(set.look_id);
  if (auto it = by_voice.find(voice); it != by_voice.end()) return it->second;
  sound::SoundStore store;
  sound::EventRender place(store, voice, sound::EVENT_PLACE);
  place.render(place.length());
  return by_voice[voice] = sound::a_weighted_loudness_db(place.rendered(), kSampleRate);
}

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
      // Derived from the chunk layout, so a ladder of exactly that many chunks just fits.
      return static_cast<double>(kLadderNoteCount * kLadderChunkSamples) / kSampleRate;
  }
  // Reached only by a value outside the enum; any sound with samples then counts as too long.
  return 0.0;
}

std::string SoundEntry::path() const {
  // Plain concatenation: the folder must end in a slash and the recipe name carries no extension.
  return std::string(set->folder) + std::string(recipe.file) + ".wav";
}

const std::vector<SoundEntry>& sound_catalog() {
  static const std::vector<SoundEntry> catalog = [] {
    std::vector<SoundEntry> entries;
    auto add = [&](const SoundSet& set, std::vector<SoundRecipe> recipes) {
      // Entries point at the set constants above, which live as long as the program.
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

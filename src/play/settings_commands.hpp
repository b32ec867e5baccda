#pragma once
// What the settings page, the consent page and the developer tools may change of the player's
// settings and records: a setting takes effect at once and the records file is written.

#include <string_view>

namespace play {

enum class Setting { Muted, ReducedMotion, Haptics, DeveloperQuickBar };

class SettingsCommands {
 public:
  virtual ~SettingsCommands() = default;

  // Changes the setting in memory, applies it and saves the records; false when the save failed
  // (the setting still holds for this run).
  virtual bool set_setting(Setting setting, bool value) = 0;
  // "yes" or "no"; saved with the records.
  virtual bool set_development_data_choice(std::string_view choice) = 0;
  // Writes the whole records file from memory; false when the save failed.
  virtual bool save_records() = 0;
  // The progress reset: best score, runs and achievements wiped on disk and then in memory,
  // the dealing state dropped, the home page shown. False when the records could not be
  // written: then nothing changed.
  virtual bool perform_progress_reset() { return false; }
};

}  // namespace play

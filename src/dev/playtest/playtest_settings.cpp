/*
 * Moves the tester's consent and the rating flag between a small struct and a two-key settings
 * file.
 */
#include "dev/playtest/playtest_settings.hpp"

#include "engine/os/settings_file.hpp"

namespace dev::playtest {
namespace {

// Any stored value as text: only a stored text can read "yes" (or be empty).
std::string as_text(const engine::SettingValue& value) {
  // The first accessor that matches the stored type decides. A stored flag true becomes "true" and
  // the number 1 becomes "1", neither of which equals "yes".
  if (const std::string* text = value.text()) return *text;
  if (const bool* flag = value.flag()) return *flag ? "true" : "false";
  if (const std::int64_t* number = value.integer()) return std::to_string(*number);
  if (const double* real = value.real()) return std::to_string(*real);
  return value.is_list() ? "[]" : "{}";
}

}  // namespace

PlaytestSettings load_playtest_settings(const std::filesystem::path& file) {
  PlaytestSettings settings;
  engine::SettingsFile config;
  // Returns before any key is read, so a file that fails to parse leaves consent empty.
  if (!config.load(file).parsed()) return settings;
  if (const engine::SettingValue* stored = config.find_value("privacy", "send_v1"))
    settings.consent = as_text(*stored);
  settings.rating_mode = config.get_flag("playtest", "rate_placements", false);
  return settings;
}

// Callers must pass both current values: a freshly made struct would overwrite a stored answer
// with "".
engine::IoResult save_playtest_settings(const std::filesystem::path& file,
                                        const PlaytestSettings& settings) {
  engine::SettingsFile config;
  config.set_value("privacy", "send_v1", settings.consent);
  config.set_value("playtest", "rate_placements", settings.rating_mode);
  return config.save(file);
}

}  // namespace dev::playtest

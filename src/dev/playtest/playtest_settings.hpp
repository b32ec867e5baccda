#pragma once
// The recorder's own settings file "dev_playtest.cfg" in the user-data folder: the tester's
// answer to its consent question and whether every placement is rated. Read once at start-up,
// written whole after every change, never read back first, so it holds exactly these two keys.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/os/io_result.hpp"

namespace dev::playtest {

inline constexpr std::string_view STORAGE = "dev_playtest.cfg";

struct PlaytestSettings {
  std::string consent;       // [privacy] send_v1: "", "yes", "no", or a refusal in any other form
  bool rating_mode = false;  // [playtest] rate_placements: on only for the flag true
};

// The stored values; the defaults when the file is missing or cannot be read or parsed. A stored
// answer that is not a text becomes a text of its own, never "yes" or "".
PlaytestSettings load_playtest_settings(const std::filesystem::path& file);

// Writes both keys through an atomic replacement.
engine::IoResult save_playtest_settings(const std::filesystem::path& file,
                                        const PlaytestSettings& settings);

}  // namespace dev::playtest

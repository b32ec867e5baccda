#pragma once
// The round summaries an earlier version kept in one file, and the ids their records get: the
// rules of the migration, free of any file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/json.hpp"

namespace diagnostics::uploads {

// The version text every migrated record carries.
inline constexpr std::string_view LEGACY_APP_VERSION = "0.3.06";
inline constexpr std::size_t SALT_LENGTH = 32;

struct LegacyRound {
  std::size_t index = 0;  // position in the legacy array, skipped entries counted
  engine::Json record;    // generator, moves, score, max_combo, lines, qualified_board_clears
};

// The usable entries of the legacy array, in array order: objects whose generator is "neu" or
// "bisherig" and whose five counters are whole numbers from 0 to 2147483647, with moves not 0.
std::vector<LegacyRound> legacy_rounds(const engine::Json& legacy);

// A salt file's text is kept when it is exactly SALT_LENGTH characters long.
bool is_usable_salt(std::string_view text);

// The first 32 hex digits of SHA-256 over "<salt>:<index>".
std::string migrated_record_id(std::string_view salt, std::size_t index);

}  // namespace diagnostics::uploads

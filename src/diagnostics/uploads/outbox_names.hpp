#pragma once
// What the outbox accepts as its own: record ids, record file names, the temporary name a record
// is written under, and the folder name an owner may choose.

#include <cstddef>
#include <string>
#include <string_view>

namespace diagnostics::uploads {

inline constexpr std::size_t RECORD_ID_LENGTH = 32;  // 16 random bytes as hex
inline constexpr std::string_view RECORD_SUFFIX = ".json";
inline constexpr std::string_view TEMP_SUFFIX = ".tmp";

// 32 lower-case hex digits.
bool is_record_id(std::string_view text);
// A record id followed by ".json": the only names that are ever sent.
bool is_record_file_name(std::string_view name);
std::string record_file_name(std::string_view id);
// The name without ".json" (the whole name when it has no such end).
std::string_view record_id_of(std::string_view file_name);

// One plain folder name inside the user-data folder: not empty, not "." or "..", no separator,
// no control character. Anything else could point the outbox (and its disable, which deletes
// every file in it) somewhere else.
bool is_queue_folder_name(std::string_view name);

}  // namespace diagnostics::uploads

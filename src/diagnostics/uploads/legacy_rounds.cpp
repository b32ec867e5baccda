/*
 * Picks the usable rounds out of parsed legacy JSON and derives a repeatable id for each. A kept
 * round carries its position in the original array, and the migration in RoundUpload combines that
 * position with the stored salt, so a repeated run arrives at the same names and finds the records
 * it has already written. One bad field leaves the whole entry out.
 */
#include "diagnostics/uploads/legacy_rounds.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

#include "diagnostics/uploads/outbox_names.hpp"
#include "engine/os/sha256.hpp"

namespace diagnostics::uploads {
namespace {

constexpr std::int64_t COUNTER_MAX = 2147483647;
constexpr const char* COUNTERS[] = {"moves", "score", "max_combo", "lines",
                                    "qualified_board_clears"};

std::optional<std::int64_t> whole_counter(const engine::Json& value) {
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    // Tested before the cast, since a value beyond the signed 64-bit range would not survive it.
    if (n > static_cast<std::uint64_t>(COUNTER_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < 0 || n > COUNTER_MAX) return std::nullopt;
    return n;
  }
  if (value.is_number_float()) {
    const double n = value.get<double>();
    // The negated range also refuses NaN, for which both comparisons are false, and keeps the cast
    // below within range. 12.0 becomes 12, while 12.5 differs from its floor and is refused.
    if (!(n >= 0.0 && n <= static_cast<double>(COUNTER_MAX)) || std::floor(n) != n)
      return std::nullopt;
    return static_cast<std::int64_t>(n);
  }
  return std::nullopt;
}

}  // namespace

std::vector<LegacyRound> legacy_rounds(const engine::Json& legacy) {
  std::vector<LegacyRound> rounds;
  if (!legacy.is_array()) return rounds;
  for (std::size_t index = 0; index < legacy.size(); ++index) {
    const engine::Json& entry = legacy[index];
    if (!entry.is_object()) continue;
    const auto generator = entry.find("generator");
    if (generator == entry.end() || !generator->is_string()) continue;
    const std::string& name = generator->get_ref<const std::string&>();
    if (name != "neu" && name != "bisherig") continue;
    engine::Json record = engine::Json::object();
    record["generator"] = name;
    bool complete = true;
    for (const char* key : COUNTERS) {
      const auto member = entry.find(key);
      const auto value =
          member == entry.end() ? std::nullopt : whole_counter(*member);
      if (!value) {
        complete = false;
        break;
      }
      record[key] = *value;
    }
    if (!complete || record["moves"].get<std::int64_t>() == 0) continue;
    // The index is the position in the legacy array: if entry 0 is skipped, the next round still
    // gets 1, so ids do not depend on how many entries were accepted.
    rounds.push_back({index, std::move(record)});
  }
  return rounds;
}

bool is_usable_salt(std::string_view text) {
  std::size_t characters = 0;
  for (const char c : text) {
    // Counts UTF-8 characters by passing over continuation bytes (10xxxxxx): "ä" has two bytes and
    // adds one.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return characters == SALT_LENGTH;
}

std::string migrated_record_id(std::string_view salt, std::size_t index) {
  std::string text(salt);
  // Salt S and index 12 give "S:12". Any change to this text would make a resumed migration store
  // its earlier rounds a second time under new ids.
  text += ':';
  text += std::to_string(index);
  return engine::sha256_hex(text).substr(0, RECORD_ID_LENGTH);
}

}  // namespace diagnostics::uploads

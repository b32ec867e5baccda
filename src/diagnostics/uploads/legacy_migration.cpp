// The once-per-installation copy of the rounds an earlier version kept in one file. The legacy
// file is only ever read; the salt stays, so an interrupted migration derives the same ids the
// next time and writes only the records that are missing.
#include "diagnostics/uploads/legacy_rounds.hpp"
#include "diagnostics/uploads/owned_files.hpp"
#include "diagnostics/uploads/round_upload.hpp"
#include "engine/os/secure_random.hpp"

namespace diagnostics::uploads {

void RoundUpload::_migrate_legacy_rounds() {
  const std::filesystem::path& user = services_.user_data_folder;
  const std::filesystem::path legacy_path = user / LEGACY_PATH;
  const std::filesystem::path salt_path = user / LEGACY_SALT;
  const std::filesystem::path done_path = user / LEGACY_DONE;
  if (!path_taken(legacy_path) || path_taken(done_path)) return;

  const std::optional<std::string> text = read_regular_file(legacy_path, LEGACY_READ_LIMIT);
  if (!text) return;
  const engine::JsonParseResult legacy = engine::json_parse(*text);
  if (!legacy.ok() || !legacy.value->is_array()) return;

  std::string salt = read_regular_file(salt_path, 4096).value_or(std::string{});
  if (!is_usable_salt(salt)) {
    salt = engine::secure_random_hex(SALT_LENGTH / 2);
    if (!_write_atomic(salt_path, salt)) return;
  }

  std::vector<LegacyRound> rounds = legacy_rounds(*legacy.value);
  // The outbox keeps only its newest records; older ones written now would be dropped again.
  if (rounds.size() > OUTBOX_RECORD_LIMIT)
    rounds.erase(rounds.begin(), rounds.end() - static_cast<std::ptrdiff_t>(OUTBOX_RECORD_LIMIT));
  for (LegacyRound& round : rounds) {
    if (!_enqueue(round.record, migrated_record_id(salt, round.index), LEGACY_APP_VERSION))
      return;
  }
  (void)_write_atomic(done_path, "1");
}

}  // namespace diagnostics::uploads

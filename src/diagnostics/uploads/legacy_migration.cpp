// The once-per-installation copy of the rounds an earlier version kept in one file. The legacy
// file is only ever read; the salt stays, so an interrupted migration derives the same ids the
// next time and writes only the records that are missing.
#include "diagnostics/uploads/legacy_rounds.hpp"
#include "diagnostics/uploads/round_upload.hpp"
#include "engine/os/files.hpp"
#include "engine/os/secure_random.hpp"

namespace diagnostics::uploads {

void RoundUpload::_migrate_legacy_rounds() {
  const std::filesystem::path& user = services_.user_data_folder;
  const std::filesystem::path legacy_path = user / LEGACY_PATH;
  const std::filesystem::path salt_path = user / LEGACY_SALT;
  const std::filesystem::path done_path = user / LEGACY_DONE;
  if (engine::path_kind(legacy_path) == engine::PathKind::Missing ||
      engine::path_kind(done_path) != engine::PathKind::Missing)
    return;

  // Anything but a regular file of ours counts as unreadable: tried again at the next enable.
  const engine::FileRead text = engine::read_owned_file(legacy_path, LEGACY_READ_LIMIT);
  if (!text.ok()) return;
  const engine::JsonParseResult legacy = engine::json_parse(text.bytes);
  if (!legacy.ok() || !legacy.value->is_array()) return;

  engine::FileRead stored_salt = engine::read_owned_file(salt_path, 4096);
  std::string salt = stored_salt.ok() ? std::move(stored_salt.bytes) : std::string{};
  if (!is_usable_salt(salt)) {
    salt = engine::secure_random_hex(SALT_LENGTH / 2);
    if (!_write_atomic(salt_path, salt)) return;
  }

  // What a killed write of the salt or the marker left behind.
  engine::remove_stale_temp_files(user, LEGACY_SALT);
  engine::remove_stale_temp_files(user, LEGACY_DONE);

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

/*
 * Stores finished rounds in the outbox and posts stored records to the development server, one at
 * a time, within a limited window after start-up. set_enabled lists the folder into pending_,
 * _process posts the front name, and _on_request_completed deletes or passes over that record and
 * sets the earliest time for the next. in_flight_ names the running request and is empty
 * otherwise. A failure, the deadline or leaving the foreground ends the sending but not the
 * storing. Sending, trimming and emptying the folder require the lock; storing does not.
 */
#include "diagnostics/uploads/round_upload.hpp"

#include <algorithm>
#include <utility>

#include "diagnostics/uploads/development_round_record.hpp"
#include "diagnostics/uploads/endpoint.hpp"
#include "diagnostics/uploads/outbox_names.hpp"
#include "diagnostics/uploads/reply_rules.hpp"
#include "engine/core/log.hpp"
#include "engine/os/files.hpp"
#include "engine/os/secure_random.hpp"

namespace diagnostics::uploads {
namespace {

constexpr char kQueueNotCreated[] = "Spieldaten-Warteschlange konnte nicht erstellt werden.";
constexpr char kRoundNotSaved[] = "Runde konnte nicht gespeichert werden.";
constexpr char kNotDeleted[] = "Ausstehende Spieldaten konnten nicht gelöscht werden.";
constexpr char kQueueFull[] =
    "Spieldaten-Warteschlange ist voll: die ältesten Runden wurden verworfen.";
constexpr char kQueueInUse[] =
    "Spieldaten-Warteschlange gehört einer anderen laufenden Instanz: nichts wird gesendet "
    "oder gelöscht.";
constexpr char kNoLock[] =
    "Spieldaten-Warteschlange konnte nicht gesperrt werden: nichts wird gesendet oder gelöscht.";
constexpr char kBadQueuePath[] = "Ungültiger Ordner für die Spieldaten-Warteschlange.";
constexpr char kBadEndpoint[] =
    "Ungültige Adresse des Entwicklungsservers: es werden keine Spieldaten gesendet.";

constexpr std::size_t RECORD_ID_BYTES = 16;

}  // namespace

RoundUpload::RoundUpload(UploadServices services)
    : services_(std::move(services)), endpoint_(development_endpoint(ROUNDS_PATH)) {
  if (!services_.clock) services_.clock = default_clock();
}

RoundUpload::~RoundUpload() = default;

std::optional<std::filesystem::path> RoundUpload::queue_folder() const {
  // Without a user-data folder there is no outbox; never the current directory instead.
  if (services_.user_data_folder.empty() || !is_queue_folder_name(queue_path_))
    return std::nullopt;
  return services_.user_data_folder / queue_path_;
}

void RoundUpload::_enter_tree() {
  // Entering the tree again must neither open a new window nor replace the client while a request
  // is under way.
  if (entered_once_) return;
  entered_once_ = true;
  startup_deadline_ms_ = _now() + STARTUP_UPLOAD_MS;
  set_process(false);
  engine::HttpClientSettings settings;
  settings.timeout = REQUEST_TIMEOUT;
  settings.max_body_bytes = REPLY_BODY_LIMIT;
  settings.ca_file = services_.trusted_certificates;
  request_ = std::make_unique<engine::HttpClient>(std::move(settings));
  request_->set_completion(
      [this](const engine::HttpResponse& response) { _on_request_completed(response); });
}

bool RoundUpload::_startup_open() const {
  return foreground_ && _now() < startup_deadline_ms_;
}

// Frame processing stays on only while a name waits in an open window; whatever changes pending_
// or enabled_ calls this afterwards.
void RoundUpload::_update_processing() {
  set_process(enabled_ && _startup_open() && !pending_.empty());
}

Outbox* RoundUpload::_outbox() {
  const auto folder = queue_folder();
  if (!folder) {
    if (!warned_bad_queue_path_) engine::push_error(kBadQueuePath, "\"" + queue_path_ + "\"");
    warned_bad_queue_path_ = true;
    return nullptr;
  }
  // A changed queue_path_ needs a new Outbox, since the ages held in the old one belong to another
  // folder.
  if (!outbox_ || outbox_->folder() != *folder) outbox_.emplace(*folder);
  return &*outbox_;
}

bool RoundUpload::_owns_outbox() {
  if (lock_.state() == engine::InstanceLock::State::Held) return true;
  const auto folder = queue_folder();
  if (!folder) return false;
  std::filesystem::path lock_file = *folder;
  // Appends to the folder's own name, so "rounds" gives "rounds.lock" beside the folder. Inside
  // it, the lock file would be deleted along with the records on disable.
  lock_file += ".lock";
  lock_ = engine::InstanceLock::acquire(lock_file);
  switch (lock_.state()) {
    case engine::InstanceLock::State::Held:
      return true;
    case engine::InstanceLock::State::HeldElsewhere:
      if (!warned_lock_) engine::push_warning(kQueueInUse, lock_file.string());
      break;
    case engine::InstanceLock::State::Unavailable:
      if (!warned_lock_) engine::push_warning(kNoLock, lock_.error());
      break;
  }
  // Only the warning is limited to once. The lock is tried again at each call, so this copy can
  // take over after the other one ends.
  warned_lock_ = true;
  return false;
}

bool RoundUpload::_can_send() {
  if (endpoint_.empty()) return false;  // no development server in this build
  if (!is_acceptable_endpoint(endpoint_)) {
    if (!warned_bad_endpoint_) engine::push_error(kBadEndpoint, endpoint_);
    warned_bad_endpoint_ = true;
    return false;
  }
  return _owns_outbox();
}

void RoundUpload::set_enabled(bool value) {
  // Only a repeated enable returns early; a repeated disable runs through again and deletes
  // whatever has remained.
  if (value && enabled_) return;
  enabled_ = value;
  next_attempt_ms_ = 0;
  Outbox* outbox = _outbox();
  const bool owned = outbox != nullptr && _owns_outbox();
  if (outbox != nullptr) outbox->forget_ages();
  // Stays empty without the lock, so a disable then deletes nothing that another running copy may
  // be using.
  const std::vector<std::string> names = owned ? outbox->list() : std::vector<std::string>{};

  if (value) {
    const bool sendable = _can_send();  // reports an unusable endpoint even outside the window
    if (_startup_open() && sendable) pending_ = names;
    // Has to follow the assignment to pending_: inside the window _enqueue appends each newly
    // migrated record itself, and assigning names afterwards would lose them.
    if (migrate_legacy_ && owned) _migrate_legacy_rounds();
    _update_processing();
    return;
  }

  // The request ends before any file is deleted, so no record is removed while it is still being
  // sent.
  _cancel();
  pending_.clear();
  _update_processing();
  // The names include leftover temporary files, which go here too. outbox is not null inside the
  // loop, because names is filled only when it exists.
  for (const std::string& name : names) {
    if (!outbox->remove(name)) engine::push_warning(kNotDeleted, name);
  }
}

void RoundUpload::set_foreground(bool value) {
  foreground_ = value;
  if (!value) finish_startup_upload();
}

// Zeroing the deadline closes the window for good: _enter_tree sets it only once, so a return to
// the foreground does not reopen it. Waiting records stay on disk.
void RoundUpload::finish_startup_upload() {
  startup_deadline_ms_ = 0;
  _cancel();
  pending_.clear();
  set_process(false);
}

// The caller's summary is modified: _enqueue adds the id and version to it. The overload below
// therefore passes a local record.
void RoundUpload::enqueue(engine::Json& summary) {
  if (!enabled_) return;
  (void)_enqueue(summary, engine::secure_random_hex(RECORD_ID_BYTES), services_.app_version);
}

void RoundUpload::enqueue(const play::DevelopmentRound& round) {
  engine::Json record = development_round_record(round);
  enqueue(record);
}

// Leaves generator at the default of play::DevelopmentRound. Rounds without a move are not kept,
// the same rule legacy_rounds applies.
void RoundUpload::_save_development_round(const play::RoundEnded& ended) {
  // Enabled exactly while the stored choice is "yes": start-up and every change of the choice
  // set it.
  if (!enabled_ || ended.practice || ended.moves < 1) return;
  play::DevelopmentRound round;
  round.moves = ended.moves;
  round.score = ended.score;
  round.max_combo = ended.max_combo;
  round.lines = ended.total_cleared_lines;
  round.qualified_board_clears = ended.qualified_board_clears;
  enqueue(round);
}

// Serves new rounds and the migration alike. True means the record is on disk, newly written or
// there before; false makes the migration return without its done marker, so it is tried again at
// a later enable.
bool RoundUpload::_enqueue(engine::Json& summary, const std::string& id,
                           std::string_view version) {
  Outbox* outbox = _outbox();
  if (outbox == nullptr) return false;
  if (!outbox->ensure_folder()) {
    engine::push_warning(kQueueNotCreated, outbox->folder().string());
    return false;
  }
  const std::string name = record_file_name(id);
  // This is how a resumed migration passes over the rounds it has already written.
  if (outbox->contains(name)) return true;
  if (!summary.is_object()) {
    engine::push_warning(kRoundNotSaved, "the record is not a JSON object");
    return false;
  }
  summary["id"] = id;
  summary["app_version"] = std::string(version);
  const std::string text = engine::json_write(summary);
  // read_record refuses files above the same limit, so a larger record would be stored but never
  // sent.
  if (text.size() > RECORD_SIZE_LIMIT) {
    engine::push_warning(kRoundNotSaved, "the record is larger than 64 KiB");
    return false;
  }
  // Without the lock another running copy owns the folder: the record is still kept, but
  // only the owner ever trims.
  const bool owned = _owns_outbox();
  const StoreResult stored = outbox->store(id, text, owned);
  switch (stored.status) {
    case StoreStatus::FolderFailed:
      engine::push_warning(kQueueNotCreated, outbox->folder().string());
      return false;
    case StoreStatus::WriteFailed:
      engine::push_warning(kRoundNotSaved, (outbox->folder() / name).string());
      return false;
    case StoreStatus::AlreadyStored:
      return true;
    case StoreStatus::Stored:
      break;
  }
  if (stored.dropped > 0) engine::push_warning(kQueueFull, std::to_string(stored.dropped));
  // Outside the window the record only stays on disk, where the listing in set_enabled finds it on
  // a later launch.
  if (_startup_open() && _can_send()) {
    pending_.push_back(name);
    _update_processing();
  }
  return true;
}

bool RoundUpload::_write_atomic(const std::filesystem::path& path, std::string_view content) {
  return engine::write_file_atomic(path, content).ok;
}

void RoundUpload::_process(double) {
  if (!_startup_open()) {
    finish_startup_upload();
    return;
  }
  if (!enabled_ || !in_flight_.empty() || pending_.empty()) return;
  if (_now() < next_attempt_ms_) return;
  // The name stays in pending_ while its request runs; the in_flight_ test above keeps the next
  // frame from posting it again.
  const std::string name = pending_.front();
  const Outbox* outbox = _outbox();
  std::optional<std::string> body = outbox ? outbox->read_record(name) : std::nullopt;
  if (!body) {
    // Not one of our records (a temporary file, say) or gone since the listing: the next
    // name follows at the next frame, without the gap.
    _drop_pending(name);
    _update_processing();
    return;
  }
  if (!_start_request(name, std::move(*body))) finish_startup_upload();
}

bool RoundUpload::_start_request(const std::string& name, std::string body) {
  // Set before the post, so that a completion arriving during the call would already find the
  // name. If the start fails, finish_startup_upload in _process clears it.
  in_flight_ = name;
  if (!request_ || !is_acceptable_endpoint(endpoint_)) return false;
  return request_->request_post(endpoint_, {"Content-Type: application/json"}, std::move(body));
}

void RoundUpload::_cancel() {
  if (request_ && !in_flight_.empty()) request_->cancel();
  // With the name gone, _on_request_completed ignores a completion that still arrives.
  in_flight_.clear();
}

void RoundUpload::_drop_pending(const std::string& name) {
  const auto at = std::find(pending_.begin(), pending_.end(), name);
  if (at != pending_.end()) pending_.erase(at);
}

void RoundUpload::_on_request_completed(const engine::HttpResponse& response) {
  // Takes the name and frees the slot at once, so no way out of this method leaves a request
  // marked as running.
  const std::string name = std::exchange(in_flight_, {});
  if (!enabled_ || name.empty()) return;
  switch (judge_reply(response, record_id_of(name))) {
    case ReplyVerdict::Confirmed: {
      Outbox* outbox = _outbox();
      // Only a deleted record makes way for the next. If the deletion fails, sending ends and the
      // file remains for a later listing.
      if (outbox == nullptr || !outbox->remove(name)) break;
      _drop_pending(name);
      next_attempt_ms_ = _now() + SEND_GAP_MS;
      _update_processing();
      return;
    }
    case ReplyVerdict::Rejected:
      // The server refuses this record: it stays on disk and is offered again next launch.
      _drop_pending(name);
      // The gap counts from the reply, not from the post: a reply at 5000 lets the next request
      // start at 5000 + SEND_GAP_MS.
      next_attempt_ms_ = _now() + SEND_GAP_MS;
      _update_processing();
      return;
    case ReplyVerdict::Failed:
      break;
  }
  finish_startup_upload();
}

}  // namespace diagnostics::uploads

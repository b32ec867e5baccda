/*
 * Gathers one dealt trio at a time into current_set_ and queues it as one or more parts. begin_set
 * opens the set, tick feeds the timers and frame counters, pickup and drop turn them into entries,
 * and flush_partial_set or finish_set writes the result. Sets, timings and diagnostics all leave
 * through _send, which checks consent and wraps them in an envelope with session and round. The
 * counters live beside the set rather than in it, so each write has to be followed by
 * _reset_counters.
 */
#include "dev/playtest/dev_playtest.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dev/playtest/companion.hpp"
#include "dev/playtest/playtest_settings.hpp"
#include "engine/core/log.hpp"
#include "engine/os/secure_random.hpp"

namespace dev::playtest {
namespace {

constexpr char kSettingsNotSaved[] =
    "Plinvor Dev konnte die Diagnose-Einstellungen nicht speichern.";

int rounded(double ms) {
  return static_cast<int>(std::lround(ms));
}

}  // namespace

DevPlaytest::DevPlaytest(PlaytestServices services)
    : engine::Node("DevPlaytest"), services_(std::move(services)) {}

DevPlaytest::~DevPlaytest() = default;

void DevPlaytest::_enter_tree() {
  // Entering the tree again keeps the session id and the uploader; without this guard a second
  // uploader would be added on the same queue folder.
  if (entered_once_) return;
  entered_once_ = true;
  // 1. A new id every launch, kept nowhere.
  session_id_ = engine::secure_random_hex(SESSION_ID_BYTES);
  // 2.
  const PlaytestSettings stored = load_playtest_settings(services_.user_data_folder / STORAGE);
  // Has to be read before the uploader is switched below, since _sending() looks at this text.
  // Anything but "yes" counts as no.
  consent_ = stored.consent;
  rating_mode_ = stored.rating_mode;
  // 3. Its own uploader: its window opens as it enters the tree.
  diagnostics::uploads::UploadServices upload = services_.upload;
  upload.user_data_folder = services_.user_data_folder;
  upload.app_version = services_.app_version;
  auto node = std::make_unique<diagnostics::uploads::RoundUpload>(std::move(upload));
  node->set_name("DevPlaytestUpload");
  node->set_endpoint(services_.endpoint);
  node->set_queue_path(std::string(QUEUE_FOLDER));
  node->set_migrate_legacy(false);
  upload_ = add_child(std::move(node));
  // 4. Without a yes this deletes whatever an earlier launch left queued.
  upload_->set_enabled(_sending());
  // 5.
  call_deferred([this] { _runtime_diagnostic("startup"); });
}

void DevPlaytest::_exit_tree() {
  // A desktop quit sends no pause: the part gathered since the last write would be lost with
  // the program, so it is written as a pause would write it.
  if (_sending()) flush_partial_set();
}

void DevPlaytest::set_consent(bool value) {
  const std::string answer = value ? "yes" : "no";
  if (answer != consent_) {
    consent_ = answer;
    // The counters are not cleared here; the next begin_set does that through finish_set, even
    // with no set open.
    current_set_.reset();
    if (upload_ != nullptr) upload_->set_enabled(value);
    if (value) call_deferred([this] { _runtime_diagnostic("startup"); });
  }
  _save_settings();
}

void DevPlaytest::set_rating_mode(bool value) {
  rating_mode_ = value;
  _save_settings();
}

void DevPlaytest::set_foreground(bool value) {
  foreground_ = value;
  if (upload_ != nullptr) upload_->set_foreground(value);
  if (!value) flush_partial_set();
}

void DevPlaytest::begin_round() {
  // Must come before the round number rises: _send stamps the current number on the envelope, so
  // the last set would otherwise be filed under the new round.
  finish_set();
  ++round_ordinal_;
  set_ordinal_ = 0;
}

void DevPlaytest::begin_set(board::BoardMask board, const std::vector<board::Shape>& tray,
                            int theme_index, std::string generator, int move, int combo,
                            const engine::Json& report, const engine::Json& refill) {
  // Writes the previous trio, if one is open, and clears the counters, so pickups made between two
  // trios do not leak into the new set.
  finish_set();
  ++set_ordinal_;
  current_set_ = open_set(set_ordinal_, board, tray, theme_index, std::move(generator), move, combo,
                          report, refill);
}

void DevPlaytest::tick(double delta, bool playable) {
  if (!current_set_) return;
  const double ms = delta * 1000.0;
  // Every reported frame at its full length.
  ++frames_;
  // A playable frame of 400 ms adds 400 to the total and counts as slow, but adds only 250 to the
  // active time and, with a piece in hand, to the drag time.
  frame_total_ms_ += ms;
  worst_frame_ms_ = std::max(worst_frame_ms_, ms);
  if (ms >= SLOW_FRAME_MS) ++slow_frames_;
  // The player's own time: playable frames only, a stall cut to 250 ms.
  if (playable) {
    const double counted = std::min(ms, PLAYABLE_FRAME_CAP_MS);
    since_drop_ms_ += counted;
    if (pickup_ms_ >= 0) drag_ms_ += counted;
  }
}

void DevPlaytest::pickup() {
  // Holds the active time at which the piece was lifted; from 0 upwards it also marks a piece as
  // in hand, and -1 means none.
  pickup_ms_ = rounded(since_drop_ms_);
  drag_ms_ = 0.0;
}

void DevPlaytest::cancel_pickup() {
  // A cancel that follows a drop finds -1 here and is not counted as an aborted pickup.
  if (pickup_ms_ >= 0) ++aborted_;
  pickup_ms_ = -1;
}

void DevPlaytest::drop(int slot, board::Cell target, bool valid, int move, board::BoardMask after,
                       int lines) {
  if (!current_set_) return;
  if (!valid) ++current_set_->invalid;
  // The cap limits stored entries, not the count: the 19th failed drop of a part still raises
  // invalid but adds no entry. Valid drops are stored in any case.
  if (valid || current_set_->invalid <= MAX_INVALID_DROPS) {
    PlaytestDrop entry;
    entry.slot = slot;
    entry.target = target;
    entry.valid = valid;
    entry.move = move;
    entry.pickup_ms = pickup_ms_;
    // Lifted at 1200, failed at 1800, lifted again at 2500 and landed at 3000: the entries read
    // active 1800 with drag 600, then active 3000 with drag 500.
    entry.active_ms = rounded(since_drop_ms_);
    entry.drag_ms = rounded(drag_ms_);
    entry.after = after;
    entry.lines = valid ? lines : 0;
    current_set_->drops.push_back(entry);
  }
  pickup_ms_ = -1;
  // Failed attempts stay in the active time of the drop that finally lands.
  if (valid) since_drop_ms_ = 0.0;
}

void DevPlaytest::rate(int move, std::string_view value) {
  if (!current_set_) return;
  current_set_->ratings.push_back({move, std::string(value)});
}

void DevPlaytest::transition(std::string_view kind, std::int64_t elapsed_ms, int theme_index) {
  _send("timing", to_json(PlaytestTiming{std::string(kind), elapsed_ms, theme_index}));
}

void DevPlaytest::flush_partial_set() {
  // A part holding only ratings stays open and keeps them, along with its counters, for a later
  // write.
  if (!current_set_ || (current_set_->drops.empty() && aborted_ == 0)) return;
  _write_set(false);
  // Raised after the write, so the part just sent keeps its own number.
  ++current_set_->part;
  current_set_->drops.clear();
  current_set_->ratings.clear();
  current_set_->invalid = 0;
  _reset_counters();
}

void DevPlaytest::finish_set() {
  if (current_set_) {
    _write_set(true);
    current_set_.reset();
  }
  _reset_counters();
}

std::string DevPlaytest::checkpoint() const {
  const PlaytestGameFacts facts = services_.game ? services_.game() : PlaytestGameFacts{};
  return checkpoint_text(services_.app_version, services_.renderer, facts.shell_mode, facts.look_id,
                         facts.moves, facts.combo);
}

void DevPlaytest::_process(double delta) {
  // In the background or without consent both clocks stand still and later go on from where they
  // stopped.
  if (!_sending() || !foreground_) return;
  diagnostic_elapsed_ += delta;
  checkpoint_elapsed_ += delta;
  // Set back to zero rather than reduced by the period: a long stall makes one record, not a
  // burst of them.
  if (checkpoint_elapsed_ >= CHECKPOINT_SECONDS) {
    checkpoint_elapsed_ = 0.0;
    _android_checkpoint();
  }
  if (diagnostic_elapsed_ >= DIAGNOSTIC_SECONDS) {
    diagnostic_elapsed_ = 0.0;
    _runtime_diagnostic("runtime");
  }
}

void DevPlaytest::_save_settings() {
  const engine::IoResult saved =
      save_playtest_settings(services_.user_data_folder / STORAGE, {consent_, rating_mode_});
  // A failed save only warns; the answer still holds in memory for this run.
  if (!saved) engine::push_warning(kSettingsNotSaved, saved.error);
}

void DevPlaytest::_android_checkpoint() {
  companion_checkpoint(checkpoint());
}

void DevPlaytest::_runtime_diagnostic(std::string_view stage) {
  // Checked again because the start-up call is deferred: consent or foreground may have changed
  // before it runs.
  if (!_sending() || !foreground_) return;
  PlaytestDiagnostic diagnostic;
  diagnostic.stage = std::string(stage);
  diagnostic.state =
      diagnostic_state(services_.snapshot ? services_.snapshot() : engine::Json::object());
  diagnostic.android = companion_runtime_diagnostics();
  _send("diagnostic", to_json(diagnostic));
  _android_checkpoint();
}

void DevPlaytest::_write_set(bool complete) {
  // Needs an open set; both callers test for one first.
  PlaytestSet& set = *current_set_;
  set.aborted = aborted_;
  set.written = PlaytestPartStats{complete, frames_, rounded(frame_total_ms_),
                                  rounded(worst_frame_ms_), slow_frames_};
  _send("set", to_json(set));
}

void DevPlaytest::_send(std::string_view kind, engine::Json data) {
  // Before the node has entered the tree there is no uploader, and the record is dropped.
  if (!_sending() || upload_ == nullptr) return;
  PlaytestEnvelope envelope;
  envelope.kind = std::string(kind);
  envelope.session = session_id_;
  envelope.round = round_ordinal_;
  envelope.renderer = services_.renderer;
  envelope.model = services_.model;
  envelope.data = std::move(data);
  engine::Json record = to_json(envelope);
  upload_->enqueue(record);
}

void DevPlaytest::_reset_counters() {
  since_drop_ms_ = 0.0;
  pickup_ms_ = -1;
  drag_ms_ = 0.0;
  aborted_ = 0;
  frames_ = 0;
  frame_total_ms_ = 0.0;
  worst_frame_ms_ = 0.0;
  slow_frames_ = 0;
}

}  // namespace dev::playtest

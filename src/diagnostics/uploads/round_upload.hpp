#pragma once
// The round uploader: a plain node that keeps development records in an outbox folder of the
// user-data folder and posts them to the development server, one HTTPS request per record,
// only during a short window after it entered the tree. A record leaves the outbox when the
// server confirms its id; disabling empties the outbox. The game owns one for the round
// summaries of players who agreed; the developer playtest recorder owns one for its own
// records, with its own endpoint and folder.
//
// It is the game's uploader seam: the game's pause and resume reach it as the foreground state,
// and the game over of a round with at least one placement, outside a developer session, while
// the player agrees (the uploader is enabled exactly then), becomes one round record.
//
// Everything runs on the main thread; the HTTP client carries the transfer on its own thread
// and hands the completion back through the main-thread queue.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/clock.hpp"
#include "diagnostics/uploads/outbox.hpp"
#include "engine/core/node.hpp"
#include "engine/os/http_client.hpp"
#include "engine/os/instance_lock.hpp"
#include "engine/os/json.hpp"
#include "play/round_uploader.hpp"

namespace diagnostics::uploads {

struct UploadServices {
  std::filesystem::path user_data_folder;
  std::shared_ptr<const Clock> clock = default_clock();
  // The build's version text, carried by every new record as "app_version".
  std::string app_version = PLINVOR_VERSION_TEXT;
  // Certificates to trust (PEM file); empty trusts the system's store.
  std::string trusted_certificates;
};

class RoundUpload : public engine::Node, public play::RoundUploader {
 public:
  static constexpr std::string_view QUEUE_PATH = "development_round_outbox";
  static constexpr std::string_view LEGACY_PATH = "development_rounds.json";
  static constexpr std::string_view LEGACY_SALT = "development_round_migration_salt";
  static constexpr std::string_view LEGACY_DONE = "development_round_migration_done";
  static constexpr std::int64_t STARTUP_UPLOAD_MS = 12000;
  static constexpr std::int64_t SEND_GAP_MS = 250;
  static constexpr std::chrono::milliseconds REQUEST_TIMEOUT{5000};
  static constexpr std::size_t LEGACY_READ_LIMIT = std::size_t{16} << 20;

  explicit RoundUpload(UploadServices services);
  ~RoundUpload() override;

  // --- set by the owner before it enables the uploader ---
  // The URL every record is posted to; by default the build's development server.
  void set_endpoint(std::string url) { endpoint_ = std::move(url); }
  const std::string& endpoint() const { return endpoint_; }
  // The outbox: one folder name inside the user-data folder.
  void set_queue_path(std::string folder_name) { queue_path_ = std::move(folder_name); }
  const std::string& queue_path() const { return queue_path_; }
  // Whether enabling copies the rounds of the earlier legacy file into the outbox.
  void set_migrate_legacy(bool value) { migrate_legacy_ = value; }
  bool migrate_legacy() const { return migrate_legacy_; }

  // --- operations for the owner ---
  // On: lists the outbox for sending (inside the window) and migrates legacy rounds; a second
  // enable does nothing. Off: cancels, forgets the list and deletes every file of the outbox;
  // it always runs in full.
  void set_enabled(bool value) override;
  // Leaving the foreground closes the window for good; coming back only stores the flag.
  void set_foreground(bool value);
  // Closes the window now; every file stays in the outbox.
  void finish_startup_upload() override;
  // Stores one new record under a fresh random id. Sets "id" and "app_version" on the caller's
  // own dictionary. Does nothing while disabled.
  void enqueue(engine::Json& summary);
  // The game's round summary, as its record.
  void enqueue(const play::DevelopmentRound& round) override;

  // --- the game's events ---
  void app_paused() override { set_foreground(false); }
  void app_resumed() override { set_foreground(true); }
  // The round's summary, once per round at its game over.
  void game_over(const play::RoundEnded& ended) override { _save_development_round(ended); }

  // --- state, for tests and the owner ---
  bool enabled() const { return enabled_; }
  bool foreground() const { return foreground_; }
  const std::vector<std::string>& pending() const { return pending_; }
  const std::string& in_flight() const { return in_flight_; }
  std::int64_t next_attempt_ms() const { return next_attempt_ms_; }
  std::int64_t startup_deadline_ms() const { return startup_deadline_ms_; }
  bool startup_open() const { return _startup_open(); }
  const engine::HttpClient* request() const { return request_.get(); }
  // The outbox folder, when `queue_path` is a usable folder name.
  std::optional<std::filesystem::path> queue_folder() const;

 protected:
  void _enter_tree() override;
  // The send loop, switched on only while there is something to send.
  void _process(double delta) override;

 private:
  std::int64_t _now() const { return services_.clock->now_ms(); }
  bool _startup_open() const;
  void _update_processing();
  // The outbox, or none (with an error, once) when `queue_path` is not a folder name.
  Outbox* _outbox();
  // Whether this process owns the outbox (takes the lock when it is free).
  bool _owns_outbox();
  // Whether records may go out at all: a usable endpoint and the outbox's lock.
  bool _can_send();
  bool _enqueue(engine::Json& summary, const std::string& id, std::string_view version);
  bool _write_atomic(const std::filesystem::path& path, std::string_view content);
  void _migrate_legacy_rounds();
  bool _start_request(const std::string& name, std::string body);
  void _cancel();
  void _on_request_completed(const engine::HttpResponse& response);
  void _drop_pending(const std::string& name);
  void _save_development_round(const play::RoundEnded& ended);

  UploadServices services_;
  std::string endpoint_;
  std::string queue_path_{QUEUE_PATH};
  bool migrate_legacy_ = true;

  bool enabled_ = false;
  bool foreground_ = true;
  std::unique_ptr<engine::HttpClient> request_;
  std::vector<std::string> pending_;
  std::string in_flight_;
  std::int64_t next_attempt_ms_ = 0;
  std::int64_t startup_deadline_ms_ = 0;

  bool entered_once_ = false;
  std::optional<Outbox> outbox_;
  // One owner per outbox, on "<queue_path>.lock" beside the folder (so a disable never
  // deletes it); another running copy, or a second uploader on the same folder, is refused.
  engine::InstanceLock lock_;
  bool warned_bad_queue_path_ = false;
  bool warned_bad_endpoint_ = false;
  bool warned_lock_ = false;
};

}  // namespace diagnostics::uploads

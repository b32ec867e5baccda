#pragma once
// The developer playtest recorder (developer builds only): how the tester handles each dealt
// trio. A *set* is one trio from its first drawing until the next trio, a round start, the home
// page or game over closes it; it keeps the board and tray as dealt, what the dealer reported,
// every drop with its timings, pickups that ended without a drop, the optional placement ratings
// and the frame statistics. Besides sets it queues loading timings and, every 30 s in the
// foreground, a technical diagnostic; every 5 s it hands a checkpoint line to the companion
// component. Nothing at all is queued, and no diagnostic or checkpoint made, unless the tester
// answered the recorder's own consent question "yes".
//
// A plain node; it owns its own round uploader (a child) on its own folder and endpoint, which
// sends only in the start-up window of a later launch. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_mask.hpp"
#include "board/shape.hpp"
#include "dev/playtest/playtest_records.hpp"
#include "diagnostics/uploads/endpoint.hpp"
#include "diagnostics/uploads/round_upload.hpp"
#include "engine/core/node.hpp"
#include "engine/os/json.hpp"

namespace dev::playtest {

inline constexpr std::string_view QUEUE_FOLDER = "dev_playtest_outbox";

// What the recorder reads of the game, at any time after start-up.
struct PlaytestGameFacts {
  std::string shell_mode = "home";
  int look_id = -1;
  int moves = 0;
  int combo = 0;
};

struct PlaytestServices {
  std::filesystem::path user_data_folder;
  // The uploader's clock, version text and trusted certificates; its folder is the one above.
  diagnostics::uploads::UploadServices upload;
  // The build's development server with the recorder's path (empty: records stay queued).
  std::string endpoint =
      diagnostics::uploads::development_endpoint(diagnostics::uploads::PLAYTEST_PATH);
  std::string renderer;  // the engine's name for the rendering method in use
  std::string model;     // the device's model name
  std::string app_version = PLINVOR_VERSION_TEXT;
  // The game's diagnostic snapshot and the fields of the checkpoint line.
  std::function<engine::Json()> snapshot;
  std::function<PlaytestGameFacts()> game;
};

class DevPlaytest : public engine::Node {
 public:
  static constexpr int MAX_INVALID_DROPS = 18;
  static constexpr double CHECKPOINT_SECONDS = 5.0;
  static constexpr double DIAGNOSTIC_SECONDS = 30.0;
  // Most one frame adds to the active and drag timers.
  static constexpr double PLAYABLE_FRAME_CAP_MS = 250.0;
  static constexpr double SLOW_FRAME_MS = 33.3;
  static constexpr std::size_t SESSION_ID_BYTES = 16;

  explicit DevPlaytest(PlaytestServices services);
  ~DevPlaytest() override;

  // --- the game's calls ---
  // "yes" or "no"; a change drops the open set unsent and switches the uploader (off deletes
  // every queued record); the file is saved in every case.
  void set_consent(bool value);
  void set_rating_mode(bool value);
  // Leaving the foreground ends the uploader's window and writes the open part.
  void set_foreground(bool value);
  void begin_round();
  void begin_set(board::BoardMask board, const std::vector<board::Shape>& tray, int theme_index,
                 std::string generator, int move, int combo, const engine::Json& report,
                 const engine::Json& refill);
  // Every frame of play in the foreground; only playable frames run the active and drag timers.
  void tick(double delta, bool playable);
  void pickup();
  void cancel_pickup();
  void drop(int slot, board::Cell target, bool valid, int move, board::BoardMask after, int lines);
  void rate(int move, std::string_view value);
  // A loading timing, queued at once whether a set is open or not.
  void transition(std::string_view kind, std::int64_t elapsed_ms, int theme_index);
  // Writes the open part as incomplete and starts the next; nothing when it holds no drop and
  // no aborted pickup.
  void flush_partial_set();
  // Writes the open set as complete and closes it; the per-part counters start again.
  void finish_set();

  // --- what the game and tests read ---
  const std::string& consent() const { return consent_; }
  bool rating_mode() const { return rating_mode_; }
  diagnostics::uploads::RoundUpload* upload() const { return upload_; }
  const std::string& session_id() const { return session_id_; }
  const std::optional<PlaytestSet>& current_set() const { return current_set_; }
  int set_ordinal() const { return set_ordinal_; }
  int round_ordinal() const { return round_ordinal_; }
  double since_drop_ms() const { return since_drop_ms_; }
  int pickup_ms() const { return pickup_ms_; }
  double drag_ms() const { return drag_ms_; }
  int aborted() const { return aborted_; }
  int frames() const { return frames_; }
  double frame_total_ms() const { return frame_total_ms_; }
  double worst_frame_ms() const { return worst_frame_ms_; }
  int slow_frames() const { return slow_frames_; }
  bool foreground() const { return foreground_; }
  double diagnostic_elapsed() const { return diagnostic_elapsed_; }
  double checkpoint_elapsed() const { return checkpoint_elapsed_; }
  // The checkpoint line as it would be handed over now.
  std::string checkpoint() const;

 protected:
  void _enter_tree() override;
  void _exit_tree() override;
  // The periodic checkpoint and diagnostic.
  void _process(double delta) override;

 private:
  void _save_settings();
  void _android_checkpoint();
  void _runtime_diagnostic(std::string_view stage);
  void _write_set(bool complete);
  void _send(std::string_view kind, engine::Json data);
  void _reset_counters();
  bool _sending() const { return consent_ == "yes"; }

  PlaytestServices services_;
  diagnostics::uploads::RoundUpload* upload_ = nullptr;
  std::string consent_;
  bool rating_mode_ = false;
  std::string session_id_;
  std::optional<PlaytestSet> current_set_;
  int set_ordinal_ = 0;
  int round_ordinal_ = 0;
  double since_drop_ms_ = 0.0;
  int pickup_ms_ = -1;
  double drag_ms_ = 0.0;
  int aborted_ = 0;
  int frames_ = 0;
  double frame_total_ms_ = 0.0;
  double worst_frame_ms_ = 0.0;
  int slow_frames_ = 0;
  bool foreground_ = true;
  double diagnostic_elapsed_ = 0.0;
  double checkpoint_elapsed_ = 0.0;
  bool entered_once_ = false;
};

}  // namespace dev::playtest

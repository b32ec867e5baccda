#pragma once
// The game's side of dealing: builds deal payloads, runs the direct deal of the current board
// and the speculative deal of the board the last tray piece will leave, keeps the offer cache,
// replays every witness on the live board before anything of a deal is adopted, falls back to
// a time-sliced main-thread deal when a worker fails, and writes the deal records.
//
// The game owns one pipeline, calls process_frame() at the start of every frame and
// end_frame() at the end of its frame processing, and shutdown() before anything else leaves.
// Main thread only; only the deals themselves run on workers.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/shape_catalog.hpp"
#include "dealers/deal_contract.hpp"
#include "dealing/baton_runner.hpp"
#include "dealing/deal_game.hpp"
#include "dealing/deal_job.hpp"
#include "dealing/deal_jobs.hpp"
#include "dealing/deal_records.hpp"
#include "dealing/main_thread_source.hpp"
#include "dealing/offer_cache.hpp"

namespace dealing {

inline constexpr std::uint64_t GENERATOR_SLICE_US = 3000;
inline constexpr std::uint64_t GENERATOR_FAST_SLICE_US = 6000;
// A slice that ran this long before its checkpoint came is written to the log.
inline constexpr std::uint64_t GENERATOR_LONG_SLICE_US = 25000;

struct DealPipelineConfig {
  DealerFactory worker_dealer;  // the dealer every worker job runs
  DealerFactory main_dealer;    // the dealer of the main-thread fallback
  DealLog log;
  // The game's own checkpoint lines (its diagnostic snapshot goes with them). Unset: none.
  std::function<void(std::string_view message)> debug_log;
  const board::ShapeCatalog* catalog = nullptr;  // the default catalog when unset
  // A fixed-step run: each frame's start waits for the deals started in the frame before, so
  // a trio lands on the same frame however long its worker took.
  bool wait_for_workers = false;
};

// The dealers the pipeline runs when the config names none.
DealerFactory default_worker_dealer();
DealerFactory default_main_dealer();

class DealPipeline {
 public:
  // The trio in display order, or empty when nothing could be dealt or the deal was dropped.
  using TrioDone = std::function<void(std::vector<board::Shape>)>;

  explicit DealPipeline(DealGame& game, DealPipelineConfig config = {});
  DealPipeline(const DealPipeline&) = delete;
  DealPipeline& operator=(const DealPipeline&) = delete;
  ~DealPipeline();

  // --- Direct deal -------------------------------------------------------------------------
  DealPayload puzzle_payload(BoardMask mask, int moves, int combo, int gap,
                             const NaturalState& state);
  // The tray filler's request when no offer serves: starts a new main-thread slice, drops the
  // start board's planned trio (only the director deals it, and the game deals in the
  // pipeline's mode, GENERATION_MODE), then makes the direct deal. `done` may run before this
  // returns (no thread could start).
  void generate_solvable_trio(TrioDone done);
  // The developer replay: the next direct deal hands out its fixed trio (once), and the round
  // started for it lays the replay's board instead of a starter board.
  void arm_developer_replay() { flow_replay_pending_ = true; }
  bool developer_replay_pending() const { return flow_replay_pending_; }
  void puzzle_generate_current(TrioDone done);
  // Replays the witness on the live board; only then adopts memory, generator state, plan and
  // report together. Returns the trio in display order, or empty.
  std::vector<board::Shape> puzzle_apply(const dealers::DealResult& result);
  // Set while the tray filler deals a trio the cache could not supply after the first move:
  // the fallback then uses the longer slice.
  void set_offer_fast(bool fast) { offer_fast_ = fast; }

  // --- Speculative next trio ---------------------------------------------------------------
  std::string current_offer_key() const;
  // After every drop: requests the offer for the one remaining piece at its first legal origin.
  void prime_offer_preview();
  // For every new legal drop target of the last piece, and at its drop.
  void request_offer_preview(const board::Shape& shape, board::Origin origin);
  // While the last piece is dragged, every frame: requests again only when its legal drop
  // target changed (nullopt: over no legal target). The drop itself requests once more
  // through request_offer_preview.
  void note_drag_target(const board::Shape& shape, std::optional<board::Origin> target);
  // The cached offer for the live state; a hit empties the cache.
  std::optional<PreparedOffer> take_prepared_offer();
  // True while a preparation for the live state may still arrive: the tray filler waits.
  bool refill_should_wait() const;
  // After the move notes of a committed drop: the geometry note and its record.
  void puzzle_after_drop(BoardMask before, BoardMask placed, BoardMask after, int lines);
  // Round start: a new epoch; the cache and the waiting request go, a running one is left to end.
  void begin_round();
  // Progress reset: as a round start, and every speculative job is cancelled.
  void progress_reset();
  // Notification after a preparation for the live state ended (cached or not), and at shutdown.
  std::function<void()> on_offer_ready;

  // --- Records -----------------------------------------------------------------------------
  // After every deal the tray filler did not abandon. Returns the written record.
  GenerationRecord record_generation_offer();
  // Every committed drop: geometry note, then the board record. `trio` are the three shapes
  // of the current trio, `remaining` the slots and shapes still in the tray. True when the
  // drop earns the clean-fit praise.
  struct TraySlot {
    int slot = 0;
    board::Shape shape;
  };
  bool record_board_transition(BoardMask before, BoardMask placed, BoardMask after, int lines,
                               const std::vector<board::Shape>& trio,
                               const std::vector<TraySlot>& remaining, int shape_id = -1,
                               board::Origin origin = {-1, -1});
  // Once a new trio has been drawn. Dropped when a newer round or deal came meanwhile.
  std::optional<RefillLatencyRecord> record_refill_visible(int epoch, int serial,
                                                           std::uint64_t committed_us,
                                                           double worst_frame_ms, int clear_lines,
                                                           int theme, bool has_display);

  // --- Frames and shutdown -----------------------------------------------------------------
  // Start of a frame: hands over finished jobs and runs the next slice of a fallback deal.
  void process_frame();
  // End of the frame's processing: starts the scheduled preparation.
  void end_frame();
  // Cancels and joins every job before anything else leaves; nothing is dealt afterwards.
  void shutdown();

  // --- State for the game and tests --------------------------------------------------------
  int offer_epoch() const { return offer_epoch_; }
  bool offer_running() const { return offer_running_; }
  const std::string& running_key() const { return running_key_; }
  std::optional<std::string> waiting_key() const;
  const std::string& offer_latest_key() const { return offer_latest_key_; }
  std::size_t cache_size() const { return offer_cache_.size(); }
  std::vector<std::string> cached_keys() const { return offer_cache_.keys(); }
  const DealJobs& jobs() const { return jobs_; }
  bool fallback_running() const { return fallback_ != nullptr; }
  // Jobs that ended in an error, direct and speculative, since the pipeline began.
  int worker_error_count() const { return worker_error_count_; }
  bool is_shutdown() const { return shutdown_; }
  const std::optional<dealers::TrioPlan>& last_plan() const { return director_last_plan_; }
  const dealers::DealReport& last_report() const { return director_last_report_; }
  // The tray filler adds its keys (deal_ms, cache_hit, prefetched) to the report's extra.
  dealers::DealReport& last_report() { return director_last_report_; }
  int flow_set_serial() const { return flow_set_serial_; }
  const std::deque<GenerationRecord>& generation_history() const { return generation_history_; }
  const std::deque<RefillLatencyRecord>& refill_history() const { return refill_history_; }
  MainThreadSource& main_source() { return main_source_; }

 private:
  struct DirectDeal;
  struct Fallback;

  void finish_direct(std::shared_ptr<DirectDeal> deal, dealers::DealResult result);
  void start_fallback(std::shared_ptr<DirectDeal> deal);
  void finish_fallback();
  void drop_fallback();
  void complete_direct(DirectDeal& deal, dealers::DealResult result);
  void prepare_offer(const OfferRequest& request);
  void finish_prepare(const OfferRequest& request, std::uint64_t signature,
                      const NaturalState& memory, dealers::DealResult result);
  void fallback_checkpoint(Fallback& fallback);
  void note_worker_error(const dealers::DealResult& result, bool speculative);
  void write(std::string_view kind, std::string_view message, const engine::Json& data) const;
  int legal_moves(BoardMask mask, const board::Shape& shape);
  std::vector<RemainingWindow> remaining_windows(BoardMask mask,
                                                 const std::vector<TraySlot>& remaining);
  int catalog_id(const board::Shape& shape) const;
  std::string newest_set_id() const;

  DealGame& game_;
  DealPipelineConfig config_;
  const board::ShapeCatalog& catalog_;
  MainThreadSource main_source_;
  DealJobs jobs_;
  std::vector<board::ShapeData> puzzle_catalog_;
  bool shutdown_ = false;

  bool flow_replay_pending_ = false;
  std::optional<dealers::TrioPlan> director_last_plan_;
  dealers::DealReport director_last_report_;

  bool offer_running_ = false;
  std::string running_key_;
  std::optional<OfferRequest> offer_next_;
  std::vector<OfferRequest> scheduled_;
  OfferCache offer_cache_;
  int offer_epoch_ = 0;
  std::string offer_latest_key_;
  std::optional<board::Origin> drag_target_;

  bool offer_fast_ = false;
  std::uint64_t generator_slice_started_us_ = 0;
  std::unique_ptr<Fallback> fallback_;

  int worker_error_count_ = 0;

  int flow_set_serial_ = 0;
  std::deque<GenerationRecord> generation_history_;
  std::deque<RefillLatencyRecord> refill_history_;
  int last_clean_fit_move_ = -20;
};

}  // namespace dealing

/*
 * Turns the live board and counters into the next trio, either by a direct deal or by one prepared
 * while the last piece is still in the tray. Direct deals go to a worker job, and a worker error
 * leads to a main-thread deal that runs in slices. Predicted deals are queued until end_frame(),
 * run one at a time and are cached under a key. offer_epoch_ ties results to their round, so a
 * result from an older epoch is not adopted. process_frame() drives the slices and delivers
 * finished jobs; the records read the last plan and report.
 */
#include "dealing/deal_pipeline.hpp"

#include "dealing/developer_replay.hpp"

#include "deal_model/board_topology.hpp"
#include "dealing/offer_key.hpp"
#include "engine/core/log.hpp"
#include "engine/os/os_info.hpp"
#include "engine/time/clock.hpp"

namespace dealing {

namespace {

using engine::Json;

// Director moves that must pass after one praised placement before the next: praise at move 20
// makes 28 the earliest move that can earn it again.
constexpr int CLEAN_FIT_SPACING = 8;

Json replay_json(std::uint64_t rng_state, const NaturalState& state, int moves, int combo,
                 int gap) {
  Json replay = Json::object();
  // Kept as text, because a reader that holds JSON numbers as doubles would lose the low bits of a
  // large 64-bit state.
  replay["rng_state_before"] = std::to_string(rng_state);
  replay["state_before"] = to_json(state);
  replay["moves"] = moves;
  replay["combo"] = combo;
  replay["combo_gap"] = gap;
  return replay;
}

}  // namespace

// One direct deal from its start to the trio; shared by the job callback and the fallback.
struct DealPipeline::DirectDeal {
  // Value of offer_epoch_ at the request. If it differs on delivery, the round has changed and the
  // caller gets an empty trio.
  int epoch = 0;
  // A fallback deals on this board, but reads the counters again from the live game when it
  // starts.
  BoardMask board = 0;
  // Taken at the request and attached to the report on completion, when the generator and the
  // memory may have moved on.
  Json replay;
  TrioDone done;
};

// The main-thread deal after a worker error. It owns everything its dealer touches: the dealer,
// a source over the live game with a copy of the dealing generator, and its result. So a body
// that finishes late (its round ended, a newer fallback replaced it) can only drop its own
// result, and the game's generator moves only when a result is adopted.
struct DealPipeline::Fallback {
  Fallback(DealGame& game, const board::ShapeCatalog& catalog) : source(game, catalog) {
    rng = game.generator_rng();
    source.set_generator(&rng);
  }
  std::shared_ptr<DirectDeal> deal;
  std::unique_ptr<dealers::Dealer> dealer;
  engine::Rng rng;
  MainThreadSource source;
  std::optional<dealers::DealResult> result;
  std::optional<std::string> failure;
  // Declared after everything the body works with, so it is destroyed before them and joins the
  // helper while they still exist.
  BatonRunner runner;
  bool sliced = false;
};

DealPipeline::DealPipeline(DealGame& game, DealPipelineConfig config)
    : game_(game),
      config_(std::move(config)),
      catalog_(config_.catalog ? *config_.catalog : board::default_shape_catalog()),
      main_source_(game, catalog_) {
  // Empty factories are filled in here, so the deal code can call them without a check.
  if (!config_.worker_dealer) config_.worker_dealer = default_worker_dealer();
  if (!config_.main_dealer) config_.main_dealer = default_main_dealer();
  jobs_.set_wait_at_poll(config_.wait_for_workers);
}

DealPipeline::~DealPipeline() {
  shutdown();
}

// --- Direct deal ---------------------------------------------------------------------------

DealPayload DealPipeline::puzzle_payload(BoardMask mask, int moves, int combo, int gap,
                                         const NaturalState& state) {
  // Built once per process; the catalog does not change after the first deal.
  if (puzzle_catalog_.empty()) puzzle_catalog_ = catalog_.shape_data_by_id();
  DealPayload payload;
  payload.board = mask;
  payload.moves = moves;
  payload.combo = combo;
  payload.gap = gap;
  payload.state = state;
  // Seed and state are those of the live generator; prepare_offer() afterwards puts the state
  // saved in its request over rng_state.
  payload.rng_seed = game_.generator_rng().get_seed();
  payload.rng_state = game_.generator_rng().get_state();
  payload.catalog = catalog_.shape_catalog;
  payload.data = puzzle_catalog_;
  payload.representatives = catalog_.catalog_representatives;
  payload.removed.assign(board::REMOVED_SHAPES.begin(), board::REMOVED_SHAPES.end());
  payload.line_masks = board::simulation_line_masks;
  payload.popcounts = board::simulation_popcounts;
  payload.flags = developer_worker_flags(game_.flow_flags());
  return payload;
}

void DealPipeline::generate_solvable_trio(TrioDone done) {
  // Slice time counts from the request, not from the start of a fallback. One that starts in a
  // later frame may therefore find its slice used up and yield at its first checkpoint.
  generator_slice_started_us_ = engine::ticks_usec();
  game_.clear_starter_plan();
  // A pending replay is used up by one call, and done runs before this method returns, without a
  // worker job.
  if (flow_replay_pending_) {
    flow_replay_pending_ = false;
    DeveloperReplayDeal replay = developer_replay_deal(game_.board_mask(), catalog_);
    director_last_plan_ = replay.plan;
    director_last_report_ = replay.report;
    if (done) done(std::move(replay.shapes));
    return;
  }
  puzzle_generate_current(std::move(done));
}

void DealPipeline::puzzle_generate_current(TrioDone done) {
  // DealJobs drops a request after shutdown without calling done, so the caller is answered here
  // with an empty trio.
  if (shutdown_) {
    if (done) done({});
    return;
  }
  auto deal = std::make_shared<DirectDeal>();
  deal->epoch = offer_epoch_;
  deal->board = game_.board_mask();
  deal->replay =
      replay_json(game_.generator_rng().get_state(), game_.natural_state(), game_.director_moves(),
                  game_.combo_level(), game_.moves_without_clear());
  deal->done = std::move(done);
  DealPayload payload = puzzle_payload(deal->board, game_.director_moves(), game_.combo_level(),
                                       game_.moves_without_clear(), game_.natural_state());
  // When no thread can start, compute() runs the job and the callback before it returns, so every
  // field of deal has to be filled in by now.
  jobs_.compute(
      std::move(payload), config_.worker_dealer(),
      [this, deal](dealers::DealResult result) { finish_direct(deal, std::move(result)); });
}

void DealPipeline::finish_direct(std::shared_ptr<DirectDeal> deal, dealers::DealResult result) {
  // Errors are counted and recorded even when the round has changed in the meantime; only the use
  // of the result depends on the epoch.
  if (!shutdown_ && result.error) note_worker_error(result, false);
  // A request from epoch 4 that is answered in epoch 5 ends here with an empty trio, and no
  // fallback is started for it.
  if (shutdown_ || deal->epoch != offer_epoch_) {
    if (deal->done) deal->done({});
    return;
  }
  if (result.error) {
    start_fallback(std::move(deal));
    return;
  }
  complete_direct(*deal, std::move(result));
}

void DealPipeline::note_worker_error(const dealers::DealResult& result, bool speculative) {
  ++worker_error_count_;
  Json data = Json::object();
  data["speculative"] = speculative;
  if (result.error_detail) data["exception"] = *result.error_detail;
  // The caller must have checked that result.error is set, since it is dereferenced here as the
  // message.
  write(KIND_WORKER_ERROR, *result.error, data);
}

void DealPipeline::complete_direct(DirectDeal& deal, dealers::DealResult result) {
  // Has to come before puzzle_apply(), which copies the report into director_last_report_, where
  // the generation record picks it up.
  result.report.extra["replay"] = deal.replay;
  std::vector<board::Shape> trio = puzzle_apply(result);
  if (deal.done) deal.done(std::move(trio));
}

void DealPipeline::start_fallback(std::shared_ptr<DirectDeal> deal) {
  // One direct deal runs at a time, so a fallback still running belongs to an earlier round.
  if (fallback_) drop_fallback();
  fallback_ = std::make_unique<Fallback>(game_, catalog_);
  // The body and the checkpoint keep this raw pointer. It stays valid when finish_fallback() or
  // drop_fallback() moves the unique_ptr out, because the object itself does not move.
  Fallback* fb = fallback_.get();
  fb->deal = std::move(deal);
  fb->dealer = config_.main_dealer();
  fb->source.set_checkpoint([this, fb] { fallback_checkpoint(*fb); });
  fb->dealer->configure(fb->source, game_.natural_state());
  // Board and counters are read once and captured by value, so generate() keeps the same arguments
  // however many frames it spans.
  const BoardMask board = fb->deal->board;
  const int moves = game_.director_moves();
  const int combo = game_.combo_level();
  auto body = [fb, board, moves, combo] {
    // A dealer that throws leaves no result: the deal ends without a trio, as when no trio
    // is found.
    fb->failure = failure_of([&] { fb->result = fb->dealer->generate(board, moves, combo); });
  };
  // start() only parks the helper, so sliced is set before the body can reach its first
  // checkpoint.
  fb->sliced = fb->runner.start(body);
  if (!fb->sliced) {
    // No helper thread: the deal runs here to its end without giving frames back.
    body();
    // finish() does nothing on a runner that did not start, so the common ending serves this path
    // too.
    finish_fallback();
    return;
  }
  // The first slice runs in this frame, on what is left of the slice the request started.
  if (fb->runner.resume()) finish_fallback();
}

void DealPipeline::fallback_checkpoint(Fallback& fallback) {
  // Without a helper thread, and while start_fallback() is still configuring the dealer, nobody
  // would hand the turn back and a yield would wait forever.
  if (!fallback.sliced) return;
  // Chosen anew at each checkpoint, so a change of offer_fast_ takes effect in the middle of a
  // running deal.
  const std::uint64_t slice = offer_fast_ ? GENERATOR_FAST_SLICE_US : GENERATOR_SLICE_US;
  const std::uint64_t elapsed = engine::ticks_usec() - generator_slice_started_us_;
  // A slice ends at the first checkpoint after its time is up, so the distance between checkpoints
  // decides how far it can overrun.
  if (elapsed < slice) return;
  if (elapsed > GENERATOR_LONG_SLICE_US && config_.debug_log) {
    config_.debug_log("GENERATOR-SLICE lang: " + std::to_string(elapsed) + "us");
  }
  fallback.runner.yield();
}

void DealPipeline::finish_fallback() {
  // Taken out first, so fallback_ is already empty if done asks for another deal and that one
  // needs a fallback of its own.
  std::unique_ptr<Fallback> fb = std::move(fallback_);
  // The body has either ended or had no thread, so this does not run it any further; it joins the
  // helper before the result is read.
  fb->runner.finish();
  if (!fb->result) {
    const std::string said = fb->failure && !fb->failure->empty() ? ": " + *fb->failure : "";
    engine::push_warning("Puzzle fallback dealer failed without a result" + said);
  }
  dealers::DealResult result = fb->result ? std::move(*fb->result) : error_result(ERROR_NO_RECORD);
  // This path has no shuffle and no extra draws: the pieces appear in the order of the plan's
  // shapes.
  if (result.plan) result.plan->display_order = {0, 1, 2};
  // The deal drew from its own copy; adoption moves the game's generator to where it ended.
  result.rng_after = fb->rng.get_state();
  result.report.extra["thread_fallback"] = true;
  if (shutdown_ || fb->deal->epoch != offer_epoch_) {
    if (fb->deal->done) fb->deal->done({});
    return;
  }
  complete_direct(*fb->deal, std::move(result));
}

void DealPipeline::drop_fallback() {
  std::unique_ptr<Fallback> fb = std::move(fallback_);
  // Bounded by counts: it ends without yielding, and its result goes nowhere.
  fb->runner.finish();
  // The earlier caller still gets its answer, an empty trio. The copied generator is discarded
  // with the rest, so the game's own does not move.
  if (fb->deal->done) fb->deal->done({});
}

std::vector<board::Shape> DealPipeline::puzzle_apply(const dealers::DealResult& result) {
  if (!result.plan) {
    // Without a plan the old one must go, or the next generation record would list its pieces
    // beside the new report.
    director_last_plan_.reset();
    director_last_report_ = result.report;
    return {};
  }
  const dealers::TrioPlan& plan = *result.plan;
  // The replay uses the live board, not the one saved with the request, and comes before any
  // change to the game. A plan that no longer fits therefore leaves memory and generator as they
  // were.
  if (!plan_replays(main_source_, game_.board_mask(), plan)) {
    engine::push_error("Puzzle worker witness rejected on main thread");
    return {};
  }
  // Memory, generator state, plan and report are adopted together, so that later records and
  // predictions start from one consistent deal.
  game_.natural_state() = result.state;
  if (result.rng_after) game_.generator_rng().set_state(*result.rng_after);
  director_last_plan_ = plan;
  director_last_report_ = result.report;
  std::vector<board::Shape> trio;
  // An order of 2,0,1 puts shapes[2] first. An index outside the trio is skipped, which makes the
  // returned trio shorter.
  for (int index : plan.display_order) {
    if (index >= 0 && index < dealers::TRIO_SIZE) trio.push_back(plan.shapes[index]);
  }
  return trio;
}

// --- Speculative next trio -----------------------------------------------------------------

std::string DealPipeline::current_offer_key() const {
  // The epoch is part of the key, as are the flags, the board and the counters, so the same
  // position in a new round asks for a different offer.
  return offer_key(game_.flow_flags(), offer_epoch_, game_.board_mask(), game_.director_moves(),
                   game_.combo_level(), game_.moves_without_clear());
}

void DealPipeline::prime_offer_preview() {
  drag_target_.reset();  // a new drag starts from no target
  // The next deal can only be predicted when one more drop empties the tray, hence exactly one
  // piece.
  if (shutdown_ || !game_.in_play() || game_.tray_piece_count() != 1) return;
  const std::optional<board::Shape> shape = game_.last_tray_shape();
  if (!shape) return;
  const board::OriginProbe probe = main_source_._sim_first_legal_origin(game_.board_mask(), *shape);
  // The first legal origin is a guess made before a target is known; note_drag_target() asks again
  // for the real one.
  if (probe.found) request_offer_preview(*shape, probe.origin);
}

void DealPipeline::request_offer_preview(const board::Shape& shape, board::Origin origin) {
  if (shutdown_ || !game_.in_play() || game_.tray_piece_count() != 1) return;
  const BoardMask before = game_.board_mask();
  if (!main_source_._sim_can_place(before, shape, origin)) return;
  const board::SimPlacement move = main_source_._sim_place_and_clear(before, shape, origin);
  const PredictedCounters next =
      predict_counters(game_.combo_level(), game_.moves_without_clear(), move.cleared_lines);
  // Describes the game after the drop: the cleared board, the predicted counters and one more
  // move. With 12 moves now the key is made for 13, which is what current_offer_key() gives once
  // that drop has been counted.
  const std::string key = offer_key(game_.flow_flags(), offer_epoch_, move.board,
                                    game_.director_moves() + 1, next.combo, next.drought);
  // Set ahead of the early returns, so refill_should_wait() compares with the newest target even
  // when its deal is already cached or running.
  offer_latest_key_ = key;
  if (offer_cache_.has_key(key)) return;
  // A request waiting behind the running one means the running job was cancelled for it; a
  // return to the running key must then wait again, or the move it predicts is never prepared.
  const bool running_cancelled = offer_running_ && offer_next_.has_value();
  // Example: A runs, B waits and has cancelled A. Asking for A again gets past this test and
  // replaces B in offer_next_.
  if (offer_running_ && running_key_ == key && !running_cancelled) return;

  const board::ShapeData& data = main_source_._sim_shape_data(shape);
  OfferRequest request;
  request.key = key;
  request.natural_state = game_.natural_state();
  request.director_moves = game_.director_moves();
  request.rng_state = game_.generator_rng().get_state();
  request.before = before;
  // The piece's mask, shifted to its origin cell, is added without clearing lines, because
  // note_geometry() takes the board between placing and clearing as well.
  request.placed = before | (data.base_mask << board::cell_index(origin.x, origin.y));
  request.board = move.board;
  request.lines = move.cleared_lines;
  request.combo = next.combo;
  request.drought = next.drought;
  request.epoch = offer_epoch_;

  if (offer_running_) {
    // One request waits at most, and a newer one overwrites it. Passing the new key to the cancel
    // call spares a running job that already has that key.
    offer_next_ = std::move(request);
    jobs_.cancel_speculative(key);
    return;
  }
  // Counts as running from the moment it is queued, before end_frame() starts the job, so a second
  // request in the same frame waits behind it.
  offer_running_ = true;
  running_key_ = key;
  scheduled_.push_back(std::move(request));
}

void DealPipeline::note_drag_target(const board::Shape& shape,
                                    std::optional<board::Origin> target) {
  // Repeated calls with the same target do nothing. Losing the target only forgets it; a
  // prediction already under way goes on.
  if (target == drag_target_) return;
  drag_target_ = target;
  if (target) request_offer_preview(shape, *target);
}

void DealPipeline::prepare_offer(const OfferRequest& request) {
  const int m = request.director_moves + 1;
  // Carries a copy of the memory forward as the drop would change it. The signature covers this
  // memory, so a step that differs from the live one would make the prepared offer fail to match
  // later.
  NaturalState memory =
      note_result(request.natural_state, m, request.combo, request.lines, request.board);
  memory = note_geometry(memory, request.before, request.placed, request.board, request.lines, m,
                         board::simulation_popcounts, board::simulation_line_masks);
  DealPayload payload = puzzle_payload(request.board, m, request.combo, request.drought, memory);
  payload.speculative = true;
  payload.key = request.key;
  // Replaces the live state that puzzle_payload() filled in, so the deal and its signature rest on
  // the same generator state.
  payload.rng_state = request.rng_state;
  const std::uint64_t signature = puzzle_signature(request.board, m, request.combo, request.drought,
                                                   memory, request.rng_state, game_.flow_flags());
  jobs_.compute(std::move(payload), config_.worker_dealer(),
                [this, request, signature, memory](dealers::DealResult result) {
                  finish_prepare(request, signature, memory, std::move(result));
                });
}

void DealPipeline::finish_prepare(const OfferRequest& request, std::uint64_t signature,
                                  const NaturalState& memory, dealers::DealResult result) {
  if (shutdown_) return;
  // Nothing is cached and no main-thread deal is made, but the error is counted and recorded.
  if (result.error) note_worker_error(result, true);
  // The plan is replayed on the predicted board, since the drop it counts on may not have happened
  // yet on the live one.
  if (request.epoch == offer_epoch_ && !result.error && result.plan &&
      plan_replays(main_source_, request.board, *result.plan)) {
    result.report.extra["replay"] = replay_json(
        request.rng_state, memory, request.director_moves + 1, request.combo, request.drought);
    offer_cache_.add({request.key, signature, std::move(result)});
  }
  std::optional<OfferRequest> next = std::move(offer_next_);
  // A moved-from optional still holds a value, so without the reset the old request would look as
  // if it were waiting.
  offer_next_.reset();
  // Cleared after errors, cancelled jobs and round changes too; otherwise each later request would
  // queue in offer_next_ behind a job that is gone.
  running_key_.clear();
  offer_running_ = false;
  // A request for the running key waits again once the running job was cancelled for a newer
  // one; when that job finished all the same, its offer is cached and needs no second deal.
  if (next && next->epoch == offer_epoch_ && !offer_cache_.has_key(next->key)) {
    offer_running_ = true;
    running_key_ = next->key;
    scheduled_.push_back(std::move(*next));
  }
  // Called even when nothing was cached, so that a refill waiting for this key goes on after a
  // failed prediction as well.
  if (request.key == current_offer_key() && on_offer_ready) on_offer_ready();
}

std::optional<PreparedOffer> DealPipeline::take_prepared_offer() {
  // Uses the live counterparts of the inputs in prepare_offer(), in the same order. If the real
  // drop left the state that was predicted, both signatures are equal.
  const std::uint64_t signature = puzzle_signature(
      game_.board_mask(), game_.director_moves(), game_.combo_level(), game_.moves_without_clear(),
      game_.natural_state(), game_.generator_rng().get_state(), game_.flow_flags());
  return offer_cache_.take(current_offer_key(), signature);
}

bool DealPipeline::refill_should_wait() const {
  // Compares the newest requested key, not the running one, because the deal for this position may
  // still be waiting behind another job.
  return !shutdown_ && offer_running_ && offer_latest_key_ == current_offer_key();
}

void DealPipeline::puzzle_after_drop(BoardMask before, BoardMask placed, BoardMask after,
                                     int lines) {
  NaturalState& memory = game_.natural_state();
  // The move count must already include this drop. prepare_offer() uses the count plus one, and
  // the two memories have to agree for a prepared offer to be taken.
  memory = note_geometry(memory, before, placed, after, lines, game_.director_moves(),
                         board::simulation_popcounts, board::simulation_line_masks);
  Json data = Json::object();
  data["moves"] = game_.director_moves();
  data["fit"] = memory.last_fit ? to_json(*memory.last_fit) : Json::object();
  data["parking_streak"] = memory.parking_streak;
  write(KIND_PUZZLE_MOVE, MESSAGE_PUZZLE_MOVE, data);
}

void DealPipeline::begin_round() {
  // Jobs already under way still report back, but their epoch no longer matches. offer_running_
  // stays set on purpose: finish_prepare() clears it when the running prediction returns.
  ++offer_epoch_;
  drag_target_.reset();
  offer_cache_.clear();
  offer_next_.reset();
  running_key_.clear();
  refill_history_.clear();
}

void DealPipeline::progress_reset() {
  begin_round();
  // The empty key asks all speculative jobs to stop. A direct deal runs on, and finish_direct()
  // refuses its result by the epoch.
  jobs_.cancel_speculative("");
}

std::optional<std::string> DealPipeline::waiting_key() const {
  if (!offer_next_) return std::nullopt;
  return offer_next_->key;
}

// --- Records -------------------------------------------------------------------------------

void DealPipeline::write(std::string_view kind, std::string_view message, const Json& data) const {
  if (config_.log) config_.log(kind, message, data);
}

std::string DealPipeline::newest_set_id() const {
  return generation_history_.empty() ? std::string() : generation_history_.back().set_id;
}

GenerationRecord DealPipeline::record_generation_offer() {
  GenerationRecord record;
  // Report, plan and generator state are read from the current fields, so call this after a trio
  // is adopted and before anything else draws.
  record.report = report_to_json(director_last_report_);
  ++flow_set_serial_;
  // Process 812 with serial 3 gives "812:3". record_refill_visible() checks its serial against the
  // same counter.
  record.set_id = std::to_string(engine::process_id()) + ":" + std::to_string(flow_set_serial_);
  record.flow_flags = game_.flow_flags();
  const BoardMask board = game_.board_mask();
  record.board_rows = flow_board_rows(board);
  record.board = board;
  record.moves = game_.director_moves();
  record.combo = game_.combo_level();
  record.rng_seed = game_.generator_rng().get_seed();
  record.rng_state_after = game_.generator_rng().get_state();
  if (director_last_plan_) {
    const dealers::TrioPlan& plan = *director_last_plan_;
    record.ids.assign(plan.ids.begin(), plan.ids.end());
    record.display_order.assign(plan.display_order.begin(), plan.display_order.end());
    for (int i = 0; i < dealers::TRIO_SIZE; ++i) {
      // Pairs id and solution step by their index in the plan; display_order plays no part here.
      record.witness.push_back({plan.ids[i], plan.solution[i]});
    }
    record.witness_final_board = plan.final_mask;
  }
  generation_history_.push_back(record);
  while (generation_history_.size() > RECORD_HISTORY_LIMIT) generation_history_.pop_front();
  write(KIND_GENERATION, MESSAGE_GENERATION, to_json(record));
  return record;
}

int DealPipeline::legal_moves(BoardMask mask, const board::Shape& shape) {
  return board::sim_legal_origin_count(mask, main_source_._sim_shape_data(shape));
}

int DealPipeline::catalog_id(const board::Shape& shape) const {
  // The catalog is compared with the normalized form, the first match wins, and -1 means that the
  // shape is not in it.
  const board::Shape normal = board::normalized_shape(shape);
  for (int id = 0; id < catalog_.size(); ++id) {
    if (catalog_.shape_catalog[static_cast<std::size_t>(id)] == normal) return id;
  }
  return -1;
}

std::vector<RemainingWindow> DealPipeline::remaining_windows(
    BoardMask mask, const std::vector<TraySlot>& remaining) {
  std::vector<RemainingWindow> windows;
  for (const TraySlot& slot : remaining) {
    windows.push_back({slot.slot, catalog_id(slot.shape), legal_moves(mask, slot.shape)});
  }
  return windows;
}

bool DealPipeline::record_board_transition(BoardMask before, BoardMask placed, BoardMask after,
                                           int lines, const std::vector<board::Shape>& trio,
                                           const std::vector<TraySlot>& remaining, int shape_id,
                                           board::Origin origin) {
  puzzle_after_drop(before, placed, after, lines);

  const Popcounts& pops = board::simulation_popcounts;
  BoardQualityRecord record;
  record.moves = game_.director_moves();
  record.combo_streak = game_.combo_level();
  record.lines_cleared = lines;
  record.before.metrics = BoardTopology::measure(before, pops);
  // Before the drop the moves of the whole trio are summed, afterwards only those of the remaining
  // pieces, so a fall in the figure does not by itself mean a worse board.
  for (const board::Shape& shape : trio) record.before.legal_moves += legal_moves(before, shape);
  record.after_placing.metrics = BoardTopology::measure(placed, pops);
  record.after_clear.metrics = BoardTopology::measure(after, pops);
  for (const TraySlot& slot : remaining) {
    record.after_placing.legal_moves += legal_moves(placed, slot.shape);
    record.after_clear.legal_moves += legal_moves(after, slot.shape);
  }
  const auto& extra = director_last_report_.extra;
  const auto ms = extra.find("generation_ms");
  // Not every report comes from run_puzzle_job(), so a missing or non-numeric entry falls back to
  // the typed field.
  record.generator_time_ms = ms != extra.end() && ms->is_number()
                                 ? ms->get<double>()
                                 : director_last_report_.generation_ms;
  record.board_before = before;
  record.board_after_placing = placed;
  record.shape_id = shape_id;
  record.origin = origin;
  record.board_after = after;
  if (director_last_plan_) {
    record.selected_ids.assign(director_last_plan_->ids.begin(), director_last_plan_->ids.end());
  }
  record.set_id = newest_set_id();
  record.remaining_shape_windows_before_clear = remaining_windows(placed, remaining);
  record.remaining_shape_windows_after_clear = remaining_windows(after, remaining);
  write(KIND_BOARD_QUALITY, MESSAGE_BOARD_QUALITY, to_json(record));

  const BoardTopologyMetrics& b = record.before.metrics;
  const BoardTopologyMetrics& a = record.after_clear.metrics;
  // Rewards a drop that clears nothing but leaves fewer empty components, without a smaller free
  // rectangle or more isolated holes. Components going from 3 to 2 with the other two figures
  // unchanged passes; staying at 3 does not.
  const bool praise =
      lines == 0 && game_.director_moves() - last_clean_fit_move_ >= CLEAN_FIT_SPACING &&
      a.empty_components < b.empty_components &&
      a.largest_free_rectangle >= b.largest_free_rectangle && a.isolated_holes <= b.isolated_holes;
  if (praise) last_clean_fit_move_ = game_.director_moves();
  return praise;
}

std::optional<RefillLatencyRecord> DealPipeline::record_refill_visible(int epoch, int serial,
                                                                       std::uint64_t committed_us,
                                                                       double worst_frame_ms,
                                                                       int clear_lines, int theme,
                                                                       bool has_display) {
  // Turns away a late report from an earlier round, or one for a set that a newer set has
  // replaced.
  if (epoch != offer_epoch_ || serial != flow_set_serial_) return std::nullopt;
  RefillLatencyRecord record;
  record.set_id = newest_set_id();
  record.moves = game_.director_moves();
  record.clear_lines = clear_lines;
  record.visibility_method = has_display ? "frame_post_draw" : "process_frame_proxy";
  // With 0 as the commit time no latency is computed and the field keeps its default.
  if (committed_us > 0) {
    const std::uint64_t now = engine::ticks_usec();
    record.last_drop_committed_to_new_set_visible_ms =
        now > committed_us ? static_cast<double>(now - committed_us) / 1000.0 : 0.0;
  }
  record.worst_frame_time_ms = worst_frame_ms;
  take_report_timings(report_to_json(director_last_report_), record);
  record.theme = theme;
  refill_history_.push_back(record);
  while (refill_history_.size() > RECORD_HISTORY_LIMIT) refill_history_.pop_front();
  write(KIND_REFILL_LATENCY, MESSAGE_REFILL_LATENCY, to_json(record));
  return record;
}

// --- Frames and shutdown -------------------------------------------------------------------

void DealPipeline::process_frame() {
  if (shutdown_) return;
  // A fallback that starts during this frame's hand-over has had its slice already.
  if (fallback_ && fallback_->sliced) {
    // Restarted before the turn is passed; otherwise the first checkpoint would count the time
    // since the previous slice and could yield at once.
    generator_slice_started_us_ = engine::ticks_usec();
    if (fallback_->runner.resume()) finish_fallback();
  }
  // finish_prepare() may queue a waiting request during this call; the next end_frame() starts it.
  jobs_.poll();
}

void DealPipeline::end_frame() {
  if (shutdown_) return;
  // The list is taken out before the loop because a job without a thread finishes inside
  // prepare_offer(), and finish_prepare() can then append to scheduled_. Such a request waits for
  // the next end_frame().
  std::vector<OfferRequest> due = std::move(scheduled_);
  scheduled_.clear();
  for (const OfferRequest& request : due) prepare_offer(request);
}

void DealPipeline::shutdown() {
  if (shutdown_) return;
  // Set before the callback, so a waiter woken by on_offer_ready sees refill_should_wait() return
  // false and new requests are refused. It also turns the destructor's call into a no-op after an
  // explicit shutdown.
  shutdown_ = true;
  if (on_offer_ready) on_offer_ready();
  jobs_.join_all();
  if (fallback_) {
    // The fallback dealer is bounded by counts: let it finish without yielding, then drop it.
    fallback_->runner.finish();
    fallback_.reset();
  }
  scheduled_.clear();
}

}  // namespace dealing

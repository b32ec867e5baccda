// The game node's side of the dealing pipeline: it owns the pipeline, runs its frames, asks it
// for trios, keeps the dealer memory current after every move, requests the speculative next
// trio for the last tray piece and writes the deal records to the diagnostics log.

#include <memory>
#include <optional>

#include "board/shape_catalog.hpp"
#include "dealing/deal_records.hpp"
#include "diagnostics/run_diagnostics.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/core/signal.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/clock.hpp"
#include "game/deal_join_node.hpp"
#include "game/deal_link.hpp"
#include "game/game.hpp"
#include "game/piece_control.hpp"

namespace game {

namespace {

// A direct deal's trio; the pipeline's callback may come before the request returns.
struct TrioArrival {
  bool done = false;
  std::vector<board::Shape> trio;
  engine::Signal<> arrived;
};

int catalog_id(const board::Shape& shape) {
  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  const board::Shape normal = board::normalized_shape(shape);
  for (int id = 0; id < catalog.size(); ++id) {
    if (catalog.shape(id) == normal) return id;
  }
  return -1;
}

}  // namespace

void Game::DealLinkDeleter::operator()(DealLink* link) const {
  delete link;
}

dealing::DealPipeline* Game::deal_pipeline() const {
  return deal_link_ ? &deal_link_->pipeline() : nullptr;
}

const dealing::NaturalState& Game::natural_state() const {
  static const dealing::NaturalState kEmpty;
  return deal_link_ ? deal_link_->natural_state() : kEmpty;
}

void Game::set_worker_dealer(std::function<std::unique_ptr<dealers::Dealer>()> factory) {
  if (deal_link_) deal_link_->set_worker_dealer(std::move(factory));
}

void Game::_create_deal_pipeline() {
  dealing::DealPipelineConfig config;
  config.log = [this](std::string_view kind, std::string_view message, const engine::Json& data) {
    // The diagnostics session keeps its own JSON type.
    if (diagnostics_ != nullptr) diagnostics_->record(kind, message, diagnostics::Json(data));
  };
  config.debug_log = [this](std::string_view message) { _debug_log(message); };
  config.wait_for_workers = launch_.fixed_step;
  deal_link_.reset(new DealLink(*this, std::move(config)));
  // Added after the diagnostics node, so it leaves the tree before it (see DealJoinNode).
  add_child(std::make_unique<DealJoinNode>([this] { _puzzle_join_jobs(); }));
}

void Game::_deal_frame_start(double delta) {
  if (!deal_link_) return;
  // The main-thread queue has been flushed by now: finished jobs hand over here.
  deal_link_->pipeline().process_frame();
  if (offers_.waiting_visible) {
    offers_.refill_worst_ms = std::max(offers_.refill_worst_ms, delta * 1000.0);
  }
  // Speculative preparations start once the frame's input, processing and flows are through.
  call_deferred([this] {
    if (deal_link_) deal_link_->pipeline().end_frame();
  });
}

void Game::_puzzle_join_jobs() {
  offers_.shutdown = true;
  if (deal_link_) deal_link_->pipeline().shutdown();
}

engine::Task<std::vector<board::Shape>> Game::_generate_solvable_trio() {
  if (trio_source_) co_return trio_source_(model_.mask());
  if (!deal_link_ || offers_.shutdown) co_return std::vector<board::Shape>{};
  auto arrival = std::make_shared<TrioArrival>();
  deal_link_->pipeline().generate_solvable_trio([arrival](std::vector<board::Shape> trio) {
    arrival->trio = std::move(trio);
    arrival->done = true;
    arrival->arrived.emit();
  });
  if (!arrival->done) co_await arrival->arrived;
  co_return std::move(arrival->trio);
}

engine::Task<> Game::_puzzle_visible_after_draw(int epoch, int serial, std::int64_t committed_us) {
  engine::SceneTree* tree = get_tree();
  if (tree == nullptr || !deal_link_) co_return;
  // Without a display no frame is ever drawn; the next frame stands in for it.
  const bool has_display = !tree->is_headless();
  if (has_display) {
    co_await engine::frame_drawn(*tree);
  } else {
    co_await engine::next_frame(*tree);
  }
  if (!deal_link_ || offers_.shutdown) co_return;
  const auto record = deal_link_->pipeline().record_refill_visible(
      epoch, serial, committed_us > 0 ? std::uint64_t(committed_us) : 0, offers_.refill_worst_ms,
      scoring_.feedback_last_lines, board_look_index_, has_display);
  if (!record) co_return;
  offers_.waiting_visible = false;
  offers_.drop_us = 0;
  if (components_.recorder.is_null()) co_return;
  // The trio the tester now sees opens the recorder's next set.
  const dealing::DealPipeline& pipeline = deal_link_->pipeline();
  engine::Json report = dealing::report_to_json(pipeline.last_report());
  int cleanup_in = 0;
  if (const auto& plan = pipeline.last_plan()) {
    const auto found = plan->extra.find("visible_cleanup_in");
    if (found != plan->extra.end() && found->is_number_integer()) cleanup_in = found->get<int>();
  }
  report["visible_cleanup_in"] = cleanup_in;
  report["practice"] = round_.dev_session;
  components_.recorder.get().trio_shown({model_.mask(), tray_.shapes, board_look_index_, "neu",
                                         director_.moves, scoring_.combo_level, std::move(report),
                                         dealing::to_json(*record)});
}

void Game::_natural_note_move(int lines) {
  if (!deal_link_) return;
  dealing::NaturalState& memory = deal_link_->natural_state();
  memory =
      dealing::note_result(memory, director_.moves, scoring_.combo_level, lines, model_.mask());
}

void Game::_reset_deal_round() {
  offers_.drop_us = 0;
  offers_.waiting_visible = false;
  if (deal_link_) deal_link_->natural_state() = dealing::NaturalState{};
}

void Game::_prime_offer_preview() {
  if (trio_source_ || !deal_link_) return;
  deal_link_->pipeline().prime_offer_preview();
}

void Game::_request_offer_preview(const board::Shape& shape, board::Cell target) {
  if (trio_source_ || !deal_link_) return;
  deal_link_->pipeline().request_offer_preview(shape, {target.x, target.y});
}

void Game::_note_offer_drag_target(const board::Shape& shape, bool legal, board::Cell target) {
  if (trio_source_ || !deal_link_) return;
  std::optional<board::Origin> origin;
  if (legal) origin = board::Origin{target.x, target.y};
  deal_link_->pipeline().note_drag_target(shape, origin);
}

void Game::_record_board_transition(board::BoardMask before, board::BoardMask placed,
                                    board::BoardMask after, int lines, const board::Shape& shape,
                                    board::Cell target) {
  if (!deal_link_) return;
  std::vector<dealing::DealPipeline::TraySlot> remaining;
  for (std::size_t i = 0; i < tray_.pieces.size(); ++i) {
    if (tray_.pieces[i] != nullptr) remaining.push_back({int(i), tray_.pieces[i]->shape()});
  }
  const bool praise = deal_link_->pipeline().record_board_transition(
      before, placed, after, lines, tray_.shapes, remaining, catalog_id(shape),
      {target.x, target.y});
  // The clean-fit praise: tier 1, the lowest priority of the feedback words.
  if (praise) components_.combo_feedback.get().present_feedback("Sauber!", 1, 1);
}

}  // namespace game

/*
 * Deals trios with the director for the bot's game and feeds the director the board, counters and
 * generator it asks for. A round starts with begin_round, and expect_move must come before the
 * drop it announces. Each deal first notes the committed moves, then generates, then sorts the
 * result into the statistics.
 */
#include "bot/director_dealer.hpp"

namespace bot {

DirectorDealer::DirectorDealer(const game::Game& game, std::uint64_t seed)
    : game_(game), director_(*this) {
  rng_.seed(seed);
}

double DirectorDealer::now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - epoch_)
      .count();
}

void DirectorDealer::begin_round() {
  counters_ = dealing::DirectorCounters{};
  director_.reset_round();
  announced_.clear();
  starter_ = -1;
  first_deal_ = true;
}

// The combo level and the board are captured now because the commit changes both, and sync needs
// their earlier values.
void DirectorDealer::expect_move(int lines) {
  announced_.push_back({lines, game_.combo_level(), game_.board_mask()});
}

void DirectorDealer::sync() {
  // With 4 moves noted and 5 committed, one entry leaves the queue; later announcements wait.
  while (!announced_.empty() && counters_.moves < game_.director_moves()) {
    const Announced move = announced_.front();
    announced_.pop_front();
    // As the game's notes of a placement: the count, the clean-up credit, the counters, the
    // combo nudge, then the shapes that lost their room.
    ++counters_.moves;
    board_ = game_.board_mask();
    director_._reward_cleanup_note(move.lines);
    dealing::note_director_outcome(counters_, move.lines, board_ == 0);
    director_._rhythm_after_move(move.combo_before);
    director_._note_space_transition(move.board_before, board_, counters_.moves);
  }
}

std::vector<board::Shape> DirectorDealer::deal(board::BoardMask board) {
  sync();
  // This replaces the board sync may have set, so the director reads the one being dealt for.
  board_ = board;
  if (first_deal_) {
    // The round's start board owes its planned trio.
    first_deal_ = false;
    starter_ = game_.starter_index();
    director_._begin_opening_script();
  }
  const double started = now_ms();
  std::vector<board::Shape> batch = director_._legacy_generate_solvable_trio();
  stats_.deal_ms.add(now_ms() - started);
  ++stats_.deals;
  const auto& plan = director_.state().director_last_plan;
  if (batch.empty()) {
    ++stats_.empty;
    // The scan stops at the first fit, so an empty deal adds at most one.
    const int free = board::sim_free_count(board);
    for (int id = 0; id < director_.catalog().size(); ++id) {
      if (director_.shape_allowed(id, free) &&
          board::sim_first_legal_origin(board, director_.shape_data(id)).found) {
        ++stats_.empty_with_a_fit;
        break;
      }
    }
  } else if (batch.size() == 3 && plan && director_._verify_trio_solution(board, *plan)) {
    ++stats_.verified;
    const auto& report = director_.state().director_last_report;
    const bool starter = report && report->form == director::ReportForm::Starter;
    ++stats_.sources[starter ? "starter" : director::plan_source(*plan)];
  } else if (batch.size() < 3) {
    // Three pieces without a verified plan reach no branch and show up in the deal count alone.
    ++stats_.prefixes;
  }
  return batch;
}

}  // namespace bot

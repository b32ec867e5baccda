#pragma once
// The director as the game's component behind its notes seam. Play deals through the pipeline
// (every deal runs in the pipeline's mode), so the director's per-move notes return at once and
// only the move counters change; the round reset returns the director's own state to its start
// values and the round start notes the start board whose planned trio the director would owe.
// The director reads the live game through the references it is given here.

#include "board/board_model.hpp"
#include "deal_model/director_counters.hpp"
#include "deal_model/director_notes.hpp"
#include "dealers/director/director.hpp"
#include "engine/os/rng.hpp"
#include "game/offer_state.hpp"
#include "game/score_state.hpp"

namespace game {

struct GameDirectorView {
  const board::BoardModel& model;
  engine::Rng& generator_rng;
  dealing::DirectorCounters& counters;
  const ScoreState& scoring;
  const OfferState& offers;
};

class GameDirector final : public dealing::DirectorNotes, private director::DirectorSource {
 public:
  explicit GameDirector(GameDirectorView view) : view_(view), director_(*this) {}

  const director::Director& director() const { return director_; }

  // --- notes ---
  void rhythm_reset() override { director_.reset_round(); }
  void begin_opening_script() override {
    starter_ = view_.model.starter_index;
    director_._begin_opening_script();
  }
  void reward_cleanup_note(int lines) override { director_._reward_cleanup_note(lines); }
  void rhythm_after_move(int previous_combo) override {
    director_._rhythm_after_move(previous_combo);
  }
  void note_space_transition(board::BoardMask before, board::BoardMask after, int move) override {
    director_._note_space_transition(before, after, move);
  }
  void drop_starter_plan() override { starter_ = -1; }

 private:
  // --- what the director reads ---
  board::BoardMask board_mask() const override { return view_.model.mask(); }
  engine::Rng& generator_rng() override { return view_.generator_rng; }
  dealing::DirectorCounters& director_counters() override { return view_.counters; }
  int combo_level() const override { return view_.scoring.combo_level; }
  int moves_without_clear() const override { return view_.scoring.moves_without_clear; }
  // Every deal of the game runs in the pipeline's mode.
  int generation_mode() const override { return 1; }
  int pending_starter() const override { return starter_; }
  void clear_pending_starter() override { starter_ = -1; }
  bool offer_fast() const override { return view_.offers.offer_fast; }
  double now_ms() override;

  GameDirectorView view_;
  director::Director director_;
  int starter_ = -1;
};

}  // namespace game

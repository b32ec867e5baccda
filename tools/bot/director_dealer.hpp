#pragma once
// The bot's director dealer: deals every trio of the bot's game with the director instead of
// the dealing pipeline. It keeps the director's move counters itself, noting each move the bot
// announces once the game has committed it, and times and checks every deal.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "bot/histogram.hpp"
#include "dealers/director/director.hpp"
#include "game/game.hpp"

namespace bot {

struct DirectorDealStats {
  int deals = 0;
  int verified = 0;                    // full trios whose witness replays on their board
  int prefixes = 0;                    // safe prefixes of one to three pieces
  int empty = 0;                       // deals that gave nothing
  int empty_with_a_fit = 0;            // ...although some allowed shape fitted the board
  Histogram deal_ms{0.01, 20000};      // to 0.01 ms
  std::map<std::string, int> sources;  // published trios by the source that made them
};

class DirectorDealer final : public director::DirectorSource {
 public:
  DirectorDealer(const game::Game& game, std::uint64_t seed);

  // A round starts: counters and director state back to their start values.
  void begin_round();
  // The bot is about to play a move that clears `lines`; it is noted once committed.
  void expect_move(int lines);
  // Notes every announced move the game has committed.
  void sync();
  std::vector<board::Shape> deal(board::BoardMask board);

  const DirectorDealStats& stats() const { return stats_; }

  board::BoardMask board_mask() const override { return board_; }
  engine::Rng& generator_rng() override { return rng_; }
  dealing::DirectorCounters& director_counters() override { return counters_; }
  int combo_level() const override { return game_.combo_level(); }
  int moves_without_clear() const override { return game_.moves_without_clear(); }
  int generation_mode() const override { return 0; }
  int pending_starter() const override { return starter_; }
  void clear_pending_starter() override { starter_ = -1; }
  bool offer_fast() const override { return false; }
  double now_ms() override;

 private:
  const game::Game& game_;
  director::Director director_;
  engine::Rng rng_;
  dealing::DirectorCounters counters_;
  board::BoardMask board_ = 0;
  int starter_ = -1;
  bool first_deal_ = true;
  struct Announced {
    int lines;
    int combo_before;
    board::BoardMask board_before;
  };
  std::deque<Announced> announced_;
  DirectorDealStats stats_;
  std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

}  // namespace bot

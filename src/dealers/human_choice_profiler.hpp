#pragma once
// Estimates how often a player who picks plausible moves walks into a dead end with a trio: it
// samples the first moves a player would plausibly make, the plausible second moves after
// each, and probes whether the last piece still fits. Bounded by a probe budget; draws nothing.
// Made afresh for each plan it profiles.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dealers/deal_contract.hpp"
#include "dealers/dealer_action.hpp"
#include "dealers/profile_records.hpp"

namespace dealers {

class NaturalDealer;

// A listed move with the scores of how a player would see it.
struct HumanAction {
  DealerAction action;
  double human_clear = 0.0;
  double human_compact = 0.0;
  double human_space = 0.0;
  double human_weight_score = 0.0;
};

struct LastPieceStats {
  int count = 0;
  int sum_lines = 0;
  int maximum = 0;
  board::BoardMask best = 0;
};

struct SecondMoveProbe {
  int count = 0;
  double mean_lines = 0.0;
  int max_lines = 0;
  board::BoardMask end = 0;
};

// Cache key of a board with one small number (remaining slots or a shape id).
struct BoardKeyHash {
  std::size_t operator()(const std::pair<board::BoardMask, int>& key) const {
    std::uint64_t h = key.first * 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>(key.second);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

class HumanChoiceProfiler {
 public:
  static constexpr int FIRST_LIMIT = 9;
  static constexpr int SECOND_LIMIT = 6;
  static constexpr int PROBE_BUDGET = 600;

  void configure(NaturalDealer& source, int budget = PROBE_BUDGET);
  HumanProfile profile(board::BoardMask mask, const TrioPlan& plan);

  int windows(board::BoardMask mask, int id);
  int square_windows(board::BoardMask mask) { return windows(mask, 8); }
  HumanAction describe_action(board::BoardMask mask, const DealerAction& action);
  const std::vector<HumanAction>& actions(board::BoardMask mask, const std::vector<int>& ids,
                                          int remaining);
  std::vector<HumanAction> plausible(const std::vector<HumanAction>& options, int slots,
                                     int limit) const;
  const LastPieceStats& last_stats(board::BoardMask mask, int id);
  SecondMoveProbe inspect_second(const HumanAction& first, const HumanAction& second,
                                 const std::vector<int>& ids, int remaining);

  int probes = 0;
  int total_sequences = 0;
  int probe_limit = PROBE_BUDGET;

 private:
  NaturalDealer* dealer = nullptr;
  std::unordered_map<std::pair<board::BoardMask, int>, std::vector<HumanAction>, BoardKeyHash>
      action_cache;
  std::unordered_map<std::pair<board::BoardMask, int>, int, BoardKeyHash> window_cache;
  std::unordered_map<std::pair<board::BoardMask, int>, LastPieceStats, BoardKeyHash> last_cache;
};

}  // namespace dealers

#pragma once
// The root of the dealer chain: plans one trio for a board and proves it placeable. The loop in
// generate() is the loop of every deal; derived dealers change a deal by replacing the virtual
// operations it calls. All work is bounded by counts, never by time, and every random number
// comes from the source's generator, so equal inputs and generator state give equal deals.

#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "board/shape_data.hpp"
#include "deal_model/dealer_source.hpp"
#include "deal_model/natural_state.hpp"
#include "dealers/board_features.hpp"
#include "dealers/deal_contract.hpp"
#include "dealers/dealer_action.hpp"
#include "dealers/rating_order.hpp"
#include "dealers/route_records.hpp"
#include "engine/os/rng.hpp"

namespace dealers {

using board::BoardMask;
using board::Origin;

// What a deal used of its count budgets, for tests and the benchmark. The counters the report
// carries follow their own rules (a refused step may still be counted there); these count only
// work actually done.
struct BudgetCounts {
  int attempts = 0;
  int solver_runs = 0;
  int max_solver_moves = 0;    // moves tried by the longest solver run
  int cleanup_scans_done = 0;  // scanned placements within the scan limit
  int tiling_nodes = 0;        // tiler nodes of the whole deal
  int profiles = 0;
  int max_profile_probes = 0;   // last-piece probes of the longest human profile
  int max_hand_expansions = 0;  // expansions of the longest beam sample
};

struct FamilyGroup {
  int family = -1;
  std::vector<int> ids;  // ascending
};

// A board with a set of pieces still to place; the solver's and the tiler's explored states.
struct SearchKey {
  BoardMask board = 0;
  int rest = 0;
  friend bool operator==(const SearchKey&, const SearchKey&) = default;
};

struct SearchKeyHash {
  std::size_t operator()(const SearchKey& key) const {
    std::uint64_t h = key.board * 0x9e3779b97f4a7c15ULL;
    h ^= static_cast<std::uint64_t>(key.rest) + 0x7f4a7c15ULL + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
};

// One placement usable in an exact tiling.
struct CoverAction {
  int id = -1;
  Origin origin{};
  BoardMask mask = 0;
  int size = 0;
};

class NaturalDealer : public Dealer {
 public:
  static constexpr int ATTEMPTS = 24;
  static constexpr int VERIFY_NODES = 720;
  static constexpr int CLEANUP_SCAN_LIMIT = 38000;
  static constexpr int PUZZLE_ATTEMPTS = 6;
  static constexpr int PUZZLE_RANDOM_ATTEMPTS = 2;
  static constexpr int RANDOM_ATTEMPTS = 16;
  static constexpr int PUZZLE_CLEANUP_SCAN_LIMIT = 4200;
  static constexpr int TILING_NODE_LIMIT = 2200;
  static constexpr int HISTORY_KEPT = 12;
  static constexpr int SQUARE_ID = 8;
  static constexpr int SINGLE_ID = 0;
  static constexpr int HAND_EXPANSION_LIMIT = 90;

  // Contract.
  void configure(dealing::DealerSource& source, const dealing::NaturalState& state) override;
  DealResult generate(BoardMask mask, int moves, int combo) override;

  TrioPlan describe(BoardMask mask, const RawTrio& raw);
  virtual bool acceptable(const TrioPlan& plan);
  std::optional<RawTrio> fallback(BoardMask mask);
  const dealing::BoardTopologyMetrics& topology(BoardMask mask);

  // Candidate weight and profiled choice.
  virtual double candidate_weight(const TrioPlan& plan);
  // Returns an index into `candidates`; the chosen plan carries its profile.
  virtual std::size_t choose_profiled(std::vector<TrioPlan>& candidates);
  ChoiceProfile profile_hand(BoardMask mask, const TrioPlan& plan);

  // Board analysis, pacing and the shape draw.
  int occupied_count(BoardMask mask) const;
  int legal_count(BoardMask mask, int id) const;
  bool fits(BoardMask mask, int id) const;
  virtual board::SimPlacement simulate(BoardMask mask, BoardMask placement);
  int live_lines(BoardMask mask, int offset) const;
  const BoardFeatures& analyze(BoardMask mask);
  virtual DealIntent pacing(int moves, int combo);
  virtual double family_weight(int family, int free);
  virtual int draw_index(BoardMask mask, const std::vector<int>& used, bool legal_only = false,
                         bool unlock_bias = false);

  // Solver and constructive trios.
  double action_rating(BoardMask mask, BoardMask next, int lines, int id) const;
  virtual std::vector<DealerAction> actions(BoardMask mask, const std::vector<int>& ids,
                                            int remaining);
  std::optional<RawTrio> solve(BoardMask mask, const std::vector<int>& ids,
                               int budget = VERIFY_NODES);
  virtual std::optional<RawTrio> construct(BoardMask mask, bool helpful, bool unlock = false);
  std::vector<DealerAction> gap_actions(BoardMask mask);
  std::vector<DealerAction> setup_actions(BoardMask mask);

  // Clean-up routes and unlock plans.
  int near_potential(BoardMask mask) const;
  double cleanup_value(BoardMask mask) const;
  std::optional<CleanupRoute> exact_cleanup(BoardMask mask, int required = -1, int step_limit = 9,
                                            int budget = 500);
  virtual bool tile_gap(BoardMask remaining, std::vector<int>& path);
  // One branching step of the tiler, shared by every dealer's tile_gap: the most constrained
  // remaining cell, its usable pieces largest (and the still required id) first, each tried
  // through the overridable tile_gap. False as soon as some cell has no usable piece.
  template <class Usable>
  bool branch_on_tightest_cell(BoardMask remaining, std::vector<int>& path, bool needed,
                               Usable usable);
  CleanupRoute join_cleanup(const CleanupRoute& prefix, const std::optional<CleanupRoute>& tail,
                            int free_id) const;
  std::optional<CleanupRoute> sweep_cleanup(BoardMask mask, int free_id);
  // One of the board's first three clears, the rest tiled exactly.
  std::optional<CleanupRoute> cleanup_after_clear(BoardMask mask, int free_id);
  // The free piece's four best places, each followed by an exact tiling or by one of the next
  // two clears and a tiling of what stays.
  std::optional<CleanupRoute> cleanup_after_free_piece(BoardMask mask, int free_id);
  virtual std::optional<CleanupRoute> cleanup_route(BoardMask mask);
  virtual std::optional<RawTrio> unlock_plan(BoardMask mask);
  std::optional<RawTrio> pad_route(BoardMask mask, const CleanupRoute& route);

  // Catalog helpers over the copies taken at configure.
  int shape_cells(int id) const { return cells_[static_cast<std::size_t>(id)]; }
  int family_of(int id) const { return families_[static_cast<std::size_t>(id)]; }
  bool is_special(int id) const { return special_[static_cast<std::size_t>(id)]; }
  bool is_removed(int id) const { return removed_[static_cast<std::size_t>(id)]; }
  int catalog_size() const { return static_cast<int>(shape_data.size()); }
  int scan_limit() const;
  void checkpoint();
  bool is_cancelled() const;
  bool is_lone_square(BoardMask mask) const;
  const BudgetCounts& budget_counts() const { return counts; }

  // Members: one dealer object serves one deal.
  dealing::DealerSource* game = nullptr;
  engine::Rng* rng = nullptr;
  dealing::NaturalState state;
  BoardFeatures features;
  DealIntent intent;
  BoardMask initial_mask = 0;
  std::vector<int> initial_options;  // per id, -1 when not counted
  std::vector<FamilyGroup> groups;
  std::map<int, double> weights;
  std::vector<board::ShapeData> shape_data;
  dealing::LineMasks line_masks{};
  dealing::Popcounts popcounts{};

  int nodes = 0;
  int examined = 0;
  int rejected_unknown = 0;
  int rejected_impossible = 0;
  std::optional<RawTrio> witness;
  std::unordered_set<SearchKey, SearchKeyHash> solver_seen;
  std::vector<int> solver_ids;
  bool solver_exhausted = false;
  int solver_budget = VERIFY_NODES;

  int cleanup_scans = 0;
  std::unordered_map<BoardMask, std::vector<DealerAction>> gap_cache;
  std::unordered_map<BoardMask, BoardFeatures> feature_cache;
  std::unordered_map<BoardMask, dealing::BoardTopologyMetrics> topology_cache;

  std::vector<CoverAction> cover_actions;
  std::vector<std::vector<int>> cover_cells;  // per cell, positions in cover_actions
  std::unordered_map<SearchKey, int, SearchKeyHash> cover_seen;
  std::vector<int> cover_solution;
  int cover_nodes = 0;
  int cover_required = -1;
  int cover_step_limit = 9;
  int cover_budget = 1200;
  int cover_total_nodes = 0;

 protected:
  // The steps of generate() that derived dealers may wish to reach.
  bool verified(BoardMask mask, const TrioPlan& plan);
  DealResult cancelled_result() const;
  DealReport build_report(const TrioPlan& best, int candidate_count, int attempt_limit,
                          double generation_ms);
  bool visit(BoardMask board, int remaining, std::vector<int>& indices,
             std::vector<Origin>& origins, std::vector<int>& line_counts);
  void note_scan();

  std::vector<int> cells_;
  std::vector<int> families_;
  std::vector<bool> special_;
  std::vector<bool> removed_;
  bool puzzle_flag_ = false;
  bool rhythm_flag_ = false;
  bool robustness_flag_ = true;
  BudgetCounts counts;
};

template <class Usable>
bool NaturalDealer::branch_on_tightest_cell(BoardMask remaining, std::vector<int>& path,
                                            bool needed, Usable usable) {
  // Count first, collect only for the chosen cell.
  int best_cell = -1;
  int best_count = 0;
  for (BoardMask rest = remaining; rest != 0; rest &= rest - 1) {
    const int cell = std::countr_zero(rest);
    int count = 0;
    for (int position : cover_cells[static_cast<std::size_t>(cell)]) {
      count += usable(cover_actions[static_cast<std::size_t>(position)]) ? 1 : 0;
    }
    if (count == 0) return false;
    if (best_cell < 0 || count < best_count) {
      best_cell = cell;
      best_count = count;
    }
  }
  std::vector<int> best_usable;
  best_usable.reserve(static_cast<std::size_t>(best_count));
  for (int position : cover_cells[static_cast<std::size_t>(best_cell)]) {
    if (usable(cover_actions[static_cast<std::size_t>(position)])) best_usable.push_back(position);
  }
  auto order = [&](int position) {
    const CoverAction& piece = cover_actions[static_cast<std::size_t>(position)];
    return piece.size + (needed && piece.id == cover_required ? 4 : 0);
  };
  sort_by_rating(best_usable, order);
  for (int position : best_usable) {
    path.push_back(position);
    const bool done =
        tile_gap(remaining & ~cover_actions[static_cast<std::size_t>(position)].mask, path);
    path.pop_back();
    if (done) return true;
    if (cover_nodes >= cover_budget) break;
  }
  return false;
}

}  // namespace dealers

#pragma once
// The stacking dealer: its own trios are stacked against blocks and borders, full rectangles
// favoured on open boards, small pieces held back on roomy ones, and the special shapes let in
// only where they close a line. It also proposes footprint unlock plans for a large piece
// without room and keeps a running combo alive.

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "dealers/puzzle_dealer.hpp"
#include "dealers/stack_records.hpp"

namespace dealers {

class StackDealer : public PuzzleDealer {
 public:
  static constexpr int FINISH_STARTS = 10;
  static constexpr int SETUP_STARTS = 4;
  static constexpr int UNLOCK_TARGETS = 3;
  static constexpr int UNLOCK_SECONDS = 8;
  static constexpr int UNLOCK_EXTRA_STARTS = 8;
  static constexpr int UNLOCK_COOLDOWN = 6;
  static constexpr int COMBO_BEAM = 6;
  static constexpr int COMBO_CLOSERS = 4;
  static constexpr int COMBO_FAMILIES = 6;

  void configure(dealing::DealerSource& source, const dealing::NaturalState& state) override;
  // The puzzle dealer's deal; the report also carries the chosen plan's stacking profile.
  DealResult generate(BoardMask mask, int moves, int combo) override;
  double openness(BoardMask mask);
  double family_weight(int family, int free) override;
  int draw_index(BoardMask mask, const std::vector<int>& used, bool legal_only = false,
                 bool unlock_bias = false) override;
  // Placements that close a line holding blocks; memoised, handed out as a copy.
  std::vector<StackAction> finishing(BoardMask mask);
  virtual std::vector<StackAction> stack_options(BoardMask mask, const std::vector<int>& ids,
                                                 bool all_families = false);
  PartialTrio append_action(const PartialTrio& partial, const StackAction& action) const;
  PartialTrio append_action(const PartialTrio& partial, const DealerAction& action) const;
  PartialTrio empty_path(BoardMask mask) const;
  std::optional<RawTrio> complete(const PartialTrio& partial);
  std::optional<RawTrio> construct(BoardMask mask, bool helpful, bool unlock = false) override;
  bool acceptable(const TrioPlan& plan) override;
  double candidate_weight(const TrioPlan& plan) override;
  std::size_t choose_profiled(std::vector<TrioPlan>& candidates) override;
  void annotate(TrioPlan& plan) override;

  // Unlock plans and combo preservation.
  std::optional<RawTrio> unlock_plan(BoardMask mask) override;
  std::optional<RawTrio> find_unlock_plan(BoardMask mask, bool prefer_two_steps);
  // The large shapes (3 x 3 squares and bars) that fit nowhere on `mask`, the square first.
  std::vector<int> unlock_targets(BoardMask mask);
  // The first placements an unlock plan tries: the best of `clears`, then placements that set up
  // without clearing.
  std::vector<StackAction> unlock_starts(BoardMask mask, const std::vector<StackAction>& clears);
  static RawTrio with_unlock_target(RawTrio raw, int target, int after);
  ComboInfo combo_info(const TrioPlan& plan);
  std::optional<RawTrio> combo_build(BoardMask mask, int deadline);

  const ShapeSpec& spec(int id) const { return specs[static_cast<std::size_t>(id)]; }

  std::vector<ShapeSpec> specs;
  std::unordered_map<BoardMask, std::vector<StackAction>> finishing_cache;
  int previous_windows = -1;
  int combo_search_nodes = 0;
  bool combo_search_limited = false;
  bool unlock_requested = false;
  std::map<PlanKey, StackProfile> stack_profiles;
  std::map<PlanKey, ComboInfo> combos;

 protected:
  PartialTrio append_step(const PartialTrio& partial, int id, board::Origin origin, int lines,
                          BoardMask board) const;
  // The plan of a raw trio added by the choice itself, replayed before it may join.
  std::optional<TrioPlan> described_if_verified(const std::optional<RawTrio>& raw);

 private:
  // The draw runs thousands of times a deal: the groups are put in family order once, and its
  // lists are reused from draw to draw.
  std::vector<std::size_t> groups_by_family_;  // indices into `groups`
  std::vector<int> draw_ids_;                  // the drawable ids of every drawable family
  std::vector<std::size_t> draw_ends_;         // per drawable family, the end of its ids
  std::vector<double> draw_weights_;           // per drawable family
};

}  // namespace dealers

#pragma once
// The director: the older trio generator kept beside the dealer pipeline. On the caller's
// thread, on copies of the board mask, it gathers candidate trios from a fixed sequence of
// sources, each with a proven witness order, rates them by its difficulty phase (warm-up,
// build, pressure, recovery) and publishes one in a shuffled display order. Every random
// number comes from the source's dealing generator, in one fixed order, so the same board,
// counters and generator state give the same trio. Searches are bounded by node counts and by
// time limits read from the source's clock.
//
// The operations keep the names the game's other code and its records use; they are public so
// that the tests can reach each one.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/board_sim.hpp"
#include "board/shape_catalog.hpp"
#include "dealers/director/director_records.hpp"
#include "dealers/director/director_source.hpp"
#include "dealers/director/director_state.hpp"

namespace director {

inline constexpr double DIRECTOR_CRITICAL_PRESSURE = 0.82;
inline constexpr int DIRECTOR_CLEAR_DROUGHT = 5;
inline constexpr int DIRECTOR_ALL_CLEAR_MAX_OCCUPIED = 40;
inline constexpr int DIRECTOR_ALL_CLEAR_BEAM = 7;
inline constexpr int DIRECTOR_ALL_CLEAR_MAX_NODES = 7000;
inline constexpr double DIRECTOR_ALL_CLEAR_TIME_MS = 150.0;
inline constexpr int GENERATOR_ATTEMPTS = 14;
inline constexpr int EMERGENCY_ATTEMPTS = 80;
inline constexpr int DECISION_NODE_LIMIT = 900;
inline constexpr int RESCUE_MIN_OCCUPIED = 28;
inline constexpr int RESCUE_FIRST_CANDIDATES = 38;
inline constexpr int RESCUE_MAX_SECOND_MOVES = 6000;
inline constexpr double RESCUE_TIME_LIMIT_MS = 160.0;
inline constexpr int RESCUE_SOLUTIONS_TO_COMPARE = 3;
inline constexpr int CLEANUP_ENVELOPE_LENGTH = 5;

// Catalog ids with rules of their own: the two five-cell bars and the 3 by 3 square.
inline constexpr int BAR5_HORIZONTAL = 5;
inline constexpr int BAR5_VERTICAL = 6;
inline constexpr int SQUARE3 = 8;

struct ShapePick {
  int index = -1;
  board::OriginList origins;  // on the board the draw was made for, row-major
  double weight = 0.0;
  bool blocked_before = false;
};

struct PlannedOrigin {
  Origin origin{};
  board::SimPlacement result;
};

struct ObviousFit {
  int index = -1;
  Origin origin{};
  BoardMask board = 0;
  double score = 0.0;
  bool exact = false;
};

struct FitScore {
  double score = 0.0;
  bool exact = false;
};

// An immediate clearing move (or a bridge's setup move, whose `lines` stay 0).
struct ClearOption {
  int index = -1;
  Origin origin{};
  BoardMask board = 0;
  int lines = 0;
  double rating = 0.0;
};

// One budget shared by every search of a combo guard run.
struct ComboSearchContext {
  double started = 0.0;
  int nodes = 0;
};

struct DecisionBudget {
  int nodes = 0;
  int limit = DECISION_NODE_LIMIT;
};

class Director {
 public:
  explicit Director(DirectorSource& source);

  DirectorState& state() { return state_; }
  const DirectorState& state() const { return state_; }
  // Round start: the phase, cooldowns, windows, recent shapes and the last plan and report
  // back to their start values. The move counters are the game's to reset.
  void reset_round();

  // --- the generation loop ---
  // The tray batch: three shapes in display order, a safe prefix of one or two (rarely three)
  // in witness order, or nothing when no trio can be dealt.
  std::vector<board::Shape> _legacy_generate_solvable_trio();
  // The start board's planned trio; nothing when no plan of its own is allowed (the loop then
  // deals as on any other board).
  std::optional<std::vector<board::Shape>> _generate_starter_trio(BoardMask start_mask);

  // --- phases, features, plan description and rating, all-clear search ---
  DirectorFeatures _director_features(BoardMask mask);
  void _director_change_phase(DirectorPhase next_phase, int minimum, int maximum);
  DirectorFeatures _director_begin_batch(BoardMask mask);
  DirectorPlan _director_describe_plan(BoardMask mask, const DirectorPlan& plan);
  double _director_plan_rating(BoardMask mask, const DirectorPlan& plan);
  DirectorPlan _director_search_all_clear(BoardMask start_mask);
  // Clean-up credit and window timing after a committed move (its lines); the board read is
  // the one the move left.
  void _reward_cleanup_note(int lines);
  void _start_cleanup_window();

  // --- the measures and the help level ---
  double _director_move_difficulty() const;
  double _director_combo_difficulty() const;
  double _director_challenge_raw() const;
  double _director_combo_heat() const;
  double _director_challenge_heat() const;
  int _generator_difficulty() const;
  double _assist_intensity() const;
  bool _seek_clear_window();
  static int _clear_setup_cost(BoardMask mask);

  // --- final choice and its measures ---
  DirectorPlan _refine_candidates(BoardMask mask, const std::vector<DirectorPlan>& candidates);
  double _decision_rating(const DirectorPlan& plan) const;
  DecisionMeasure _measure_decisions(BoardMask mask, const DirectorPlan& plan,
                                     DecisionBudget& budget);
  // 1: both shapes fit in some order; 0: in neither; -1: the budget ran out first.
  int _pair_can_finish(BoardMask mask, int first, int second, DecisionBudget& budget);
  static RoomMetrics _room_metrics(BoardMask mask);
  DirectorPlan _safe_fallback_plan(BoardMask mask);
  bool _verify_prefix_solution(BoardMask mask, const DirectorPlan& plan);
  bool _verify_trio_solution(BoardMask mask, const DirectorPlan& plan);
  bool _early_assistance() const;
  double _fit_offer_chance() const;

  // --- obvious fits ---
  DirectorPlan _construct_fit_trio(BoardMask mask, int difficulty);
  std::vector<ObviousFit> _find_obvious_fits(BoardMask mask);
  FitScore _obvious_fit_score(BoardMask mask, int id, Origin origin,
                              const board::SimPlacement& result,
                              std::span<const BoardMask> regions) const;
  static std::vector<BoardMask> _small_empty_regions(BoardMask mask);

  // --- shape picks, constructed and rescue trios ---
  std::optional<ShapePick> _pick_shape_for_plan(BoardMask board_mask, BoardMask starting_mask,
                                                int difficulty, std::span<const int> already_picked,
                                                int phase, bool emergency = false);
  std::optional<PlannedOrigin> _pick_planned_origin(BoardMask board_mask, int id,
                                                    const board::OriginList& origins,
                                                    int difficulty);
  DirectorPlan _construct_trio(BoardMask starting_mask, int difficulty, bool emergency = false);
  static double _sim_near_line_score(BoardMask board_mask);
  DirectorPlan _construct_rescue_trio(BoardMask start_mask, int difficulty);

  // --- the combo window of a witness ---
  int _combo_plan_deadline(BoardMask mask, const DirectorPlan& plan);

  // --- opening scripts ---
  static board::Cell _opening_transform_point(board::Cell point, int rotation, bool mirror);
  static BoardMask _opening_transform_mask(BoardMask mask, int rotation, bool mirror);
  void _begin_opening_script();
  std::optional<DirectorPlan> _opening_script_offer(BoardMask mask);
  std::vector<board::Shape> _publish_opening_script(BoardMask mask, const DirectorPlan& plan);

  // --- the combo guard ---
  bool _combo_search_expired(const ComboSearchContext& context);
  DirectorPlan _combo_reorder_witness(BoardMask mask, const DirectorPlan& plan);
  std::vector<ClearOption> _combo_clear_options(BoardMask mask, int free,
                                                std::span<const int> picked,
                                                ComboSearchContext& context);
  DirectorPlan _combo_complete_plan(BoardMask mask, std::span<const ClearOption> steps,
                                    int difficulty);
  DirectorPlan _construct_combo_bridge(BoardMask mask, int difficulty,
                                       ComboSearchContext& context);
  std::vector<DirectorPlan> _combo_guard_candidates(BoardMask mask,
                                                    std::vector<DirectorPlan> candidates,
                                                    int difficulty);

  // --- rhythm windows, variety, build, square and unlock trios, the route offer ---
  void _rhythm_after_move(int previous_combo);
  void _note_space_transition(BoardMask before, BoardMask after, int move);
  void _rhythm_begin_batch(BoardMask start_mask);
  bool _rhythm_nudge_available() const;
  static bool _rhythm_is_square(BoardMask board);
  double _rhythm_route_chance() const;
  bool _rhythm_plan_allowed(BoardMask mask, const DirectorPlan& plan);
  double _rhythm_plan_rating(BoardMask mask, const DirectorPlan& plan) const;
  void _rhythm_finish_offer(const DirectorPlan& plan);
  int _shape_family(int id) const;
  double _variety_weight(int id, std::span<const int> already_picked) const;
  double _variety_rating(const DirectorPlan& plan) const;
  DirectorPlan _rhythm_build_plan(BoardMask mask, int difficulty);
  DirectorPlan _rhythm_varied_starter(BoardMask mask, const DirectorPlan& starter_plan);
  DirectorPlan _construct_square_trio(BoardMask mask, int difficulty);
  std::vector<int> _recent_unlock_targets(BoardMask mask);
  std::vector<int> _puzzle_targets(BoardMask mask);
  DirectorPlan _finish_unlock_plan(BoardMask start_mask, BoardMask after, int target,
                                   std::span<const int> support_ids,
                                   std::span<const Origin> support_origins, int difficulty);
  DirectorPlan _construct_unlock_trio(BoardMask mask, int target, int difficulty);
  DirectorPlan _opening_offer(BoardMask mask, bool starter_mode);

  // --- routes to an empty board ---
  std::vector<RouteStep> _opening_axis_route(BoardMask mask, int axis);
  static double _opening_route_cost(std::span<const RouteStep> route);
  std::optional<RouteStep> _opening_seed_move(BoardMask mask);
  DirectorPlan _opening_deal_route(BoardMask mask, std::span<const RouteStep> route,
                                   const std::string& reason);
  static double _opening_visible_rating(BoardMask mask);
  double _opening_accessibility(BoardMask mask, const DirectorPlan& plan);
  std::vector<RouteStep> _opening_clear_route(BoardMask mask);
  std::vector<RouteStep> _opening_pair_route(BoardMask mask);
  bool _cleanup_route_valid(BoardMask mask, std::span<const RouteStep> route);
  DirectorPlan _cleanup_route_search(BoardMask mask);
  bool _opening_active() const { return source_.director_counters().moves < 30; }

  // --- small helpers ---
  const board::ShapeCatalog& catalog() const { return catalog_; }
  const board::ShapeData& shape_data(int id) const { return shape_data_[std::size_t(id)]; }
  int shape_cells(int id) const { return int(catalog_.shape(id).size()); }
  bool shape_allowed(int id, int free_cells) const;

 private:
  struct ClearSearchNode;
  struct ClearSearchContext;
  DirectorPlan _director_clear_step(BoardMask start_mask, const ClearSearchNode& previous,
                                    ClearSearchContext& context);
  DirectorPlan _director_finish_clear_plan(BoardMask start_mask, std::vector<int> picked,
                                           std::vector<Origin> origins);
  void _remember_shapes(std::span<const int> ids);
  void _note_lost_spaces(BoardMask before, BoardMask after, int move);
  // The cheaper of the two axis routes of a board, rows on a tie (empty when both fail).
  std::vector<RouteStep> _cheaper_axis_route(BoardMask mask);
  // Whether the route waiting in `opening_route` continues from this board.
  bool _route_continues(BoardMask mask) const;
  std::vector<int> _shuffled_display_order();
  DirectorReport _full_report(const DirectorPlan& plan, const DirectorFeatures& features,
                              int difficulty, bool early, bool all_clear_search,
                              int candidates, double started_ms);

  DirectorSource& source_;
  DirectorState state_;
  const board::ShapeCatalog& catalog_;
  std::vector<board::ShapeData> shape_data_;
  // Per id, the neighbour positions of its cells that lie outside the shape (once per cell
  // side, so a position next to two cells is listed twice).
  std::vector<std::vector<board::Cell>> shape_edges_;
  board::BoardSim sim_;
};

}  // namespace director

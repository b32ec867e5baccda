#pragma once
// The director's records: the features of a board, a candidate trio with its proof and the
// ratings that chose it, the measures of its first moves and its final room, and the report
// of one deal. Keys that a source does not set stay unset (or false) and are not written.

#include <optional>
#include <string>
#include <vector>

#include "board/board_mask.hpp"
#include "board/shape.hpp"
#include "board/shape_catalog.hpp"
#include "board/shape_data.hpp"
#include "board/starter_boards.hpp"
#include "engine/os/json.hpp"

namespace director {

using board::BoardMask;
using board::DirectorPhase;
using board::Origin;
using board::RouteStep;

// "warmup", "build", "pressure", "recovery".
const char* phase_name(DirectorPhase phase);

struct DirectorFeatures {
  int occupied = 0;
  int free = 0;
  double mobility = 0.0;  // allowed catalog shapes that fit somewhere, of the allowed ones
  int isolated = 0;       // empty cells without an empty neighbour
  double pressure = 0.0;
  std::optional<DirectorPhase> phase;  // set by the phase step only
};

struct RoomMetrics {
  int squares2 = 0;  // empty 2 by 2 blocks, at most 49
  int squares3 = 0;  // empty 3 by 3 blocks, at most 36
  int lanes = 0;     // empty runs of four, at most 80
  int pockets = 0;   // empty cells in empty regions of at most 3 cells
  friend bool operator==(const RoomMetrics&, const RoomMetrics&) = default;
};

struct DecisionMeasure {
  int good = 0;
  int tested = 0;
  int unknown = 0;
  int available = 0;
  friend bool operator==(const DecisionMeasure&, const DecisionMeasure&) = default;
};

struct DirectorPlan {
  std::vector<int> ids;  // catalog id of each step, witness order
  std::vector<board::Shape> shapes;
  std::vector<Origin> solution;
  std::optional<double> quality;
  std::optional<int> forced;
  std::optional<int> lines;
  std::optional<int> blocked;
  bool combo_bridge = false;
  std::optional<RouteStep> combo_hint;
  std::optional<BoardMask> combo_expected;
  bool opening_support = false;
  bool authored_opening = false;
  std::optional<int> authored_set;
  std::optional<std::string> opening_reason;
  std::optional<int> clear_route_moves;
  std::optional<std::vector<RouteStep>> remaining_route;
  std::optional<BoardMask> expected_mask;
  bool cleanup_route = false;
  bool targeted_fit = false;
  std::optional<double> fit_score;
  std::optional<bool> fit_exact;
  std::optional<int> fit_catalog;
  std::optional<bool> combo_nudge;
  bool targeted_clear = false;
  std::optional<int> unlock_target;
  std::optional<int> unlock_after;
  bool square_offer = false;
  std::optional<BoardMask> final_mask;
  std::optional<bool> all_clear;
  std::optional<int> initial_options;
  std::optional<DecisionMeasure> decisions;
  std::optional<RoomMetrics> room;
  std::optional<int> decision_nodes;
  std::vector<int> display_order;

  bool empty() const { return shapes.empty(); }
  int size() const { return static_cast<int>(shapes.size()); }
  // Appends a step with a copy of the catalog shape.
  void add_step(int id, Origin origin);
};

enum class ReportForm {
  Full,
  FallbackPrefix,  // one to three pieces in witness order
  NoLegalMove,     // no catalog shape fits the board
  Starter,         // the start board's planned trio
  OpeningScript,   // an authored opening set
};

struct DirectorReport {
  ReportForm form = ReportForm::Full;
  std::string phase;
  bool proof_valid = true;
  // The full form.
  bool combo_path = false;
  int combo_first_clear = 0;
  bool cleanup_window = false;
  double cleanup_strength = 0.0;
  int cleanup_sets_left = 0;
  double cleanup_credit = 0.0;
  int unlock_target = -1;
  int unlock_after = 0;
  bool rhythm_build = false;
  bool rhythm_cleanup = false;
  bool combo_nudge = false;
  double route_chance = 0.0;
  bool targeted_fit = false;
  bool fit_exact = false;
  double fit_score = 0.0;
  bool early_help = false;
  double assist_intensity = 0.0;
  double pressure = 0.0;
  double skill = 0.0;
  int combo = 0;
  double combo_heat = 0.0;
  double challenge_heat = 0.0;
  double move_difficulty = 0.0;
  double combo_difficulty = 0.0;
  int difficulty = 0;
  int free = 0;
  bool all_clear_search = false;
  bool all_clear_offered = false;
  int forced_order_pieces = 0;
  int candidates = 0;
  std::optional<DecisionMeasure> decisions;
  std::optional<RoomMetrics> room;
  int decision_nodes = 0;
  double generation_ms = 0.0;
  // The fallback form.
  int proof_length = 0;
  // The starter and scripted forms.
  int starter = -1;
  std::string starter_name;
  int authored_set = 0;
};

// Which source made a published plan, from the keys it set: "combo_bridge", "cleanup_route",
// "route", "unlock", "square", "all_clear", "fit", "rescue", "build", "authored" or
// "constructed".
const char* plan_source(const DirectorPlan& plan);

engine::Json to_json(const DirectorFeatures& features);
engine::Json to_json(const RoomMetrics& room);
engine::Json to_json(const DecisionMeasure& decisions);
engine::Json to_json(const DirectorPlan& plan);
// The keys of the report's form, in the order of the full report.
engine::Json to_json(const DirectorReport& report);

}  // namespace director

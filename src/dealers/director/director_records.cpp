/*
 * Turns the director's records into JSON and short text labels, and appends steps to a plan. A
 * plan is written by presence: the shapes and the solution go out in every case, the other keys
 * only if their field is set, true or non-empty. A report is written by its form, where the short
 * forms return early with a few keys and the full form writes the complete list. The nested
 * measures and the room go through their own overloads, so they look the same in a plan and in a
 * report. Apart from add_step, nothing here changes a record.
 */
#include "dealers/director/director_records.hpp"

namespace director {

const char* phase_name(DirectorPhase phase) {
  switch (phase) {
    case DirectorPhase::WarmUp:
      return "warmup";
    case DirectorPhase::Build:
      return "build";
    case DirectorPhase::Pressure:
      return "pressure";
    case DirectorPhase::Recovery:
      return "recovery";
  }
  // Reached only for a value outside the enum, so the function still returns a valid string.
  return "warmup";
}

// Keeps ids, shapes and solution the same length, so index i describes one step in all three. Code
// that replays a plan pairs them by index, so a step should be added here rather than to one
// vector. The id must be valid in the default catalog, which is where the shape is read from.
void DirectorPlan::add_step(int id, Origin origin) {
  ids.push_back(id);
  shapes.push_back(board::default_shape_catalog().shape(id));
  solution.push_back(origin);
}

// The first match wins, so the order is a ranking: a plan with both an unlock target and a blocked
// piece is labelled "unlock". unlock_target and blocked are tested for being set, not for their
// value, so catalog id 0 counts too.
const char* plan_source(const DirectorPlan& plan) {
  if (plan.authored_opening) return "authored";
  if (plan.combo_bridge) return "combo_bridge";
  if (plan.cleanup_route) return "cleanup_route";
  if (plan.opening_support) return "route";
  if (plan.unlock_target) return "unlock";
  if (plan.square_offer) return "square";
  if (plan.targeted_clear) return "all_clear";
  if (plan.targeted_fit) return "fit";
  if (plan.blocked) return "rescue";
  // The exact comparison works because _rhythm_build_plan assigns the same literal, which a double
  // holds exactly. Changing that base rating, or adjusting a build plan's quality before this
  // call, would change the label to "constructed". An unset quality compares unequal.
  if (plan.quality == 22.0) return "build";  // the build trio's own base rating
  return "constructed";
}

namespace {

// The bits stay the same but are read as signed, so a mask with its highest bit set is written as
// a negative number. A reader has to cast it back to unsigned before testing cells.
std::int64_t signed_mask(BoardMask mask) {
  return static_cast<std::int64_t>(mask);
}

// The position gives the meaning: catalog id, then x, then y.
engine::Json route_json(const RouteStep& step) {
  return engine::Json::array({step.id, step.x, step.y});
}

}  // namespace

engine::Json to_json(const DirectorFeatures& features) {
  engine::Json out = engine::Json::object();
  out["occupied"] = features.occupied;
  out["free"] = features.free;
  out["mobility"] = features.mobility;
  out["isolated"] = features.isolated;
  out["pressure"] = features.pressure;
  // Features measured before the phase step have no phase, and the key is then left out.
  if (features.phase) out["phase"] = phase_name(*features.phase);
  return out;
}

engine::Json to_json(const RoomMetrics& room) {
  return {{"squares2", room.squares2},
          {"squares3", room.squares3},
          {"lanes", room.lanes},
          {"pockets", room.pockets}};
}

engine::Json to_json(const DecisionMeasure& decisions) {
  return {{"good", decisions.good},
          {"tested", decisions.tested},
          {"unknown", decisions.unknown},
          {"available", decisions.available}};
}

// Two kinds of fields behave differently. Optional fields are written when set, even if the value
// is 0 or false, so forced = 0 and fit_exact = false both appear. Plain flags such as targeted_fit
// appear only when true, so a reader must take a missing key as false.
engine::Json to_json(const DirectorPlan& plan) {
  engine::Json out = engine::Json::object();
  engine::Json shapes = engine::Json::array();
  for (const board::Shape& shape : plan.shapes) {
    engine::Json cells = engine::Json::array();
    for (const board::Cell& cell : shape) cells.push_back({cell.x, cell.y});
    shapes.push_back(std::move(cells));
  }
  out["shapes"] = std::move(shapes);
  engine::Json solution = engine::Json::array();
  for (const Origin& origin : plan.solution) solution.push_back({origin.x, origin.y});
  out["solution"] = std::move(solution);
  if (plan.quality) out["quality"] = *plan.quality;
  if (plan.forced) out["forced"] = *plan.forced;
  if (plan.lines) out["lines"] = *plan.lines;
  if (plan.blocked) out["blocked"] = *plan.blocked;
  if (plan.combo_bridge) out["combo_bridge"] = true;
  if (plan.combo_hint) out["combo_hint"] = route_json(*plan.combo_hint);
  if (plan.combo_expected) out["combo_expected"] = signed_mask(*plan.combo_expected);
  if (plan.opening_support) out["opening_support"] = true;
  if (plan.authored_opening) out["authored_opening"] = true;
  if (plan.authored_set) out["authored_set"] = *plan.authored_set;
  if (plan.opening_reason) out["opening_reason"] = *plan.opening_reason;
  if (plan.clear_route_moves) out["clear_route_moves"] = *plan.clear_route_moves;
  // A route that is set but empty is written as an empty array, which tells a route that ends with
  // this deal from a plan that has no route.
  if (plan.remaining_route) {
    engine::Json route = engine::Json::array();
    for (const RouteStep& step : *plan.remaining_route) route.push_back(route_json(step));
    out["remaining_route"] = std::move(route);
  }
  if (plan.expected_mask) out["expected_mask"] = signed_mask(*plan.expected_mask);
  if (plan.cleanup_route) out["cleanup_route"] = true;
  if (plan.targeted_fit) out["targeted_fit"] = true;
  if (plan.fit_score) out["fit_score"] = *plan.fit_score;
  if (plan.fit_exact) out["fit_exact"] = *plan.fit_exact;
  if (plan.fit_catalog) out["fit_catalog"] = *plan.fit_catalog;
  if (plan.combo_nudge) out["combo_nudge"] = *plan.combo_nudge;
  if (plan.targeted_clear) out["targeted_clear"] = true;
  if (plan.unlock_target) out["unlock_target"] = *plan.unlock_target;
  if (plan.unlock_after) out["unlock_after"] = *plan.unlock_after;
  if (plan.square_offer) out["square_offer"] = true;
  if (plan.final_mask) out["final_mask"] = signed_mask(*plan.final_mask);
  if (plan.all_clear) out["all_clear"] = *plan.all_clear;
  if (plan.initial_options) out["initial_options"] = *plan.initial_options;
  if (plan.decisions) out["decisions"] = to_json(*plan.decisions);
  if (plan.room) out["room"] = to_json(*plan.room);
  if (plan.decision_nodes) out["decision_nodes"] = *plan.decision_nodes;
  // This vector is not optional, so empty stands for not set.
  if (!plan.display_order.empty()) out["display_order"] = plan.display_order;
  return out;
}

// The form decides which fields count. The short forms return from inside the switch, and other
// fields filled in the report are ignored for them. A new form needs its own case, or it falls
// through to the full list.
engine::Json to_json(const DirectorReport& report) {
  engine::Json out = engine::Json::object();
  switch (report.form) {
    case ReportForm::OpeningScript:
      out["phase"] = report.phase;
      // The scripted and starter forms write fixed values for the proof and the time; the report's
      // own proof_valid and generation_ms are not read.
      out["proof_valid"] = true;
      out["authored_opening"] = true;
      out["authored_set"] = report.authored_set;
      out["starter"] = report.starter;
      out["generation_ms"] = 0;
      return out;
    case ReportForm::Starter:
      out["phase"] = report.phase;
      out["starter"] = report.starter;
      out["starter_name"] = report.starter_name;
      out["proof_valid"] = true;
      out["generation_ms"] = 0;
      return out;
    case ReportForm::FallbackPrefix:
      out["phase"] = report.phase;
      out["fallback_prefix"] = true;
      out["proof_valid"] = true;
      // Written in this form only; it tells how many pieces the prefix holds.
      out["proof_length"] = report.proof_length;
      return out;
    case ReportForm::NoLegalMove:
      out["phase"] = report.phase;
      out["proof_valid"] = false;
      out["no_legal_catalog_move"] = true;
      return out;
    case ReportForm::Full:
      break;
  }
  out["combo_path"] = report.combo_path;
  out["combo_first_clear"] = report.combo_first_clear;
  out["cleanup_window"] = report.cleanup_window;
  out["cleanup_strength"] = report.cleanup_strength;
  out["cleanup_sets_left"] = report.cleanup_sets_left;
  out["cleanup_credit"] = report.cleanup_credit;
  out["unlock_target"] = report.unlock_target;
  out["unlock_after"] = report.unlock_after;
  out["rhythm_build"] = report.rhythm_build;
  out["rhythm_cleanup"] = report.rhythm_cleanup;
  out["combo_nudge"] = report.combo_nudge;
  out["route_chance"] = report.route_chance;
  out["targeted_fit"] = report.targeted_fit;
  out["fit_exact"] = report.fit_exact;
  out["fit_score"] = report.fit_score;
  out["early_help"] = report.early_help;
  out["assist_intensity"] = report.assist_intensity;
  out["phase"] = report.phase;
  out["pressure"] = report.pressure;
  out["skill"] = report.skill;
  out["combo"] = report.combo;
  out["combo_heat"] = report.combo_heat;
  out["challenge_heat"] = report.challenge_heat;
  out["move_difficulty"] = report.move_difficulty;
  out["combo_difficulty"] = report.combo_difficulty;
  out["difficulty"] = report.difficulty;
  out["free"] = report.free;
  out["all_clear_search"] = report.all_clear_search;
  out["all_clear_offered"] = report.all_clear_offered;
  out["forced_order_pieces"] = report.forced_order_pieces;
  out["candidates"] = report.candidates;
  out["proof_valid"] = report.proof_valid;
  // Unlike in a plan, the key is kept when there is no measure and holds an empty object, so the
  // full report has a fixed set of keys. The room below works the same way.
  out["decisions"] = report.decisions ? to_json(*report.decisions) : engine::Json::object();
  out["room"] = report.room ? to_json(*report.room) : engine::Json::object();
  out["decision_nodes"] = report.decision_nodes;
  out["generation_ms"] = report.generation_ms;
  return out;
}

}  // namespace director

/*
 * Turns the dealer records into JSON objects, with small helpers for masks, origins and lists
 * under one overload per record. Larger records call the overloads of the records they hold, so a
 * key changed in a nested record changes in each record that embeds it. Keys are assigned in the
 * order they should appear, and free-form extra keys are merged last so that they win. Optional
 * values follow two conventions: plans and routes leave the key out, while the full report writes
 * an empty object.
 */
#include "dealers/deal_records_json.hpp"

#include <cstdint>

namespace dealers {
namespace {

using engine::Json;

// Keeps the bit pattern and changes only the reading: a full board, with all 64 bits set, is
// written as -1. A reader has to convert back to unsigned before shifting or comparing masks.
std::int64_t signed_mask(board::BoardMask mask) {
  return static_cast<std::int64_t>(mask);
}

Json origin_json(board::Origin origin) {
  return Json::array({origin.x, origin.y});
}

// Works on fixed arrays and vectors alike and keeps their order, which matters because entry i of
// a solution belongs to entry i of the ids.
template <class Origins>
Json origins_json(const Origins& origins) {
  Json out = Json::array();
  for (const board::Origin& origin : origins) out.push_back(origin_json(origin));
  return out;
}

template <class Ints>
Json ints_json(const Ints& values) {
  Json out = Json::array();
  for (int value : values) out.push_back(value);
  return out;
}

// Writes the shape as a list of [x, y] cells in stored order; a shape without cells becomes an
// empty list.
Json shape_json(const board::Shape& shape) {
  Json out = Json::array();
  for (const board::Cell& cell : shape) out.push_back(Json::array({cell.x, cell.y}));
  return out;
}

// Shallow merge: {a: 1} with extra {a: 2, b: 3} becomes {a: 2, b: 3}, and a nested object under a
// shared key is replaced whole. An extra that is not an object adds nothing, so a null value
// leaves the record as it was.
void merge(Json& into, const Json& extra) {
  if (!extra.is_object()) return;
  for (auto it = extra.begin(); it != extra.end(); ++it) into[it.key()] = it.value();
}

}  // namespace

Json to_json(const BoardFeatures& f) {
  Json out = Json::object();
  out["occupied"] = f.occupied;
  out["fill"] = f.fill;
  out["mobility"] = f.mobility;
  out["pressure"] = f.pressure;
  out["isolated"] = f.isolated;
  out["small_regions"] = f.small_regions;
  out["largest_region"] = f.largest_region;
  out["cover_span"] = f.cover_span;
  out["components"] = f.components;
  out["near_lines"] = f.near_lines;
  out["placements"] = f.placements;
  // Flattened rather than nested, so a topology key that shares a name with one above would
  // replace its value.
  merge(out, dealing::to_json(f.topology));
  return out;
}

Json to_json(const DealIntent& intent) {
  Json out = Json::object();
  out["phase"] = intent.phase;
  out["help"] = intent.help;
  out["target"] = intent.target;
  out["progress"] = intent.progress;
  out["combo_load"] = intent.combo_load;
  out["goal"] = intent.goal;
  return out;
}

Json to_json(const DealerAction& action) {
  Json out = Json::object();
  out["index"] = action.index;
  // The key is left out for the -1 of clearing scans, so a reader must not assume each action has
  // a slot.
  if (action.slot >= 0) out["slot"] = action.slot;
  out["origin"] = origin_json(action.origin);
  out["board"] = signed_mask(action.board);
  out["lines"] = action.lines;
  out["rating"] = action.rating;
  return out;
}

Json to_json(const CleanupRoute& route) {
  Json out = Json::object();
  // A continued route has its own form: it writes the expected mask in place of final_mask and
  // returns before free_id, tiling and sweep, even if those are set. The kind also sits before
  // line_counts here but last in the other form, so the two blocks cannot be joined without
  // changing the key order.
  if (route.continued) {
    out["expected"] = signed_mask(route.expected);
    out["ids"] = ints_json(route.ids);
    out["solution"] = origins_json(route.solution);
    if (!route.kind.empty()) out["kind"] = route.kind;
    out["line_counts"] = ints_json(route.line_counts);
    out["guided_seats"] = route.guided_seats;
    return out;
  }
  out["ids"] = ints_json(route.ids);
  out["solution"] = origins_json(route.solution);
  out["line_counts"] = ints_json(route.line_counts);
  out["final_mask"] = signed_mask(route.final_mask);
  // Zero is written and only negative values are left out, so this must stay a comparison and not
  // become a test for non-zero.
  if (route.free_id >= 0) out["free_id"] = route.free_id;
  out["guided_seats"] = route.guided_seats;
  // Written only when true; for this key and sweep, absence means false.
  if (route.tiling) out["tiling"] = true;
  if (route.sweep) out["sweep"] = true;
  if (!route.kind.empty()) out["kind"] = route.kind;
  return out;
}

Json to_json(const RawTrio& raw) {
  Json out = Json::object();
  out["ids"] = ints_json(raw.ids);
  out["solution"] = origins_json(raw.solution);
  out["line_counts"] = ints_json(raw.line_counts);
  out["final_mask"] = signed_mask(raw.final_mask);
  if (raw.fallback) out["fallback"] = true;
  if (raw.route) out["route"] = to_json(*raw.route);
  // Tests whether a value is present, not what it is, so an unlock target of 0 is still written.
  if (raw.unlock_target) out["unlock_target"] = *raw.unlock_target;
  if (raw.unlock_after) out["unlock_after"] = *raw.unlock_after;
  return out;
}

Json to_json(const ShapeScarcity& s) {
  Json out = Json::object();
  out["id"] = s.id;
  out["cells"] = s.cells;
  out["legal_placements"] = s.legal_placements;
  out["scarce"] = s.scarce;
  return out;
}

Json to_json(const FirstMoveDetail& d) {
  Json out = Json::object();
  out["id"] = d.id;
  out["origin"] = origin_json(d.origin);
  out["status"] = d.status;
  out["conditional_trap_rate"] = d.conditional_trap_rate;
  out["plausible_second_moves"] = d.plausible_second_moves;
  out["lost_large_windows"] = d.lost_large_windows;
  out["square_windows_after"] = d.square_windows_after;
  out["sampled_complete_sequences"] = d.sampled_complete_sequences;
  return out;
}

Json to_json(const HumanProfile& p) {
  Json out = Json::object();
  out["schema"] = p.schema;
  out["sampling"] = p.sampling;
  out["legal_placements_per_shape"] = ints_json(p.legal_placements_per_shape);
  Json scarcity = Json::array();
  // Keeps the profile's order; with no entries the key is still written, as an empty list.
  for (const ShapeScarcity& s : p.shape_window_scarcity) scarcity.push_back(to_json(s));
  out["shape_window_scarcity"] = scarcity;
  out["available_3x3_windows"] = p.available_3x3_windows;
  out["sampled_complete_sequences"] = p.sampled_complete_sequences;
  out["complete_sequences_exhaustive"] = p.complete_sequences_exhaustive;
  out["plausible_first_move_count"] = p.plausible_first_move_count;
  out["meaningful_first_move_count"] = p.meaningful_first_move_count;
  out["known_safe_first_moves"] = p.known_safe_first_moves;
  out["proven_dead_first_moves"] = p.proven_dead_first_moves;
  out["unknown_first_moves"] = p.unknown_first_moves;
  out["estimated_trap_rate"] = p.estimated_trap_rate;
  out["trap_rate_lower"] = p.trap_rate_lower;
  out["trap_rate_upper"] = p.trap_rate_upper;
  out["direct_first_trap_rate"] = p.direct_first_trap_rate;
  out["profile_coverage"] = p.profile_coverage;
  out["max_clear_potential_sampled"] = p.max_clear_potential_sampled;
  out["expected_clear_potential"] = p.expected_clear_potential;
  out["median_end_quality"] = p.median_end_quality;
  out["large_window_loss_first_moves"] = p.large_window_loss_first_moves;
  out["probe_nodes"] = p.probe_nodes;
  out["budget_exhausted"] = p.budget_exhausted;
  Json firsts = Json::array();
  for (const FirstMoveDetail& d : p.first_moves) firsts.push_back(to_json(d));
  out["first_moves"] = firsts;
  return out;
}

Json to_json(const ChoiceProfile& p) {
  Json out = Json::object();
  out["sampled_first_choices"] = p.sampled_first_choices;
  out["sampled_terminal_states"] = p.sampled_terminal_states;
  out["sampled_terminal_paths"] = p.sampled_terminal_paths;
  out["median_quality"] = p.median_quality;
  out["sampled_clear_paths"] = p.sampled_clear_paths;
  out["budget_limited"] = p.budget_limited;
  out["expanded"] = p.expanded;
  return out;
}

Json to_json(const TrioPlan& plan) {
  Json out = Json::object();
  out["ids"] = ints_json(plan.ids);
  out["solution"] = origins_json(plan.solution);
  out["line_counts"] = ints_json(plan.line_counts);
  out["final_mask"] = signed_mask(plan.final_mask);
  Json shapes = Json::array();
  // The cells are written next to the ids, so a record can be read without the shape catalog. Like
  // ids and solution, they are in witness order; display_order carries the tray order separately.
  for (const board::Shape& shape : plan.shapes) shapes.push_back(shape_json(shape));
  out["shapes"] = shapes;
  out["forced"] = plan.forced;
  out["initial_options"] = plan.initial_options;
  out["lines"] = plan.lines;
  out["all_clear"] = plan.all_clear;
  out["end"] = to_json(plan.end);
  out["difficulty"] = plan.difficulty;
  out["cells"] = plan.cells;
  out["diversity"] = plan.diversity;
  out["quality"] = plan.quality;
  out["continuation"] = plan.continuation;
  if (plan.route) out["route"] = to_json(*plan.route);
  // Written even when false, unlike in the raw trio, where a missing key means false.
  out["fallback"] = plan.fallback;
  if (plan.unlock_target) out["unlock_target"] = *plan.unlock_target;
  if (plan.unlock_after) out["unlock_after"] = *plan.unlock_after;
  if (plan.human_profile) out["human_profile"] = to_json(*plan.human_profile);
  if (plan.choice_profile) out["choice_profile"] = to_json(*plan.choice_profile);
  out["display_order"] = ints_json(plan.display_order);
  // Must stay last: a derived dealer's key replaces a standard key of the same name.
  merge(out, plan.extra);
  return out;
}

Json to_json(const DealReport& r) {
  Json out = Json::object();
  // Kinds without a plan write a few keys, merge the extras and return, so the figures left at
  // their defaults never reach the log as if measured. With no default label, a compiler can warn
  // when a new kind has no case.
  switch (r.kind) {
    case ReportKind::Cancelled:
      out["cancelled"] = true;
      merge(out, r.extra);
      return out;
    case ReportKind::NoLegalMove:
      out["generator"] = r.generator;
      // A literal, because the proof_valid field starts as true and a report that only had its
      // kind changed would otherwise claim a valid proof.
      out["proof_valid"] = false;
      out["no_legal_catalog_move"] = true;
      merge(out, r.extra);
      return out;
    case ReportKind::ProofInvalid:
      out["generator"] = r.generator;
      out["proof_valid"] = false;
      merge(out, r.extra);
      return out;
    case ReportKind::Planned:
      break;
  }
  out["generator"] = r.generator;
  // A missing profile becomes an empty object, so this key is present in each full report, whereas
  // a plan omits it.
  out["human_profile"] = r.human_profile ? to_json(*r.human_profile) : Json::object();
  out["generator_score"] = r.generator_score;
  out["phase"] = r.phase;
  out["help"] = r.help;
  out["difficulty_target"] = r.difficulty_target;
  out["difficulty_measured"] = r.difficulty_measured;
  out["free"] = r.free;
  out["pressure"] = r.pressure;
  out["mobility"] = r.mobility;
  out["small_regions"] = r.small_regions;
  out["all_clear_offered"] = r.all_clear_offered;
  out["cleanup_route_length"] = r.cleanup_route_length;
  out["continuation"] = r.continuation;
  out["forced_order_pieces"] = r.forced_order_pieces;
  out["initial_options"] = r.initial_options;
  out["cells"] = r.cells;
  out["candidates"] = r.candidates;
  out["candidate_attempts"] = r.candidate_attempts;
  out["solver_nodes"] = r.solver_nodes;
  out["rejected_unknown"] = r.rejected_unknown;
  out["rejected_infeasible"] = r.rejected_infeasible;
  out["cleanup_scans"] = r.cleanup_scans;
  out["topology_before"] = dealing::to_json(r.topology_before);
  // Not symmetrical with topology_before: this is a whole feature record with the topology merged
  // in, while the one before holds topology figures only.
  out["topology_after"] = to_json(r.topology_after);
  out["choice_profile"] = r.choice_profile ? to_json(*r.choice_profile) : Json::object();
  out["goal_window"] = r.goal_window;
  out["goal_sets_left"] = r.goal_sets_left;
  out["guided_seats"] = r.guided_seats;
  out["tiling_nodes"] = r.tiling_nodes;
  out["proof_valid"] = r.proof_valid;
  out["fallback"] = r.fallback;
  out["generation_ms"] = r.generation_ms;
  merge(out, r.extra);
  return out;
}

}  // namespace dealers

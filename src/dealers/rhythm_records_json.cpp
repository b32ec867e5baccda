// The rhythm records as the deal records write them, keys in the order of their tables.

#include "dealers/rhythm_records.hpp"

namespace dealers {

// Turns the intent, the unlock decision and the profile into JSON objects, assigning one key at a
// time in table order. The intent leaves out unset optionals and two of its flags when false,
// while the profile writes its whole set of keys on each call and nests the decision through that
// type's own overload.
engine::Json to_json(const RhythmIntent& in) {
  engine::Json out = engine::Json::object();
  out["rhythm_phase"] = in.rhythm_phase;
  out["desired_occupied"] = in.desired_occupied;
  out["rebuilding"] = in.rebuilding;
  if (in.earned_relief) out["earned_relief"] = true;
  out["strong_aid"] = in.strong_aid;
  out["assist_sets_left"] = in.assist_sets_left;
  // This tests presence, not value: a stored false is still written, and only an unset optional
  // drops the key.
  if (in.cleanup_priority) out["cleanup_priority"] = *in.cleanup_priority;
  out["challenge_probe"] = in.challenge_probe;
  out["board_strain"] = in.board_strain;
  out["repetition"] = in.repetition;
  if (in.easy_opening) out["easy_opening"] = *in.easy_opening;
  if (in.visible_cleanup_due) out["visible_cleanup_due"] = true;
  return out;
}

engine::Json to_json(const UnlockDecision& d) {
  engine::Json out = engine::Json::object();
  out["meaningful"] = d.meaningful;
  out["plausible_first_moves"] = d.plausible_first_moves;
  out["safe_first_moves"] = d.safe_first_moves;
  out["different_boards"] = d.different_boards;
  out["opens_immediately"] = d.opens_immediately;
  out["needs_more_setup"] = d.needs_more_setup;
  // The -1 that stands for no known first move is written as it is, so readers must not treat it
  // as a spread.
  out["risk_spread"] = d.risk_spread;
  out["coverage"] = d.coverage;
  return out;
}

engine::Json to_json(const RhythmProfile& p) {
  engine::Json out = engine::Json::object();
  out["phase"] = p.phase;
  out["desired_occupied"] = p.desired_occupied;
  out["end_occupied"] = p.end_occupied;
  out["rebuilding"] = p.rebuilding;
  out["phase_hands_left"] = p.phase_hands_left;
  out["direct_answer_pieces"] = p.direct_answer_pieces;
  out["staged_attempts"] = p.staged_attempts;
  out["staged_route_length"] = p.staged_route_length;
  out["staged_route_kind"] = p.staged_route_kind;
  // Starting from an explicit object keeps the value an object even when no filter was marked.
  engine::Json filters = engine::Json::object();
  for (const auto& [name, set] : p.filters) filters[name] = set;
  out["filters"] = filters;
  out["target_penalty"] = p.target_penalty;
  out["density_penalty"] = p.density_penalty;
  out["strong_aid"] = p.strong_aid;
  out["assist_sets_left"] = p.assist_sets_left;
  out["assist_after"] = p.assist_after;
  // Unlike in the intent, this flag is written here when false as well.
  out["earned_relief"] = p.earned_relief;
  out["challenge_probe"] = p.challenge_probe;
  out["board_strain"] = p.board_strain;
  out["repetition"] = p.repetition;
  out["angular_pieces"] = p.angular_pieces;
  // The key is present either way; an unset decision gives an empty object, not null.
  out["unlock_decision"] = p.unlock_decision ? to_json(*p.unlock_decision) : engine::Json::object();
  out["probe_after"] = p.probe_after;
  out["cleanup_priority"] = p.cleanup_priority;
  out["unlock_after"] = p.unlock_after;
  out["pressure_build"] = p.pressure_build;
  out["pressure_limit"] = p.pressure_limit;
  out["ready_clear_pieces"] = p.ready_clear_pieces;
  out["ready_sweep_pieces"] = p.ready_sweep_pieces;
  out["combo_load"] = p.combo_load;
  return out;
}

}  // namespace dealers

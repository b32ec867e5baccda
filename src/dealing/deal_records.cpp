#include "dealing/deal_records.hpp"

#if PLINVOR_DEALING_HAS_NATURAL_DEALER
#include "dealers/deal_records_json.hpp"
#endif

namespace dealing {

namespace {

using engine::Json;

std::string mask_text(BoardMask mask) {
  return std::to_string(static_cast<std::int64_t>(mask));
}

Json origin_json(board::Origin origin) {
  return Json::array({origin.x, origin.y});
}

Json measured_json(const MeasuredBoard& board) {
  Json out = to_json(board.metrics);
  out["legal_moves"] = board.legal_moves;
  return out;
}

Json windows_json(const std::vector<RemainingWindow>& windows) {
  Json out = Json::array();
  for (const RemainingWindow& w : windows) {
    out.push_back(Json{{"slot", w.slot}, {"id", w.id}, {"legal_placements", w.legal_placements}});
  }
  return out;
}

double number_or(const Json& report, const char* key, double fallback) {
  const auto found = report.find(key);
  return found != report.end() && found->is_number() ? found->get<double>() : fallback;
}

Json features_json(const dealers::BoardFeatures& f) {
  Json out = to_json(f.topology);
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
  return out;
}

}  // namespace

Json report_to_json(const dealers::DealReport& r) {
#if PLINVOR_DEALING_HAS_NATURAL_DEALER
  // The dealers write their own records, profiles included.
  return dealers::to_json(r);
#else
  return report_keys_json(r);
#endif
}

Json report_keys_json(const dealers::DealReport& r) {
  Json out = Json::object();
  switch (r.kind) {
    case dealers::ReportKind::Cancelled:
      out["cancelled"] = true;
      break;
    case dealers::ReportKind::NoLegalMove:
      out["proof_valid"] = false;
      out["no_legal_catalog_move"] = true;
      out["generator"] = r.generator;
      break;
    case dealers::ReportKind::ProofInvalid:
      out["proof_valid"] = false;
      out["generator"] = r.generator;
      break;
    case dealers::ReportKind::Planned:
      out["generator"] = r.generator;
      // The profiles' own records are written by the dealers that fill them.
      out["human_profile"] = Json::object();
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
      out["topology_before"] = to_json(r.topology_before);
      out["topology_after"] = features_json(r.topology_after);
      out["choice_profile"] = Json::object();
      out["goal_window"] = r.goal_window;
      out["goal_sets_left"] = r.goal_sets_left;
      out["guided_seats"] = r.guided_seats;
      out["tiling_nodes"] = r.tiling_nodes;
      out["proof_valid"] = r.proof_valid;
      out["fallback"] = r.fallback;
      out["generation_ms"] = r.generation_ms;
      break;
  }
  if (r.extra.is_object()) {
    for (const auto& [key, value] : r.extra.items()) out[key] = value;
  }
  return out;
}

std::vector<std::string> flow_board_rows(BoardMask mask) {
  std::vector<std::string> rows;
  for (int y = 0; y < 8; ++y) {
    std::string row;
    for (int x = 0; x < 8; ++x) row += ((mask >> (y * 8 + x)) & 1) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

Json to_json(const GenerationRecord& g) {
  Json out = g.report.is_object() ? g.report : Json::object();
  out["set_id"] = g.set_id;
  out["mode"] = g.mode;
  out["flow_flags"] = to_json(g.flow_flags);
  out["board_rows"] = g.board_rows;
  out["board"] = mask_text(g.board);
  out["moves"] = g.moves;
  out["combo"] = g.combo;
  out["rng_seed"] = std::to_string(g.rng_seed);
  out["rng_state_after"] = std::to_string(g.rng_state_after);
  out["ids"] = g.ids;
  out["display_order"] = g.display_order;
  Json witness = Json::array();
  for (const WitnessStep& step : g.witness) {
    witness.push_back(Json{{"id", step.id}, {"origin", origin_json(step.origin)}});
  }
  out["witness"] = witness;
  out["witness_final_board"] = mask_text(g.witness_final_board);
  return out;
}

Json to_json(const BoardQualityRecord& b) {
  Json out = Json::object();
  out["moves"] = b.moves;
  out["combo_streak"] = b.combo_streak;
  out["lines_cleared"] = b.lines_cleared;
  out["before"] = measured_json(b.before);
  out["after_placing"] = measured_json(b.after_placing);
  out["after_clear"] = measured_json(b.after_clear);
  out["generator_time_ms"] = b.generator_time_ms;
  out["board_before"] = mask_text(b.board_before);
  out["board_after_placing"] = mask_text(b.board_after_placing);
  out["shape_id"] = b.shape_id;
  out["origin"] = origin_json(b.origin);
  out["board_after"] = mask_text(b.board_after);
  out["selected_ids"] = b.selected_ids;
  out["set_id"] = b.set_id;
  out["remaining_shape_windows_before_clear"] =
      windows_json(b.remaining_shape_windows_before_clear);
  out["remaining_shape_windows_after_clear"] = windows_json(b.remaining_shape_windows_after_clear);
  return out;
}

Json to_json(const RefillLatencyRecord& r) {
  Json out = Json::object();
  out["set_id"] = r.set_id;
  out["moves"] = r.moves;
  out["clear_lines"] = r.clear_lines;
  out["visibility_method"] = r.visibility_method;
  out["last_drop_committed_to_new_set_visible_ms"] = r.last_drop_committed_to_new_set_visible_ms;
  out["worst_frame_time_ms"] = r.worst_frame_time_ms;
  out["cache_hit"] = r.cache_hit;
  out["generator_total_ms"] = r.generator_total_ms;
  out["candidate_generation_ms"] = r.candidate_generation_ms;
  out["candidate_scoring_ms"] = r.candidate_scoring_ms;
  out["simulation_ms"] = r.simulation_ms;
  out["deal_ms"] = r.deal_ms;
  out["piece_build_ms"] = r.piece_build_ms;
  out["commit_to_deal_start_ms"] = r.commit_to_deal_start_ms;
  out["theme"] = r.theme;
  return out;
}

void take_report_timings(const Json& report, RefillLatencyRecord& record) {
  const auto cache_hit = report.find("cache_hit");
  record.cache_hit = cache_hit != report.end() && cache_hit->is_boolean() && cache_hit->get<bool>();
  record.generator_total_ms =
      number_or(report, "generator_total_ms", number_or(report, "generation_ms", 0.0));
  record.candidate_generation_ms = number_or(report, "candidate_generation_ms", -1.0);
  record.candidate_scoring_ms = number_or(report, "candidate_scoring_ms", -1.0);
  record.simulation_ms = number_or(report, "simulation_ms", -1.0);
  record.deal_ms = number_or(report, "deal_ms", -1.0);
  record.piece_build_ms = number_or(report, "piece_build_ms", -1.0);
  record.commit_to_deal_start_ms = number_or(report, "commit_to_deal_start_ms", -1.0);
}

}  // namespace dealing

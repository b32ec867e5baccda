/*
 * Turns the pipeline's record structs into JSON objects for the log and, in the other direction,
 * reads a deal's timings out of a report's JSON into a refill record. Conversions build a new
 * value from their argument, and the code here holds no state of its own, so calls need no
 * particular order. Shared helpers fix the common formats: board masks become decimal text and
 * origins become [x, y] pairs.
 */
#include "dealing/deal_records.hpp"

#include "dealers/deal_records_json.hpp"

namespace dealing {

namespace {

using engine::Json;

// Text keeps all 64 bits exact for readers that parse JSON numbers as doubles. The signed cast
// makes a board with cell 63 occupied come out negative: a full board is "-1". The generator seed
// and state are written unsigned instead, so the two must be parsed differently.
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
  // An explicit array keeps an empty tray as [], where a default Json would be written as null.
  Json out = Json::array();
  for (const RemainingWindow& w : windows) {
    out.push_back(Json{{"slot", w.slot}, {"id", w.id}, {"legal_placements", w.legal_placements}});
  }
  return out;
}

// A key that is present but holds a string, boolean or null counts as missing and yields the
// fallback.
double number_or(const Json& report, const char* key, double fallback) {
  const auto found = report.find(key);
  return found != report.end() && found->is_number() ? found->get<double>() : fallback;
}

}  // namespace

Json report_to_json(const dealers::DealReport& r) {
  // The dealers write their own records, profiles included.
  return dealers::to_json(r);
}

std::vector<std::string> flow_board_rows(BoardMask mask) {
  std::vector<std::string> rows;
  for (int y = 0; y < 8; ++y) {
    std::string row;
    // Cell (x, y) is bit y * 8 + x, so x = 3, y = 2 tests bit 19 and sets the fourth character of
    // the third row.
    for (int x = 0; x < 8; ++x) row += ((mask >> (y * 8 + x)) & 1) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

Json to_json(const GenerationRecord& g) {
  // The report has to go in first so that the assignments below win on a shared key. A report that
  // is not an object is dropped whole, since string keys need an object to write into.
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

// Timings of -1 are written unchanged, so a reader has to leave them out before averaging.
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

// Sets just the deal's own fields; the set id, move data, frame times and theme stay as the caller
// left them.
void take_report_timings(const Json& report, RefillLatencyRecord& record) {
  const auto cache_hit = report.find("cache_hit");
  record.cache_hit = cache_hit != report.end() && cache_hit->is_boolean() && cache_hit->get<bool>();
  // Falls back twice: a report with only generation_ms = 12 gives 12, one that also has
  // generator_total_ms = 14 gives 14, and one with neither gives 0 rather than -1.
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

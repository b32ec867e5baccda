/*
 * Keeps the dealer's memory between deals: stores it as JSON, reads it back and updates it after a
 * placement. note_result takes in the lines, the combo and an emptied board; note_geometry takes
 * in how the piece sat and how crowded the board was. Both return a changed copy, leave the source
 * as it was and write different fields. An empty state is written as an empty object, read back as
 * a fresh state and updated by neither note.
 */
#include "deal_model/natural_state.hpp"

#include <algorithm>

namespace dealing {

namespace {

using engine::Json;

// A mask with its top bit set becomes a negative number here; mask_value casts it back to the same
// 64 bits.
std::int64_t signed_mask(BoardMask mask) {
  return static_cast<std::int64_t>(mask);
}

BoardMask mask_value(const Json& record, const char* key) {
  const auto found = record.find(key);
  if (found == record.end() || !found->is_number_integer()) return 0;
  return static_cast<BoardMask>(found->get<std::int64_t>());
}

Json origins_to_json(const std::vector<board::Origin>& origins) {
  Json out = Json::array();
  for (const board::Origin& o : origins) out.push_back(Json::array({o.x, o.y}));
  return out;
}

std::vector<board::Origin> origins_from_json(const Json& value) {
  std::vector<board::Origin> out;
  if (!value.is_array()) return out;
  for (const Json& entry : value) {
    if (entry.is_array() && entry.size() == 2 && entry[0].is_number_integer() &&
        entry[1].is_number_integer()) {
      out.push_back({entry[0].get<int>(), entry[1].get<int>()});
    }
  }
  return out;
}

std::vector<int> ints_from_json(const Json& record, const char* key) {
  std::vector<int> out;
  const auto found = record.find(key);
  if (found == record.end() || !found->is_array()) return out;
  for (const Json& entry : *found) {
    if (entry.is_number_integer()) out.push_back(entry.get<int>());
  }
  return out;
}

// A missing key or a value of the wrong kind gives the fallback. The last branch takes any number,
// so 3.7 in an int field is read as 3.
template <typename T>
T read(const Json& record, const char* key, T fallback) {
  const auto found = record.find(key);
  if (found == record.end()) return fallback;
  if constexpr (std::is_same_v<T, bool>) {
    return found->is_boolean() ? found->get<bool>() : fallback;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return found->is_string() ? found->get<std::string>() : fallback;
  } else {
    return found->is_number() ? found->get<T>() : fallback;
  }
}

template <typename T>
std::optional<T> read_optional(const Json& record, const char* key) {
  if (!record.contains(key)) return std::nullopt;
  const Json& value = record.at(key);
  if constexpr (std::is_same_v<T, std::string>) {
    if (value.is_string()) return value.get<std::string>();
  } else {
    if (value.is_number()) return value.get<T>();
  }
  return std::nullopt;
}

// Keeps the newest `limit` entries.
template <typename T>
void keep_last(std::vector<T>& list, std::size_t limit) {
  // The size test keeps the end of the range from falling before its start. With 9 entries and a
  // limit of 8 only the first is erased.
  if (list.size() > limit) list.erase(list.begin(), list.end() - static_cast<long>(limit));
}

}  // namespace

Json to_json(const NaturalState& s) {
  Json out = Json::object();
  if (s.empty()) return out;
  // Unset optional fields are left out, but route, answer window and combo finisher are written as
  // empty objects; the reader treats both forms as unset.
  if (s.phase) out["phase"] = *s.phase;
  if (s.left) out["left"] = *s.left;
  out["cycle"] = s.cycle;
  if (s.variation) out["variation"] = *s.variation;
  out["history"] = s.history;
  out["last_clear"] = s.last_clear;
  out["last_aid"] = s.last_aid;
  out["last_combo"] = s.last_combo;
  out["recent_lines"] = s.recent_lines;
  out["relief_pending"] = s.relief_pending;
  Json route = Json::object();
  if (s.route) {
    route["expected"] = signed_mask(s.route->expected);
    route["ids"] = s.route->ids;
    route["solution"] = origins_to_json(s.route->solution);
    if (s.route->kind) route["kind"] = *s.route->kind;
  }
  out["route"] = route;
  out["goal_left"] = s.goal_left;
  out["goal_started"] = s.goal_started;
  out["success_credit"] = s.success_credit;
  out["quick_board_clears"] = s.quick_board_clears;
  out["rhythm_schema"] = s.rhythm_schema;
  out["rhythm_phase"] = s.rhythm_phase;
  out["rhythm_left"] = s.rhythm_left;
  out["rhythm_rebuild_until"] = s.rhythm_rebuild_until;
  out["rhythm_last_relief"] = s.rhythm_last_relief;
  out["rhythm_combo_drop"] = s.rhythm_combo_drop;
  out["rhythm_assist_after"] = s.rhythm_assist_after;
  out["rhythm_assist_left"] = s.rhythm_assist_left;
  if (s.rhythm_last_strong_aid) out["rhythm_last_strong_aid"] = *s.rhythm_last_strong_aid;
  out["rhythm_cleanup_priority_until"] = s.rhythm_cleanup_priority_until;
  out["rhythm_probe_after"] = s.rhythm_probe_after;
  Json window = Json::object();
  if (s.rhythm_answer_window) {
    window["families"] = s.rhythm_answer_window->families;
    window["age"] = s.rhythm_answer_window->age;
  }
  out["rhythm_answer_window"] = window;
  out["visible_cleanup_retry_at"] = s.visible_cleanup_retry_at;
  out["last_visible_cleanup"] = s.last_visible_cleanup;
  out["previous_square_windows"] = s.previous_square_windows;
  Json finisher = Json::object();
  if (s.combo_finisher) {
    finisher["expected"] = signed_mask(s.combo_finisher->expected);
    finisher["action"] = s.combo_finisher->action;
  }
  out["combo_finisher"] = finisher;
  out["last_unlock_offer"] = s.last_unlock_offer;
  // -1 stands for no relief window, the value note_geometry sets on an emptied board.
  if (s.earned_relief_until != -1) out["earned_relief_until"] = s.earned_relief_until;
  out["earned_tight_moves"] = s.earned_tight_moves;
  if (s.last_fit) out["last_fit"] = to_json(*s.last_fit);
  out["parking_streak"] = s.parking_streak;
  Json history = Json::array();
  for (const ConstructionStep& step : s.construction_history) {
    history.push_back(Json{{"lanes", step.lanes}, {"move", step.move}});
  }
  out["construction_history"] = history;
  return out;
}

// Plain fields pass their own default as the fallback, so a record that lacks some keys still
// loads, and unknown keys are ignored.
NaturalState natural_state_from_json(const Json& v) {
  NaturalState s;
  if (!v.is_object() || v.empty()) return s;
  s.created = true;
  s.phase = read_optional<std::string>(v, "phase");
  s.left = read_optional<int>(v, "left");
  s.cycle = read(v, "cycle", s.cycle);
  s.variation = read_optional<double>(v, "variation");
  s.history = ints_from_json(v, "history");
  s.last_clear = read(v, "last_clear", s.last_clear);
  s.last_aid = read(v, "last_aid", s.last_aid);
  s.last_combo = read(v, "last_combo", s.last_combo);
  s.recent_lines = ints_from_json(v, "recent_lines");
  s.relief_pending = read(v, "relief_pending", s.relief_pending);
  if (v.contains("route") && v["route"].is_object() && !v["route"].empty()) {
    const Json& r = v["route"];
    RoutePromise promise;
    promise.expected = mask_value(r, "expected");
    promise.ids = ints_from_json(r, "ids");
    promise.solution = origins_from_json(r.value("solution", Json::array()));
    promise.kind = read_optional<std::string>(r, "kind");
    s.route = promise;
  }
  s.goal_left = read(v, "goal_left", s.goal_left);
  s.goal_started = read(v, "goal_started", s.goal_started);
  s.success_credit = read(v, "success_credit", s.success_credit);
  s.quick_board_clears = read(v, "quick_board_clears", s.quick_board_clears);
  s.rhythm_schema = read(v, "rhythm_schema", s.rhythm_schema);
  s.rhythm_phase = read(v, "rhythm_phase", s.rhythm_phase);
  s.rhythm_left = read(v, "rhythm_left", s.rhythm_left);
  s.rhythm_rebuild_until = read(v, "rhythm_rebuild_until", s.rhythm_rebuild_until);
  s.rhythm_last_relief = read(v, "rhythm_last_relief", s.rhythm_last_relief);
  s.rhythm_combo_drop = read(v, "rhythm_combo_drop", s.rhythm_combo_drop);
  s.rhythm_assist_after = read(v, "rhythm_assist_after", s.rhythm_assist_after);
  s.rhythm_assist_left = read(v, "rhythm_assist_left", s.rhythm_assist_left);
  s.rhythm_last_strong_aid = read_optional<int>(v, "rhythm_last_strong_aid");
  s.rhythm_cleanup_priority_until =
      read(v, "rhythm_cleanup_priority_until", s.rhythm_cleanup_priority_until);
  s.rhythm_probe_after = read(v, "rhythm_probe_after", s.rhythm_probe_after);
  if (v.contains("rhythm_answer_window") && v["rhythm_answer_window"].is_object() &&
      !v["rhythm_answer_window"].empty()) {
    const Json& w = v["rhythm_answer_window"];
    s.rhythm_answer_window = AnswerWindow{ints_from_json(w, "families"), read(w, "age", 0)};
  }
  s.visible_cleanup_retry_at = read(v, "visible_cleanup_retry_at", s.visible_cleanup_retry_at);
  s.last_visible_cleanup = read(v, "last_visible_cleanup", s.last_visible_cleanup);
  s.previous_square_windows = read(v, "previous_square_windows", s.previous_square_windows);
  if (v.contains("combo_finisher") && v["combo_finisher"].is_object() &&
      !v["combo_finisher"].empty()) {
    const Json& f = v["combo_finisher"];
    s.combo_finisher = ComboFinisher{mask_value(f, "expected"), f.value("action", Json())};
  }
  s.last_unlock_offer = read(v, "last_unlock_offer", s.last_unlock_offer);
  s.earned_relief_until = read(v, "earned_relief_until", s.earned_relief_until);
  s.earned_tight_moves = read(v, "earned_tight_moves", s.earned_tight_moves);
  if (v.contains("last_fit") && v["last_fit"].is_object()) {
    s.last_fit = placement_fit_from_json(v["last_fit"]);
  }
  s.parking_streak = read(v, "parking_streak", s.parking_streak);
  if (v.contains("construction_history") && v["construction_history"].is_array()) {
    for (const Json& entry : v["construction_history"]) {
      if (!entry.is_object()) continue;
      s.construction_history.push_back({read(entry, "lanes", 0), read(entry, "move", 0)});
    }
    // A longer stored list is cut to the newest entries at once; recent_lines is cut by the next
    // note_result instead.
    keep_last(s.construction_history, CONSTRUCTION_HISTORY_KEPT);
  }
  return s;
}

// The order of steps matters: the new line count goes in first so that the checks below see it,
// s.last_combo holds the combo before this placement until the end, and the emptied-board block
// comes late because it overrides credit and relief set above it.
NaturalState note_result(const NaturalState& source, int moves, int combo, int lines,
                         BoardMask board) {
  NaturalState s = source;
  if (s.empty()) return s;
  s.recent_lines.push_back(lines);
  keep_last(s.recent_lines, RECENT_LINES_KEPT);

  // Only a fall from 8 or more straight to 0 counts; from 7 to 0 does not.
  const bool combo_dropped = s.last_combo >= 8 && combo == 0;
  const bool emptied = lines > 0 && board == 0;
  if (s.rhythm_schema == 1) {
    if (combo_dropped) s.rhythm_combo_drop = true;
    if (emptied) s.rhythm_rebuild_until = moves + 6;
  }

  // One line earns 1.3, two 1.8, three or more 2.3; a placement without a clear costs 0.12, and
  // the clamp stops the credit at 0.
  const double earned = lines > 0 ? 0.8 + 0.5 * std::min(lines, 3) : -0.12;
  s.success_credit = std::clamp(s.success_credit + earned, 0.0, SUCCESS_CREDIT_MAX);

  if (combo_dropped) s.relief_pending = true;

  if (lines > 0 && s.recent_lines.size() >= 4 && moves - s.last_aid >= 18) {
    // The four include this placement. Counts of 1, 0, 2, 1 ask for relief, 0, 0, 2, 1 do not. The
    // size test above must come first, since end() - 4 needs four entries.
    const auto last_four = s.recent_lines.end() - 4;
    if (std::count(last_four, s.recent_lines.end(), 0) <= 1) s.relief_pending = true;
  }

  if (emptied) {
    // last_clear still holds the move of the previous emptied board, so it has to be read before
    // the update below. One from before move 5 does not count, and the run then starts again at 1.
    const bool rapid = s.last_clear >= 5 && moves - s.last_clear <= QUICK_CLEAR_MOVES;
    s.quick_board_clears = rapid ? s.quick_board_clears + 1 : 1;
    s.goal_left = 0;
    s.goal_started = moves;
    s.success_credit = 0.0;
    s.last_clear = moves;
    s.phase = "build";
    s.left = 2;
    s.relief_pending = false;
    s.route.reset();
  }

  s.last_combo = combo;
  return s;
}

// `before` is the board without the piece, `placed` has the piece but no clears yet, `after` has
// the clears applied. Pressure is taken from `before`, so a placement is judged by the board it
// had to face.
NaturalState note_geometry(const NaturalState& source, BoardMask before, BoardMask placed,
                           BoardMask after, int lines, int moves, const Popcounts& pops,
                           const LineMasks& masks) {
  if (source.empty()) return NaturalState{};
  NaturalState s = source;
  PuzzleGeometry geometry;
  geometry.configure(pops, masks);

  const BoardMask piece = placed & ~before;
  const PlacementFit fit = geometry.action(before, piece, after, lines);
  s.last_fit = fit;
  s.parking_streak = fit.parking_move ? s.parking_streak + 1 : 0;

  const int count_before = popcount_with(pops, before);
  const int count_after = popcount_with(pops, after);

  // Roomy: an empty 3x3 window somewhere. H marks cells that start three empty cells in a row.
  const BoardMask free = ~before;
  // The constant keeps bits 0 to 5 of each row as starting cells. Without it cells 6, 7 and 8
  // would pass as three in a row although 8 is in the next row.
  const BoardMask h = free & (free >> 1) & (free >> 2) & BoardMask{0x3f3f3f3f3f3f3f3fULL};
  const bool roomy = (h & (h >> 8) & (h >> 16)) != 0;
  // 40 occupied cells count as pressure only if no 3x3 window is free.
  const bool pressured = count_before >= (roomy ? 42 : 38);

  // Pressure raises the count by 1, up to 12, and a calm placement lowers it by 2, so one calm
  // move undoes two tight ones.
  int tight =
      pressured ? std::min(12, s.earned_tight_moves + 1) : std::max(0, s.earned_tight_moves - 2);
  // Relief needs a count of at least 6, this placement included, and a clear that leaves at least
  // 4 fewer cells than before. A 3-cell piece that clears one row gives 8 - 3 = 5 and passes; a
  // 5-cell piece gives 3 and does not.
  if (after == 0) {
    tight = 0;
    s.earned_relief_until = -1;
  } else if (tight >= 6 && lines > 0 && count_before - count_after >= 4 &&
             moves >= s.rhythm_assist_after) {
    s.earned_relief_until = moves + 5;
    tight = 0;
  }
  s.earned_tight_moves = tight;

  int lanes = 0;
  for (int i = 0; i < 16; ++i) {
    // Bit i means the piece touched line i and the line still holds cells afterwards. A line the
    // piece completed is empty by then and gets no bit.
    if ((piece & masks[i]) != 0 && (after & masks[i]) != 0) lanes |= 1 << i;
  }
  s.construction_history.push_back({lanes, moves});
  keep_last(s.construction_history, CONSTRUCTION_HISTORY_KEPT);
  return s;
}

}  // namespace dealing

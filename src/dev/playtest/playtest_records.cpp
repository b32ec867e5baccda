/*
 * Reads loosely typed report and refill JSON into a set record, and turns the record structs into
 * JSON or a one-line checkpoint text. Input passes through small tolerant readers, so an absent or
 * wrongly typed key yields a default instead of an error. Output is built from the inside out:
 * drops and ratings become array elements of a set, and the JSON of a set, a timing or a
 * diagnostic is what an envelope carries as its data. The functions share no state, so the one
 * order to keep is to convert the inner record before filling the envelope.
 */
#include "dev/playtest/playtest_records.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "diagnostics/diagnostic_snapshot.hpp"
#include "diagnostics/utf8_text.hpp"

namespace dev::playtest {
namespace {

// Takes integers as well as reals, so a stored 3 reads as 3.0. A record that is not an object, a
// text such as "3", and a NaN or infinite value all give the fallback.
double real_or(const engine::Json& record, std::string_view key, double fallback) {
  if (!record.is_object()) return fallback;
  const auto it = record.find(key);
  if (it == record.end() || !it->is_number()) return fallback;
  const double value = it->get<double>();
  return std::isfinite(value) ? value : fallback;
}

// Asks for NaN as the inner fallback because no finite number could mark a missing key without
// also being a possible stored value.
int int_or(const engine::Json& record, std::string_view key, int fallback) {
  const double value = real_or(record, key, std::numeric_limits<double>::quiet_NaN());
  // The range test must come before the cast, since converting a double outside int's range is
  // undefined behaviour. 3e9 therefore gives the fallback.
  if (!std::isfinite(value) || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    return fallback;
  }
  // The cast drops the fraction towards zero: 2.9 becomes 2 and -0.5 becomes 0.
  return static_cast<int>(value);
}

// Accepts a JSON boolean alone: the number 1 or the text "true" gives the fallback.
bool flag_or(const engine::Json& record, std::string_view key, bool fallback) {
  if (!record.is_object()) return fallback;
  const auto it = record.find(key);
  return it != record.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string text_or(const engine::Json& record, std::string_view key, std::string fallback) {
  if (!record.is_object()) return fallback;
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

// A text keeps all 64 bits exact, where a JSON reader that holds numbers as doubles is exact only
// up to 2^53. A mask with its top bit set gives a text with a minus sign.
std::string mask_text(board::BoardMask mask) {
  return diagnostics::signed_decimal(mask);
}

}  // namespace

// Leaves `part` at 1, the drop and rating lists and both counters empty, and `written` unset, as
// the struct's defaults have them. With a null report, `difficulty`, `target` and `forced` become
// -1, `phase` is empty and `clear_in` is 0.
PlaytestSet open_set(int ordinal, board::BoardMask board, const std::vector<board::Shape>& tray,
                     int theme, std::string generator, int move, int combo,
                     const engine::Json& report, const engine::Json& refill) {
  PlaytestSet set;
  set.set = ordinal;
  set.board = board;
  set.tray = tray;
  set.theme = theme;
  set.generator = std::move(generator);
  set.move = move;
  set.combo = combo;
  set.difficulty = real_or(report, "difficulty_measured", -1.0);
  set.target = real_or(report, "difficulty_target", -1.0);
  set.phase = text_or(report, "phase", "");
  set.forced = int_or(report, "forced_order_pieces", -1);
  set.clear_in = int_or(report, "visible_cleanup_in", 0);
  set.practice = flag_or(report, "practice", false);
  // These timings come from the refill record, not the report. The default of -1 keeps "no value"
  // apart from a measured 0 ms.
  set.refill_ms = real_or(refill, "last_drop_committed_to_new_set_visible_ms", -1.0);
  set.generation_ms = real_or(refill, "generator_total_ms", -1.0);
  set.cache_hit = flag_or(refill, "cache_hit", false);
  return set;
}

engine::Json to_json(const PlaytestDrop& d) {
  return engine::Json{
      {"slot", d.slot},           {"target", engine::Json::array({d.target.x, d.target.y})},
      {"valid", d.valid},         {"move", d.move},
      {"pickup_ms", d.pickup_ms}, {"active_ms", d.active_ms},
      {"drag_ms", d.drag_ms},     {"after", mask_text(d.after)},
      {"lines", d.lines}};
}

engine::Json to_json(const PlaytestRating& r) {
  return engine::Json{{"move", r.move}, {"value", r.value}};
}

// Each shape becomes a list of [x, y] pairs, so a tray holding one piece with cells (0,0) and
// (1,0) reads [[[0,0],[1,0]]]. Starting from explicit arrays makes an empty tray, drop list or
// rating list come out as [].
engine::Json to_json(const PlaytestSet& s) {
  engine::Json tray = engine::Json::array();
  for (const board::Shape& shape : s.tray) {
    engine::Json cells = engine::Json::array();
    for (const board::Cell& c : shape) cells.push_back(engine::Json::array({c.x, c.y}));
    tray.push_back(std::move(cells));
  }
  engine::Json drops = engine::Json::array();
  for (const PlaytestDrop& drop : s.drops) drops.push_back(to_json(drop));
  engine::Json ratings = engine::Json::array();
  for (const PlaytestRating& rating : s.ratings) ratings.push_back(to_json(rating));
  engine::Json out{{"set", s.set},
                   {"part", s.part},
                   {"board", mask_text(s.board)},
                   {"tray", std::move(tray)},
                   {"theme", s.theme},
                   {"generator", s.generator},
                   {"move", s.move},
                   {"combo", s.combo},
                   {"difficulty", s.difficulty},
                   {"target", s.target},
                   {"phase", s.phase},
                   {"forced", s.forced},
                   {"clear_in", s.clear_in},
                   {"practice", s.practice},
                   {"refill_ms", s.refill_ms},
                   {"generation_ms", s.generation_ms},
                   {"cache_hit", s.cache_hit},
                   {"drops", std::move(drops)},
                   {"invalid", s.invalid},
                   {"aborted", s.aborted},
                   {"ratings", std::move(ratings)}};
  // While `written` is unset the five keys are left out rather than set to zero, so a reader has
  // to allow for their absence.
  if (s.written) {
    out["complete"] = s.written->complete;
    out["frames"] = s.written->frames;
    out["frame_ms_total"] = s.written->frame_ms_total;
    out["worst_frame_ms"] = s.written->worst_frame_ms;
    out["slow_frames"] = s.written->slow_frames;
  }
  return out;
}

engine::Json to_json(const PlaytestTiming& t) {
  return engine::Json{{"stage", t.stage}, {"ms", t.ms}, {"theme", t.theme}};
}

engine::Json diagnostic_state(const engine::Json& snapshot) {
  engine::Json state = engine::Json::object();
  for (const std::string_view key : DIAGNOSTIC_STATE_KEYS) {
    // A snapshot that is not an object takes the end iterator, so every listed key comes out null.
    // Keys outside the list are dropped.
    const auto it = snapshot.is_object() ? snapshot.find(key) : snapshot.end();
    state[std::string(key)] = it != snapshot.end() ? *it : engine::Json(nullptr);
  }
  return state;
}

engine::Json to_json(const PlaytestDiagnostic& d) {
  return engine::Json{{"stage", d.stage}, {"state", d.state}, {"android", d.android}};
}

// Only the JSON gets the shortened model name; the struct keeps the full one. `data` goes in as it
// stands and must already be JSON.
engine::Json to_json(const PlaytestEnvelope& e) {
  return engine::Json{{"schema", e.schema},
                      {"kind", e.kind},
                      {"session", e.session},
                      {"round", e.round},
                      {"renderer", e.renderer},
                      {"model", std::string(diagnostics::first_chars(e.model, MODEL_NAME_CHARS))},
                      {"data", e.data}};
}

// Version "1.2", renderer "gl", mode "menu", look 3, 17 moves and combo 2 give
// "1.2|gl|menu|t3|m17|c2". Nothing is escaped, so the parts split cleanly only while the three
// texts hold no '|'.
std::string checkpoint_text(std::string_view version, std::string_view renderer,
                            std::string_view shell_mode, int look_id, int moves, int combo) {
  std::string text(version);
  text += '|';
  text += renderer;
  text += '|';
  text += shell_mode;
  text += "|t" + std::to_string(look_id);
  text += "|m" + std::to_string(moves);
  text += "|c" + std::to_string(combo);
  return text;
}

}  // namespace dev::playtest

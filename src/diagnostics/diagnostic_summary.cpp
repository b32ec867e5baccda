/*
 * Turns raw log lines into the bounded text of the short summary. SummaryScan receives the logs
 * oldest first, parses each line that is not too long and routes it by its "type": a later
 * session, offer or clear replaces the earlier one, while errors and steps keep a short tail.
 * compose_summary then lays these parts out under fixed headings. Lengths are cut first per
 * member, then per line, then per block and finally over the whole text, so one huge entry cannot
 * crowd out the other sections.
 */
#include "diagnostics/diagnostic_summary.hpp"

#include <array>

#include "diagnostics/utf8_text.hpp"

namespace diagnostics {
namespace {

constexpr std::size_t kShortLineBytes = 2200;
constexpr std::size_t kShortMessageChars = 400;
constexpr std::size_t kBacktraceChars = 1800;
constexpr std::size_t kSessionLineBytes = 450;
constexpr std::size_t kNowBytes = 550;
constexpr std::size_t kErrorBlockBytes = 1500;
constexpr std::size_t kPreviousChars = 1800;
constexpr std::size_t kPreviousBytes = 1800;
constexpr std::size_t kOfferLineBytes = 800;
constexpr std::size_t kClearLineBytes = 500;
constexpr std::size_t kStepLineBytes = 700;
constexpr std::size_t kKeptErrors = 3;
constexpr std::size_t kKeptSteps = 5;

// State members copied into a short line when present. "backtrace" is left out because short_line
// adds it separately, flattened and cut.
constexpr std::array<std::string_view, 32> kKeptStateKeys = {
    "board",   "moves",     "theme",          "clay_variant", "drag",  "preview", "valid",
    "pointer", "placing",   "generating",     "prefetch",     "busy",  "over",    "fps",
    "cpu_ms",  "memory_mb", "clay_particles", "stage",        "lines", "rows",    "columns",
    "cells",   "score",     "combo",          "function",     "file",  "line",    "gpu",
    "os",      "version",   "device",         "tray"};

// Returns a reference to the member or to the fallback itself. Callers here pass temporaries as
// fallback, so the result must be used up within the same full expression.
const Json& member_or(const Json& object, const char* key, const Json& fallback) {
  auto found = object.find(key);
  return found == object.end() ? fallback : *found;
}

std::string text_member(const Json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end()) return {};
  return found->is_string() ? found->get<std::string>() : compact_json(*found);
}

// A backtrace as one line of text: a list becomes its traces joined by " | ".
std::string backtrace_text(const Json& backtrace) {
  if (backtrace.is_string()) return backtrace.get<std::string>();
  if (!backtrace.is_array()) return compact_json(backtrace);
  std::string text;
  for (const Json& trace : backtrace) {
    // Tests the text, not the index, so empty traces at the front add no separator: ["", "b"]
    // gives "b".
    if (!text.empty()) text += " | ";
    text += trace.is_string() ? trace.get<std::string>() : compact_json(trace);
  }
  return text;
}

// The first of "state" and "last_state" that holds an object wins. The result points into the
// entry, which must outlive it, or to the static empty object.
const Json& state_of(const Json& entry) {
  static const Json empty = Json::object();
  for (const char* key : {"state", "last_state"}) {
    auto found = entry.find(key);
    if (found != entry.end() && found->is_object()) return *found;
  }
  return empty;
}

// A missing or non-text type gives "", which matches no branch in add_line, so the entry is
// dropped.
std::string kind_of(const Json& entry) {
  auto found = entry.find("type");
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool is_error_kind(std::string_view kind) {
  return kind == "engine_error" || kind == "engine_stderr" || kind == "main_thread_stall" ||
         kind == "action_stalled" || kind == "puzzle_worker_error";
}

bool is_step_kind(std::string_view kind) {
  return kind == "clear_stage" || kind == "checkpoint" || kind == "board_quality" ||
         kind == "heartbeat";
}

template <class List>
void push_bounded(List& list, std::string line, std::size_t keep) {
  // Drops at most one line per call, enough because lines come singly: with keep 3, a b c plus d
  // leaves b c d.
  list.push_back(std::move(line));
  if (list.size() > keep) list.pop_front();
}

std::string joined(const std::deque<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace

std::string short_line(const Json& entry) {
  const Json& state = state_of(entry);
  Json shortened = Json::object();
  // These two stand on the entry itself, not in its state, yet are listed among the state members
  // of the short line.
  for (const char* key : {"age_ms", "last_operation"}) {
    auto found = entry.find(key);
    if (found != entry.end()) shortened[key] = *found;
  }
  for (std::string_view key : kKeptStateKeys) {
    auto found = state.find(key);
    if (found != state.end()) shortened[std::string(key)] = *found;
  }
  auto backtrace = state.find("backtrace");
  if (backtrace != state.end()) {
    shortened["backtrace"] = std::string(first_chars(backtrace_text(*backtrace), kBacktraceChars));
  }

  // Character cuts alone do not bound the size, as one UTF-8 character takes up to four bytes; the
  // byte limit on the whole line does.
  const Json line = {
      {"message", std::string(first_chars(text_member(entry, "message"), kShortMessageChars))},
      {"ms", member_or(entry, "ms", Json(0))},
      {"session", member_or(entry, "session", Json(""))},
      {"state", std::move(shortened)},
      {"type", member_or(entry, "type", Json(""))}};
  return limited(compact_json(line), kShortLineBytes);
}

std::string offer_line(const Json& state) {
  // "ms" here is the state's generator_total_ms, not the entry's time stamp as in short_line.
  const Json line = {{"board", member_or(state, "board", Json(""))},
                     {"ids", member_or(state, "ids", Json::array())},
                     {"moves", member_or(state, "moves", Json(0))},
                     {"ms", member_or(state, "generator_total_ms", Json(0))},
                     {"rhythm", member_or(state, "rhythm_profile", Json::object())},
                     {"rng", member_or(state, "rng_state_after", Json(""))},
                     {"type", "generation"}};
  return limited(compact_json(line), kOfferLineBytes);
}

void SummaryScan::add_log(std::string_view bytes) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // A last line without a newline still counts. Leaving npos in place would make end + 1 wrap to
    // 0 and the loop start over.
    if (end == std::string_view::npos) end = bytes.size();
    if (end > start) add_line(bytes.substr(start, end - start));
    start = end + 1;
  }
}

void SummaryScan::add_line(std::string_view line) {
  // Cheap byte test first: a line of more bytes than four times the character bound cannot fit.
  if (line.size() > kLongestParsedLineChars * 4) return;
  // Counting is needed only between 18001 and 72000 bytes: a shorter line cannot hold more than
  // 18000 characters.
  if (line.size() > kLongestParsedLineChars && char_count(line) > kLongestParsedLineChars) return;
  const std::optional<Json> entry = parse_json(line);
  if (!entry || !entry->is_object()) return;

  const std::string kind = kind_of(*entry);
  // A new session replaces only its own line; errors and steps of earlier sessions stay listed.
  if (kind == "session_start") {
    session_line = limited(short_line(*entry), kSessionLineBytes);
  } else if (kind == "generation") {
    offer = offer_line(state_of(*entry));
  } else if (is_error_kind(kind)) {
    std::string line_text = short_line(*entry);
    // Compares whole short lines, time stamp included, so the same error at another time counts as
    // new. The set also remembers lines already pushed out of the kept three, so a repeat of one
    // does not return.
    if (seen_errors_.insert(line_text).second) {
      push_bounded(errors, std::move(line_text), kKeptErrors);
    }
  } else if (is_step_kind(kind)) {
    const std::string line_text = short_line(*entry);
    // A clear stage fills two places, its own section and the list of steps, each with its own
    // bound.
    if (kind == "clear_stage") clear = limited(line_text, kClearLineBytes);
    push_bounded(steps, limited(line_text, kStepLineBytes), kKeptSteps);
  }
}

std::string previous_block_of(std::string_view old_summary) {
  const std::string decoded = sanitized_utf8(old_summary);
  return limited(last_chars(decoded, kPreviousChars), kPreviousBytes);
}

// With every part at its bound the text takes 450 + 550 + 1500 + 1800 + 800 + 500 + 5 * 700 = 9100
// bytes plus headings and newlines, which fits kSummaryLimit. Raising a bound uses up that margin,
// and the final cut then shortens the text. The previous block is not cut here on its own;
// previous_block_of does that.
std::string compose_summary(const SummaryScan& scan, const SummaryParts& parts) {
  std::string text = "PLINVOR KURZDIAGNOSE 3.02\n";
  text += format_local(parts.made_at) + '\n';
  text += scan.session_line + '\n';
  text += "JETZT " +
          limited(compact_json(parts.now.is_object() ? parts.now : Json::object()), kNowBytes) +
          '\n';
  text += "FEHLER\n";
  text += limited(joined(scan.errors), kErrorBlockBytes) + '\n';
  if (!parts.previous_block.empty()) {
    text += "VORHER NICHT REGULAER BEENDET (kann auch vom Betriebssystem beendet worden sein)\n";
    text += parts.previous_block + '\n';
  }
  text += "LETZTES ANGEBOT\n" + scan.offer + '\n';
  text += "LETZTER CLEAR\n" + scan.clear + '\n';
  text += "LETZTE SCHRITTE\n" + joined(scan.steps);
  return limited(text, kSummaryLimit);
}

}  // namespace diagnostics

#pragma once
// The short German text summary of the diagnostics log: which entries it keeps, how each is
// shortened and bounded, and how the parts are put together. Pure text work; the bundle reads
// the files.

#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <string_view>

#include "diagnostics/clock.hpp"
#include "diagnostics/json_text.hpp"

namespace diagnostics {

inline constexpr std::size_t kSummaryLimit = 10000;
inline constexpr std::size_t kLongestParsedLineChars = 18000;

// One log entry as the summary lists it: compact JSON of its kept members, cut to 2200 bytes.
std::string short_line(const Json& entry);
// The offer line of a "generation" entry's state, cut to 800 bytes.
std::string offer_line(const Json& state);

// Collects the summary's parts from log lines in file order, older files first.
class SummaryScan {
 public:
  // Any bytes; lines that are too long, not JSON or not objects are skipped.
  void add_log(std::string_view bytes);
  void add_line(std::string_view line);

  std::string session_line;
  std::string offer;
  std::string clear;
  std::deque<std::string> errors;
  std::deque<std::string> steps;

 private:
  std::set<std::string> seen_errors_;
};

struct SummaryParts {
  LocalDateTime made_at;
  Json now = Json::object();
  std::string previous_block;
};

std::string compose_summary(const SummaryScan& scan, const SummaryParts& parts);

// The old summary's tail as it appears in a new summary: its last 1800 characters, then at most
// 1800 bytes of those.
std::string previous_block_of(std::string_view old_summary);

}  // namespace diagnostics

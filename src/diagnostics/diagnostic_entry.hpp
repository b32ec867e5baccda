#pragma once
// The lines of the diagnostics log: the ordinary entry and the writer's own three kinds. Each is
// one compact JSON object; the line feed is added by the writer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "diagnostics/json_text.hpp"

namespace diagnostics {

inline constexpr std::size_t kMessageCutChars = 3000;
inline constexpr std::size_t kReplacementMessageCutChars = 2000;
inline constexpr std::size_t kLineSizeLimit = 16384;
inline constexpr std::size_t kLastOperationCutChars = 400;

struct DiagnosticEntry {
  std::int64_t ms = 0;
  std::string session;
  std::string type;
  std::string message;
  Json state = Json::object();

  Json to_json() const;
};

struct QueueOverflowLine {
  std::int64_t ms = 0;
  std::int64_t dropped = 0;
  std::string session;

  Json to_json() const;
};

struct MainThreadStallLine {
  std::int64_t ms = 0;
  std::int64_t age_ms = 0;
  std::string session;
  std::string last_operation;
  Json last_state = Json::object();

  Json to_json() const;
};

struct HeartbeatRecoveredLine {
  std::int64_t ms = 0;
  std::string session;

  Json to_json() const;
};

// The serialised ordinary line: message cut to its first 3000 characters, and, when the line
// would exceed the size limit, the small replacement line stamped `replacement_ms`.
std::string entry_line(std::int64_t ms, std::int64_t replacement_ms, std::string_view session,
                       std::string_view kind, std::string_view message, const Json& data);

// The last beat's snapshot text as the stall line carries it: an object, or null when the text is
// not JSON.
Json last_state_from_text(std::string_view snapshot);

}  // namespace diagnostics

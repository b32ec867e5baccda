/*
 * Turns log records into single JSON objects with fixed keys. Only entry_line() also bounds the
 * size, by falling back to a smaller entry.
 */
#include "diagnostics/diagnostic_entry.hpp"

#include "diagnostics/utf8_text.hpp"

namespace diagnostics {

Json DiagnosticEntry::to_json() const {
  return {{"ms", ms},
          {"session", session},
          {"type", type},
          {"message", message},
          {"state", state.is_object() ? state : Json::object()}};
}

Json QueueOverflowLine::to_json() const {
  return {{"ms", ms}, {"type", "queue_overflow"}, {"dropped", dropped}, {"session", session}};
}

Json MainThreadStallLine::to_json() const {
  return {{"ms", ms},           {"type", "main_thread_stall"},      {"age_ms", age_ms},
          {"session", session}, {"last_operation", last_operation}, {"last_state", last_state}};
}

Json HeartbeatRecoveredLine::to_json() const {
  return {{"ms", ms}, {"type", "heartbeat_recovered"}, {"session", session}};
}

std::string entry_line(std::int64_t ms, std::int64_t replacement_ms, std::string_view session,
                       std::string_view kind, std::string_view message, const Json& data) {
  DiagnosticEntry entry{ms, std::string(session), std::string(kind),
                        std::string(first_chars(message, kMessageCutChars)), data};
  std::string line = compact_json(entry.to_json());
  // The limit counts bytes of the finished JSON, while the message cut counts characters; escapes,
  // multi-byte text or a large state can still push the line over it.
  if (line.size() <= kLineSizeLimit) return line;

  entry.ms = replacement_ms;
  entry.message = std::string(first_chars(message, kReplacementMessageCutChars));
  // The whole state is dropped for a marker, and the message is cut again from the original text.
  // This shorter line is not measured again.
  entry.state = Json{{"payload_truncated", true}};
  return compact_json(entry.to_json());
}

Json last_state_from_text(std::string_view snapshot) {
  auto parsed = parse_json(snapshot);
  return parsed ? std::move(*parsed) : Json(nullptr);
}

}  // namespace diagnostics

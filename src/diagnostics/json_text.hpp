#pragma once
// JSON in the log's form: compact, keys sorted at every depth (the object type is ordered), and
// never throwing. Parsing is bounded in depth so a damaged log cannot exhaust the stack or time.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace diagnostics {

using Json = nlohmann::json;

inline constexpr int kMaxJsonDepth = 128;

// Compact text; invalid UTF-8 in texts is replaced, never an exception.
std::string compact_json(const Json& value);

// The longest prefix of whole characters of valid UTF-8 `text` whose form inside a JSON string
// (as compact_json escapes it, quotes not counted) takes at most `limit` bytes. Control
// characters grow sixfold when escaped, so a cut made before escaping does not bound the line.
std::string limited_escaped(std::string_view text, std::size_t limit);

// The value of a whole JSON text, or nothing when it is not valid JSON or nests deeper than
// max_depth.
std::optional<Json> parse_json(std::string_view text, int max_depth = kMaxJsonDepth);

}  // namespace diagnostics

#pragma once
// JSON read and write over insertion-ordered objects with 64-bit integers. Parsing never throws:
// bad input gives an error, invalid UTF-8 becomes U+FFFD, and nesting deeper than the limit is
// refused before it can exhaust the stack. Free of SDL so the fuzz build can use it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

inline constexpr int JSON_DEFAULT_MAX_DEPTH = 256;

struct JsonParseResult {
  std::optional<Json> value;  // set on success
  std::string error;          // set on failure
  bool ok() const { return value.has_value(); }
};

// Whether arrays and objects nest at most `max_depth` deep (brackets inside strings ignored).
// One linear pass, so a caller can refuse hostile input before any parser sees it.
bool json_nesting_within(std::string_view text, int max_depth);

// Parses one JSON document. Arrays and objects nested deeper than `max_depth` are an error.
JsonParseResult json_parse(std::string_view text, int max_depth = JSON_DEFAULT_MAX_DEPTH);

enum class JsonLayout { Compact, Indented };

// Writes `value`; Indented uses `indent_width` spaces per level. With `sorted_keys` object members
// are written in key order instead of insertion order. Invalid UTF-8 in texts becomes U+FFFD;
// non-finite reals are written as null.
std::string json_write(const Json& value, JsonLayout layout = JsonLayout::Compact,
                       bool sorted_keys = false, int indent_width = 2);

// Replaces every invalid UTF-8 sequence by U+FFFD.
std::string utf8_sanitize(std::string_view text);

}  // namespace engine

/*
 * Wraps the JSON library so that failures come back as values: the text null when dumping throws,
 * nullopt when parsing fails. The byte counts in limited_escaped have to match the escapes that
 * compact_json produces.
 */
#include "diagnostics/json_text.hpp"

#include "engine/os/json.hpp"

namespace diagnostics {

std::string compact_json(const Json& value) {
  try {
    // Indent -1 gives one line; the false leaves non-ASCII characters unescaped, which
    // limited_escaped relies on when it counts them at their own length.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (...) {
    return "null";
  }
}

std::string limited_escaped(std::string_view text, std::size_t limit) {
  std::size_t used = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    std::size_t escaped = 1;
    if (byte >= 0x80) {
      // A valid sequence: the lead byte and its continuation bytes, unescaped.
      while (at + length < text.size() &&
             (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
        ++length;
      }
      escaped = length;
    } else if (byte == '"' || byte == '\\' || byte == '\b' || byte == '\f' || byte == '\n' ||
               byte == '\r' || byte == '\t') {
      escaped = 2;
    } else if (byte < 0x20) {
      escaped = 6;  // \u00XX
    }
    // A character that does not fit is left out whole. With limit 5, the text a, b, quote, line
    // feed costs 1 + 1 + 2 = 4; the line feed would make 6, so three bytes are kept.
    if (used + escaped > limit) break;
    used += escaped;
    at += length;
  }
  return std::string(text.substr(0, at));
}

std::optional<Json> parse_json(std::string_view text, int max_depth) {
  if (!engine::json_nesting_within(text, max_depth)) return std::nullopt;
  try {
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace diagnostics

/*
 * Reads and writes JSON text through nlohmann's ordered type, turning the library's exceptions
 * into plain results. On the way in, text passes a nesting scan, then UTF-8 repair, and only then
 * reaches the parser. On the way out, sorted output comes from a rebuilt copy of the value, so the
 * caller's own member order stays as it was.
 */
#include "engine/os/json.hpp"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Recurses once per nesting level. The ordered object keeps insertion order, so inserting members
// by ascending key is what sorts the output; array items keep their places.
Json sorted_copy(const Json& value) {
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& item : value) out.push_back(sorted_copy(item));
    return out;
  }
  if (!value.is_object()) return value;
  std::vector<std::pair<std::string, const Json*>> members;
  members.reserve(value.size());
  for (auto it = value.begin(); it != value.end(); ++it)
    members.emplace_back(it.key(), &it.value());
  std::sort(members.begin(), members.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  Json out = Json::object();
  for (const auto& [key, member] : members) out[key] = sorted_copy(*member);
  return out;
}

}  // namespace

// Counts open brackets without checking that they match, which is left to the parser: "[[1]]"
// reaches depth 2, so it passes a limit of 2 and fails a limit of 1.
bool json_nesting_within(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Skips the escaped character, so an escaped quote does not end the string and expose the
        // brackets after it.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::string utf8_sanitize(std::string_view text) {
  static constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t minimum = 0;
    // Leads outside these three ranges, such as a stray continuation byte, 0xC0 or 0xF5, leave
    // length at 0 and count as invalid.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, code = lead & 0x07, minimum = 0x10000;
    }
    std::size_t taken = 1;
    bool valid = length != 0;
    while (valid && taken < length) {
      if (i + taken >= size || (bytes[i + taken] & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      code = (code << 6) | (bytes[i + taken] & 0x3F);
      ++taken;
    }
    // Refuses code points written in more bytes than they need, those past the Unicode range, and
    // surrogate halves.
    if (valid && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
      valid = false;
    if (valid) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      // One replacement per maximal invalid prefix, then resynchronise on the next byte.
      out.append(REPLACEMENT);
      i += taken;
    }
  }
  return out;
}

JsonParseResult json_parse(std::string_view text, int max_depth) {
  JsonParseResult result;
  if (!json_nesting_within(text, max_depth)) {
    result.error = "JSON nested deeper than " + std::to_string(max_depth) + " levels";
    return result;
  }
  try {
    // The parser throws on invalid UTF-8, so the repair has to come first.
    result.value = Json::parse(utf8_sanitize(text));
  } catch (const std::exception& error) {
    result.value.reset();
    result.error = error.what();
  }
  return result;
}

std::string json_write(const Json& value, JsonLayout layout, bool sorted_keys, int indent_width) {
  // dump writes a single line for a negative indent but still breaks lines at 0, so a negative
  // width is raised to 0 to keep Indented on several lines.
  const int indent = layout == JsonLayout::Compact ? -1 : std::max(0, indent_width);
  try {
    if (sorted_keys)
      return sorted_copy(value).dump(indent, ' ', false, Json::error_handler_t::replace);
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception&) {
    return "null";  // only out of memory gets here
  }
}

}  // namespace engine

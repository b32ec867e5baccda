#include "diagnostics/json_text.hpp"

#include "engine/os/json.hpp"

namespace diagnostics {

std::string compact_json(const Json& value) {
  try {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (...) {
    return "null";
  }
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

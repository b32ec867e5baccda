// libFuzzer target: the JSON reader never throws or crashes, and what it accepts writes out as
// JSON that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/os/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::JsonParseResult parsed = engine::json_parse(text, 64);
  if (!parsed.ok()) return 0;
  const std::string written = engine::json_write(*parsed.value, engine::JsonLayout::Compact, true);
  if (!engine::json_parse(written, 64).ok()) std::abort();
  engine::json_write(*parsed.value, engine::JsonLayout::Indented);
  return 0;
}

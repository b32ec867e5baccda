// libFuzzer target: the unclean-exit marker that a previous run left, as any bytes. Its text in
// this run's "session_start" entry is valid, bounded once escaped, and never pushes the entry
// over the line limit (which would replace the whole start state by the truncation record).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "diagnostics/diagnostic_entry.hpp"
#include "diagnostics/session_marker.hpp"

namespace {

// Platform texts about as long as real ones.
class Facts final : public diagnostics::PlatformFacts {
 public:
  std::string engine_version() const override { return "Plinvor Engine 1.0.0-dev"; }
  std::string os_name() const override { return "Linux"; }
  std::string device_name() const override { return std::string(64, 'd'); }
  std::string cpu_name() const override { return std::string(96, 'c'); }
  std::string renderer_name() const override { return "gl_compatibility"; }
  std::string gpu_name() const override { return std::string(128, 'g'); }
  std::int64_t process_id() const override { return 4194304; }
  std::uint64_t memory_in_use_bytes() const override { return 0; }
  bool debugger_attached() const override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace diagnostics;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string previous = previous_session_text(bytes);
  if (compact_json(Json(previous)).size() > kMarkerTextLimit + 2) std::abort();

  const Json start = session_start_data(Facts(), true, previous);
  const std::string line = entry_line(1, 2, "2026-12-31T01:02:03-4194304", "session_start",
                                      "Lokale Diagnose aktiv", start);
  if (line.size() > kLineSizeLimit) std::abort();
  const std::optional<Json> parsed = parse_json(line);
  if (!parsed || !parsed->is_object()) std::abort();
  const Json& state = (*parsed)["state"];
  if (!state.contains("previous_unclean") || state["previous_session"] != previous) std::abort();
  return 0;
}

/*
 * Builds the marker's text, bounds the text of a marker found on disk, and assembles the start
 * entry's data from the platform facts.
 */
#include "diagnostics/session_marker.hpp"

#include "diagnostics/utf8_text.hpp"

namespace diagnostics {

std::string marker_text(const std::string& session) {
  return compact_json(Json{{"session", session}, {"version", kDiagnosticsVersion}});
}

std::string previous_session_text(std::string_view marker_bytes) {
  // Sanitizing comes first because limited_escaped expects valid UTF-8. A marker of 4096 quotes is
  // cut to 2048, since each takes two bytes once escaped.
  return limited_escaped(sanitized_utf8(marker_bytes), kMarkerTextLimit);
}

Json session_start_data(const PlatformFacts& platform, bool previous_unclean,
                        const std::string& previous_session) {
  // previous_session is stored as given, so the caller must have bounded it already.
  return {{"version", kDiagnosticsVersion},
          {"engine", platform.engine_version()},
          {"os", platform.os_name()},
          {"device", platform.device_name()},
          {"cpu", platform.cpu_name()},
          {"renderer", platform.renderer_name()},
          {"gpu", platform.gpu_name()},
          {"previous_unclean", previous_unclean},
          {"previous_session", previous_session}};
}

}  // namespace diagnostics

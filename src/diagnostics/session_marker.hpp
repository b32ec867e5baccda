#pragma once
// The unclean-exit marker: what a session writes into it, and how the marker a previous run
// left behind becomes part of this run's "session_start" entry. The marker file may hold any
// bytes (a crash, a tool, damage), so its text is bounded as it will stand in the log line.

#include <cstddef>
#include <string>
#include <string_view>

#include "diagnostics/json_text.hpp"
#include "diagnostics/platform_facts.hpp"

namespace diagnostics {

inline constexpr char kDiagnosticsVersion[] = "3.02";
// A marker is a small object; anything bigger is damage. Both the bytes read and the text as
// escaped in the entry are held to this.
inline constexpr std::size_t kMarkerTextLimit = 4096;

// The marker's content: {"session": ..., "version": "3.02"}, compact.
std::string marker_text(const std::string& session);

// The previous run's marker as "previous_session" carries it: valid UTF-8, at most
// kMarkerTextLimit bytes once escaped, so the start entry always stays under the line limit.
std::string previous_session_text(std::string_view marker_bytes);

// The data of the "session_start" entry.
Json session_start_data(const PlatformFacts& platform, bool previous_unclean,
                        const std::string& previous_session);

}  // namespace diagnostics

#pragma once
// The optional companion component "PlinvorUpdater" (a platform plugin, Android only; none on
// desktop), as far as the recorder uses it: it takes the one-line checkpoint and reports runtime
// diagnostics of its own. Both ask first whether the plugin and the operation exist.

#include <cstddef>
#include <string_view>

#include "engine/os/json.hpp"

namespace dev::playtest {

// Bound on what the companion's report may add to an envelope.
inline constexpr std::size_t COMPANION_REPORT_LIMIT = 2048;

void companion_checkpoint(std::string_view text);

// The companion's runtime diagnostics: an object of scalar values whose text takes at most
// COMPANION_REPORT_LIMIT bytes. Anything else (no plugin, no such operation, text that is not
// such an object, nested values, a larger report) gives an empty object, so a plugin can never
// make the recorder send structures or amounts nobody looked at.
engine::Json companion_runtime_diagnostics();

// The same rule on a report's text.
engine::Json companion_report_object(std::string_view text);

}  // namespace dev::playtest

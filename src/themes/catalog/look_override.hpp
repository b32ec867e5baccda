#pragma once
// The developer build's look override: the look selection keeps the clay look (id 11) off the
// screen, so tests and the tool that must show it ask the look switch to accept that id at once.
// The theme draw and the developer picker do not change. In a build without the developer tools
// (`DEVELOPER_TOOLS_ENABLED` off, the release preset) nothing can be forced and the switch keeps
// its mapping. Main thread only, like the look switch.

#include <optional>

namespace themes {

// From now on the look switch shows `look_id` (a catalog id, 0 to 15) when asked for it. Returns
// false and changes nothing for an id outside the catalog or in a build without the tools.
bool force_look(int look_id);
// Back to the selection's own mapping.
void clear_forced_look();
// The look the switch accepts beyond its mapping, if any.
std::optional<int> forced_look();

}  // namespace themes

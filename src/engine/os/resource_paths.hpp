#pragma once
// Where resource paths such as "themes/retro-handheld/art/lcd-font.fnt" are found. Resources live in
// an ordered list of folders: the art the build draws from code comes first, then the source
// tree's res/ folder with the hand-written shaders. Nothing is copied between them.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Replaces the folder list. An empty list keeps the built-in one.
void set_resource_roots(std::vector<std::string> roots);
std::vector<std::string> resource_roots();

// The file a resource path names. "res://" is dropped; an absolute path is used as it is.
// Otherwise the path under the first folder that holds it, or, when none does, the path under
// the first folder, so that an error message names a real place.
std::string resolve_resource_path(std::string_view path);

}  // namespace engine

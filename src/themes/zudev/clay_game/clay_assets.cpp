/*
 * Builds the ordered name list that the background preparation prefixes with CLAY_RUNTIME,
 * requests and hands over in this same order.
 */
#include "themes/zudev/clay_game/clay_assets.hpp"

#include <cstdio>

namespace themes {

std::vector<std::string> clay_runtime_names() {
  std::vector<std::string> names = {"clay-albedo-atlas",    "clay-normal-atlas",
                                    "clay-roughness-atlas", "clay-tray",
                                    "ground-sculpt-height", "ground-sculpt-normal",
                                    "ground-sculpt-pigment", "floor",
                                    "receiver"};
  for (int form = 0; form < 9; ++form) {
    // Form 3 gives "form-03": seven characters and the terminator, well within the buffer.
    char name[16];
    std::snprintf(name, sizeof name, "form-%02d", form);
    names.emplace_back(name);
  }
  return names;
}

}  // namespace themes

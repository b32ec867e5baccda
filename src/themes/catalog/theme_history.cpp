/*
 * Erases an id before inserting it, so pushing one already in a full list drops no other look.
 */
#include "themes/catalog/theme_history.hpp"

#include <algorithm>

namespace themes {

void push_recent_theme(std::vector<int>& recent, int look_id) {
  std::erase(recent, look_id);
  recent.insert(recent.begin(), look_id);
  if (recent.size() > static_cast<std::size_t>(RECENT_THEMES_MAX)) {
    recent.resize(static_cast<std::size_t>(RECENT_THEMES_MAX));
  }
}

}  // namespace themes

#include "themes/catalog/look_override.hpp"

#include <atomic>

#include "engine/os/os_info.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {

namespace {

constexpr int kNone = -1000;
// Atomic so that test processes that run game nodes beside worker threads stay race-free.
std::atomic<int> g_forced{kNone};

}  // namespace

bool force_look(int look_id) {
  if constexpr (!engine::DEVELOPER_TOOLS_ENABLED) {
    return false;
  } else {
    if (look_id < 0 || look_id >= LOOK_COUNT) return false;
    g_forced.store(look_id);
    return true;
  }
}

void clear_forced_look() {
  g_forced.store(kNone);
}

std::optional<int> forced_look() {
  if constexpr (!engine::DEVELOPER_TOOLS_ENABLED) {
    return std::nullopt;
  } else {
    const int look = g_forced.load();
    if (look == kNone) return std::nullopt;
    return look;
  }
}

}  // namespace themes

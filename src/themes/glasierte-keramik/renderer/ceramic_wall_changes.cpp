#include "themes/glasierte-keramik/renderer/ceramic_wall_changes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>
#include <variant>

namespace themes {

namespace {

// The shader's band while none was handed over.
const engine::Vector2 kNoBand{1.01f, 1.02f};

const engine::Vector2* band_of(const CeramicWallParameters& p) {
  const auto it = p.find("clutter_fade");
  if (it == p.end()) return &kNoBand;
  return std::get_if<engine::Vector2>(&it->second);
}

}  // namespace

std::optional<engine::Vector2> ceramic_wall_changed_rows(const CeramicWallParameters& before,
                                                         const CeramicWallParameters& after,
                                                         const engine::Transform2D& to_screen,
                                                         engine::Vector2i viewport) {
  // The band lies in rows of the screen, whatever the wall's place; a turned wall is not upright.
  if (to_screen.x.y != 0.0f || to_screen.y.x != 0.0f || viewport.y <= 0) return std::nullopt;
  std::set<std::string_view> keys;
  for (const auto* p : {&before, &after}) {
    for (const auto& [key, v] : *p) keys.insert(key);
  }
  bool band_moved = false;
  for (const std::string_view key : keys) {
    const auto a = before.find(key), b = after.find(key);
    if (a != before.end() && b != after.end() && a->second == b->second) continue;
    // The wall keeps its own plain colours where the band quiets it.
    if (key == "quiet_top" || key == "quiet_bottom") continue;
    if (key != "clutter_fade") return std::nullopt;
    band_moved = true;
  }
  if (!band_moved) return engine::Vector2(0.0f, 0.0f);
  const float height = float(viewport.y);
  float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
  for (const auto* p : {&before, &after}) {
    const engine::Vector2* band = band_of(*p);
    if (band == nullptr) return std::nullopt;
    // Where the shader's presence eases from full detail to none, a pixel to spare either way.
    const float end = std::max(band->y, band->x + 0.018f);
    top = std::min(top, std::floor(band->x * height) - 1.0f);
    bottom = std::max(bottom, std::ceil(end * height) + 1.0f);
  }
  return engine::Vector2(top, bottom);
}

}  // namespace themes

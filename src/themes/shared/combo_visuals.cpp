/*
 * Maps a combo count, without state, to a smooth strength and a step number.
 */
#include "themes/shared/combo_visuals.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace themes {

float ComboVisuals::energy(int combo) {
  const float s = std::clamp(float(combo) / 50.0f, 0.0f, 1.0f);
  // Starts at 35, before `s` saturates at 50, so growth carries on.
  const float late = std::clamp(float(combo - 35) / 65.0f, 0.0f, 1.0f);
  return 1.52f * (0.55f * s + 0.45f * std::pow(s, 0.55f)) + 0.33f * late;
}

int ComboVisuals::tier(int combo) {
  static constexpr std::array<int, 6> starts{4, 8, 15, 25, 35, 50};
  int tier = 0;
  // Combo 15 passes 4, 8 and 15: tier 3.
  for (int start : starts) {
    if (combo >= start) ++tier;
  }
  return tier;
}

}  // namespace themes

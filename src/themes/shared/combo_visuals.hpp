#pragma once
// The one combo curve behind every combo-driven visual (atmosphere, border breath, readout,
// score heart, stage and material shaders) and the combo tiers they step through. Pure.

namespace themes {

struct ComboVisuals {
  static constexpr float ENERGY_MAX = 1.85f;

  // 0 at combo 0, rising steeply at first, 1.52 + 0.076 at combo 50 and 1.85 from combo 100.
  // Consumers that need 0 to 1 divide by ENERGY_MAX.
  static float energy(int combo);
  // 0 below combo 4, then 1 to 6 from combos 4, 8, 15, 25, 35 and 50.
  static int tier(int combo);
};

}  // namespace themes

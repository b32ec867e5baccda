// The lux material keys and the glass and lux impact powers at the figures the looks are built
// around.

#include "themes/shared/glass_lux_rules.hpp"

#include <gtest/gtest.h>

namespace themes {
namespace {

TEST(LuxMaterialKey, SeparatesModesAndOnlyGlitchTubeVariants) {
  struct Case {
    const char* what;
    int kind;
    bool floor_mode, fragments;
    int variant;
    bool dimple;
    int key;
  };
  for (const Case& c : {
           Case{"kind-1 tile", 1, false, false, 0, true, 1},
           Case{"kind-1 tile, another variant", 1, false, false, 6, true, 1},
           Case{"kind-1 underlay", 1, true, false, 0, true, 11},
           Case{"kind-2 fragments", 2, false, true, 0, true, 22},
           Case{"kind-2 fragments, another variant", 2, false, true, 3, true, 22},
           Case{"tube variant 0", 3, false, false, 0, true, 103},
           Case{"tube variant 5", 3, false, false, 5, true, 603},
           Case{"tube variant 7", 3, false, false, 7, true, 803},
           Case{"kind-3 underlay ignores the variant", 3, true, false, 5, true, 13},
           Case{"kind-1 face without dimple", 1, false, false, 0, false, 1001},
       }) {
    EXPECT_EQ(lux_material_key(c.kind, c.floor_mode, c.fragments, c.variant, c.dimple), c.key)
        << c.what;
  }
  EXPECT_FLOAT_EQ(lux_tube_seed(0), 3.17f);
  EXPECT_FLOAT_EQ(lux_tube_seed(5), 5 * 17.713f + 3.17f);
}

TEST(ImpactPower, GrowsWithTheLinesUpToEachFamilysCap) {
  const float glass[] = {0.55f, 1.00f, 1.15f, 1.30f, 1.45f, 1.45f, 1.45f, 1.45f};
  const float lux[] = {0.65f, 1.02f, 1.24f, 1.46f, 1.68f, 1.90f, 2.00f, 2.00f};
  for (int lines = 0; lines < 8; ++lines) {
    EXPECT_NEAR(glass_impulse_power(lines), glass[lines], 1e-6) << lines << " lines";
    EXPECT_NEAR(lux_impulse_power(lines), lux[lines], 1e-6) << lines << " lines";
  }
  EXPECT_NEAR(lux_impulse_power(16), 2.0f, 1e-6);
}

}  // namespace
}  // namespace themes

// The lux material keys and the glass and lux impact powers at the figures the looks are built
// around.

#include "themes/shared/glass_lux_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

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

// Against the flicker worked out in double precision: never steady within the margin of the
// wobble, the brightness edge or the wrap, the right brightness elsewhere, and steady in most
// frames (else the steady program would not pay).
TEST(SteadyTubeLive, TellsTheBrightnessOnlyClearOfTheShadersEdges) {
  int steady = 0, frames = 0;
  for (const float seed : {lux_tube_seed(0), lux_tube_seed(3), lux_tube_seed(7)}) {
    for (int frame = 0; frame < 2000; ++frame) {
      const float clock = float(frame) / 60.0f * 1.7f;
      const double scaled = std::sin(double(std::floor(clock * 9.0f) + seed)) * 43758.5453;
      const double flicker = scaled - std::floor(scaled);
      const std::optional<float> live = steady_tube_live(clock, 1.0f, seed);
      ++frames;
      if (!live) continue;
      ++steady;
      EXPECT_TRUE(flicker > 0.01 && flicker < 0.92 && std::abs(flicker - 0.18) > 0.01)
          << "clock " << clock << " flicker " << flicker;
      EXPECT_FLOAT_EQ(*live, flicker >= 0.18 ? 1.0f : 0.88f) << "clock " << clock;
    }
  }
  EXPECT_GT(steady, frames * 7 / 10);
  // Without motion the flicker stands: the seed alone decides.
  EXPECT_EQ(steady_tube_live(5.0f, 0.0f, lux_tube_seed(2)), steady_tube_live(0.0f, 1.0f, lux_tube_seed(2)));
  EXPECT_FALSE(steady_tube_live(1.0e6f, 1.0f, lux_tube_seed(0)));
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

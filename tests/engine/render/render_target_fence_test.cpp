// The renderer waits for its own textures itself only where the driver would otherwise wait for
// every scene queued: on Mesa's software rasterisers, named by GL_RENDERER.
#include <gtest/gtest.h>

#include "engine/render/render_target_fence.hpp"

namespace engine {
namespace {

TEST(RenderTargetFence, WaitsOnlyOnTheSoftwareRasterisers) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"Adreno (TM) 640", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_software_rasteriser(c.renderer), c.software) << c.renderer;
}

}  // namespace
}  // namespace engine

// A big texture's first upload by a warm-up sample, cut into bands of rows over frames: one band
// a frame however often the samples draw it, play's draws see it whole only when it is, and a
// draw of play's before its last band uploads the rest at once.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/render/canvas_renderer.hpp"
#include "engine/render/shader_warm_canvas.hpp"
#include "engine/render/texture.hpp"
#include "material_canvas.hpp"
#include "shader_test_support.hpp"

namespace engine {
namespace {

constexpr int kWidth = 640, kHeight = 48;

// The knob is the process's: each test leaves it as it found it.
class BandedUpload : public ::testing::Test {
 protected:
  void TearDown() override { CanvasRenderer::set_warm_upload_band(0); }
};

// A root holding a warm-up canvas with `samples` samples of `texture`.
struct WarmRoot {
  Node2D root{"Root"};
  ShaderWarmCanvas* canvas = nullptr;
  WarmRoot(const std::shared_ptr<Texture>& texture, int samples) {
    canvas = root.add_child(std::make_unique<ShaderWarmCanvas>());
    // Outside a tree the samples are asked to draw here, as entering one would.
    for (int i = 0; i < samples; ++i)
      static_cast<CanvasItem*>(canvas->add_child(make_texture_sample(texture)))->queue_redraw();
  }
  void frame() {
    canvas->request_update();
    testing::render_with(root, 16, 16, Color(0, 0, 0, 1));
  }
};

// `texture` drawn by play: scaled and tinted, so that its texels are sampled, not copied.
Image drawn(const std::shared_ptr<Texture>& texture) {
  Node2D root("Root");
  auto* item = root.add_child(std::make_unique<Node2D>("Picture"));
  item->set_draw_delegate([texture](CanvasItem& canvas) {
    if (texture)
      canvas.draw_texture_rect(texture, Rect2(0, 0, float(kWidth) / 2, float(kHeight) / 2), false,
                               Color(1, 0.5f, 1, 1));
  });
  return testing::render_with(root, kWidth, kHeight, Color(0, 0, 0, 1));
}

std::shared_ptr<Texture> varied(bool mipmaps) {
  return Texture::from_image(plinvor_test::varied_colours(kWidth, kHeight), mipmaps);
}

// Frames of warm-up samples until the texture is whole, and the texels they uploaded.
struct Bands {
  int frames = 0;
  std::uint64_t texels = 0;
};
Bands warm_until_whole(const std::shared_ptr<Texture>& texture, int samples) {
  WarmRoot warm(texture, samples);
  const std::uint64_t before = gl_work_counts().texels_uploaded;
  Bands bands;
  while (texture->uploaded_version != texture->version() && bands.frames < 100) {
    warm.frame();
    ++bands.frames;
  }
  bands.texels = gl_work_counts().texels_uploaded - before;
  return bands;
}

TEST_F(BandedUpload, WarmUpSamplesUploadABigTextureOneBandAFrame) {
  if (testing::shader_test_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  struct Case {
    std::uint64_t budget;
    int samples;
    int frames;
  } const cases[] = {
      {0, 1, 1},                                // off: whole at once
      {std::uint64_t(kWidth) * kHeight, 1, 1},  // fits the budget
      {std::uint64_t(kWidth) * 10, 1, 5},       // 10 rows a band, the last one 8
      {std::uint64_t(kWidth) * 10, 3, 5},       // drawn three times a frame, still a band a frame
      {std::uint64_t(kWidth) * 10 + 5, 1, 5},   // whole rows only
      {10, 1, kHeight},                         // narrower than a row: a row a band
  };
  for (const Case& c : cases) {
    CanvasRenderer::set_warm_upload_band(c.budget);
    const auto texture = varied(false);
    const Bands bands = warm_until_whole(texture, c.samples);
    EXPECT_EQ(bands.frames, c.frames) << "budget " << c.budget << " samples " << c.samples;
    EXPECT_EQ(bands.texels, std::uint64_t(kWidth) * kHeight) << "budget " << c.budget;
  }
}

// Uploaded in bands, with or without mipmaps, play draws the same pixels as from one upload.
TEST_F(BandedUpload, PlayDrawsABandedTextureAsAWholeOne) {
  if (testing::shader_test_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  for (const bool mipmaps : {false, true}) {
    const Image whole = drawn(varied(mipmaps));
    ASSERT_NE(plinvor_test::largest_difference(whole, drawn(nullptr)), 0) << "drawn at all";
    CanvasRenderer::set_warm_upload_band(std::uint64_t(kWidth) * 7);
    const auto texture = varied(mipmaps);
    ASSERT_GT(warm_until_whole(texture, 1).frames, 1);
    CanvasRenderer::set_warm_upload_band(0);
    EXPECT_EQ(plinvor_test::largest_difference(drawn(texture), whole), 0) << "mipmaps " << mipmaps;
  }
}

// Play's draw of a texture whose bands are under way does not see it in part.
TEST_F(BandedUpload, PlaysDrawBeforeTheLastBandUploadsTheRest) {
  if (testing::shader_test_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  const Image whole = drawn(varied(false));
  CanvasRenderer::set_warm_upload_band(std::uint64_t(kWidth) * 10);
  const auto texture = varied(false);
  WarmRoot warm(texture, 1);
  warm.frame();
  warm.frame();
  ASSERT_NE(texture->uploaded_version, texture->version());
  EXPECT_EQ(plinvor_test::largest_difference(drawn(texture), whole), 0);
  EXPECT_EQ(texture->uploaded_version, texture->version());
  // Whole now: the samples upload nothing more.
  const std::uint64_t before = gl_work_counts().texels_uploaded;
  warm.frame();
  EXPECT_EQ(gl_work_counts().texels_uploaded, before);
}

}  // namespace
}  // namespace engine

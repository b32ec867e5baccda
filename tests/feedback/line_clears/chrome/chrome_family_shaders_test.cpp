// The chrome family's lettering shaders on Mesa's software rasteriser: each compiles and puts
// ink only where its word is, and the parameters the effects drive change what it draws (the
// landing light brightens the chrome word, the dissolve takes the signal word away square by
// square and its quiet program draws the calm word alike, the charge lights the neon tubes near
// its hot spot).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.hpp"
#include "log_counter.hpp"
#include "feedback/line_clears/chrome/chrome_clears.hpp"
#include "feedback/line_clears/glitch/signal_clears.hpp"
#include "feedback/line_clears/neon/neon_clears.hpp"
#include "material_canvas.hpp"

namespace line_clears {
namespace {

constexpr int kW = 800, kH = 200;


// Inked pixels (differing from the white ground) and their summed brightness, by half.
struct Ink {
  int left = 0, right = 0;
  double left_light = 0, right_light = 0;
};
Ink inked(const engine::Image& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p =
          &image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
      if (std::abs(p[0] - 255) + std::abs(p[1] - 255) + std::abs(p[2] - 255) <= 24) continue;
      const double light = (p[0] + p[1] + p[2]) / 765.0;
      if (x < image.width / 2) {
        ++ink.left;
        ink.left_light += light;
      } else {
        ++ink.right;
        ink.right_light += light;
      }
    }
  return ink;
}

// "Combo" (the main atlas, laid out like the chrome one) at rest on the left half, in `shader`.
struct Word {
  engine::Node2D root;
  Caption* caption = root.make_child<Caption>();

  Word(PaintKind kind, std::shared_ptr<engine::Shader> shader) {
    caption->set_caption("Combo", 1.0f, 472.0f);
    caption->set_paint(kind, std::move(shader));
    caption->set_position({kW / 4.0f, kH / 2.0f});
    caption->pose(1.0f, 0.0f, kH / 2.0f, false, true);
    caption->set_colors(Color::hex_rgb(0xEDF2F7), Color::hex_rgb(0x8090A0), Color::hex_rgb(0x6F747A),
                        Color::hex_rgb(0x787D83), Color::hex_rgb(0x2E3032));
  }
  Ink draw() { return inked(plinvor_test::render_offscreen(root, kW, kH, Color(1, 1, 1, 1))); }
};

TEST(ChromeFamilyShaders, EachCompilesAndInksOnlyWhereTheWordIs) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  const struct {
    PaintKind kind;
    std::shared_ptr<engine::Shader> shader;
  } cases[] = {{PaintKind::Chrome, chrome_lettering_shader()},
               {PaintKind::Signal, signal_lettering_shader()},
               {PaintKind::Neon, neon_lettering_shader()}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.shader->is_valid()) << int(c.kind);
    plinvor::test::LogCounter errors;
    Word word(c.kind, c.shader);
    const Ink ink = word.draw();
    EXPECT_EQ(errors.failures(), 0) << int(c.kind);
    EXPECT_GT(ink.left, 2000) << int(c.kind);
    EXPECT_EQ(ink.right, 0) << int(c.kind);
  }
}

TEST(ChromeFamilyShaders, TheLandingLightBrightensTheChromeWord) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  Word word(PaintKind::Chrome, chrome_lettering_shader());
  const Ink calm = word.draw();
  word.caption->paint().set_shader_parameter("bounce_light", 1.0f);
  const Ink lit = word.draw();
  EXPECT_GT(lit.left_light / lit.left, calm.left_light / calm.left + 0.08);
}

TEST(ChromeFamilyShaders, EveryDisturbanceDrawsTheWordAndTheDissolveTakesItAway) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  Word word(PaintKind::Signal, signal_lettering_shader());
  engine::ShaderMaterial& paint = word.caption->paint();
  const Ink calm = word.draw();
  paint.set_shader_parameter("force", 1.0f);
  paint.set_shader_parameter("cue_phase", 0.4f);
  for (int kind = 0; kind <= 7; ++kind) {
    paint.set_shader_parameter("cue_kind", kind);
    const Ink ink = word.draw();
    EXPECT_GT(ink.left, calm.left / 2) << kind;
    EXPECT_EQ(ink.right, 0) << kind;
  }
  paint.set_shader_parameter("force", 0.0f);
  paint.set_shader_parameter("word_origin", word.caption->get_global_transform().origin);
  paint.set_shader_parameter("word_span", word.caption->width() * word.caption->get_scale().x);
  paint.set_shader_parameter("dissolve_order", 1);
  paint.set_shader_parameter("dissolve", 0.5f);
  const Ink half = word.draw();
  paint.set_shader_parameter("dissolve", 1.0f);
  const Ink gone = word.draw();
  EXPECT_LT(half.left, calm.left * 0.85);
  EXPECT_GT(half.left, calm.left / 10);
  EXPECT_EQ(gone.left, 0);
  EXPECT_EQ(errors.failures(), 0);
}

// The quiet program draws the undisturbed word as the full one, and the cue program (no
// dissolve) every disturbance as the full one without a dissolve.
TEST(ChromeFamilyShaders, TheQuietAndCueSignalProgramsDrawAsTheFullOneWhatTheyKeep) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  Word word(PaintKind::Signal, signal_lettering_shader());
  engine::ShaderMaterial& paint = word.caption->paint();
  const auto draw = [&](int live) {
    paint.set_shader_parameter("signal_live", live);
    return plinvor_test::render_offscreen(word.root, kW, kH, Color(1, 1, 1, 1)).pixels;
  };
  paint.set_shader_parameter("cue_kind", 7);
  paint.set_shader_parameter("cue_phase", 0.4f);
  paint.set_shader_parameter("dissolve_order", 8);
  const auto quiet = draw(0);
  EXPECT_EQ(draw(2), quiet);
  paint.set_shader_parameter("force", 1.0f);
  for (const float phase : {0.13f, 0.4f, 0.77f}) {
    paint.set_shader_parameter("cue_phase", phase);
    for (int kind = 0; kind <= 7; ++kind) {
      paint.set_shader_parameter("cue_kind", kind);
      const auto full = draw(2);
      EXPECT_EQ(draw(1), full) << "kind " << kind << " at " << phase;
      // Not a word drawn alike by chance: the disturbance shows.
      EXPECT_NE(full, quiet) << "kind " << kind << " at " << phase;
    }
  }
}

TEST(ChromeFamilyShaders, TheChargeLightsTheNeonTubesNearItsHotSpot) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  // Two words, one in each half: the hot spot on the left one.
  engine::Node2D root;
  Caption* captions[2];
  for (int i = 0; i < 2; ++i) {
    captions[i] = root.make_child<Caption>();
    captions[i]->set_caption("Combo", 1.0f, 472.0f);
    captions[i]->set_paint(PaintKind::Neon, neon_lettering_shader());
    captions[i]->set_position({kW / 4.0f + float(i) * kW / 2.0f, kH / 2.0f});
    captions[i]->pose(1.0f, 0.0f, kH / 2.0f, false, true);
    captions[i]->paint().set_shader_parameter("hot_spot", kW / 4.0f);
    captions[i]->paint().set_shader_parameter("charge", 1.0f);
  }
  const Ink ink = inked(plinvor_test::render_offscreen(root, kW, kH, Color(0, 0, 0, 1)));
  // On black every pixel counts as ink; compare the brightness of the two halves instead.
  EXPECT_GT(ink.left_light, ink.right_light * 1.08);
}

}  // namespace
}  // namespace line_clears

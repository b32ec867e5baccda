// The felt lettering shader on Mesa's software rasteriser: it compiles, inks only where its word
// is, and the cloth it is cut from shows in the face (a different fabric, a different word).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "feedback/line_clears/felt/felt_clears.hpp"
#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/pluesch/stage/plush_tiles.hpp"

namespace line_clears {
namespace {

// The canvas is wide enough to keep the word in the left half and leave the right half as a blank
// control area.
constexpr int kW = 800, kH = 200;

// `left` and `right` count inked pixels by image half; `light` sums their brightness, each pixel
// adding 0 (black) to 1 (white).
struct Ink {
  int left = 0, right = 0;
  double light = 0;
};
Ink inked(const engine::Image& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p =
          &image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
      // White is the cleared background, so near-white pixels don't count: (247, 247, 247) is 24
      // away in total and is skipped, (246, 247, 247) is 25 away and is ink.
      if (std::abs(p[0] - 255) + std::abs(p[1] - 255) + std::abs(p[2] - 255) <= 24) continue;
      (x < image.width / 2 ? ink.left : ink.right) += 1;
      ink.light += (p[0] + p[1] + p[2]) / 765.0;
    }
  return ink;
}

Ink draw_word(std::string_view fabric) {
  engine::Node2D root;
  Caption* caption = root.make_child<Caption>();
  caption->set_caption("Combo", 1.0f, 472.0f);
  caption->set_paint(PaintKind::Felt, felt_lettering_shader());
  caption->paint().set_shader_parameter(
      "cloth", engine::ShaderTexture{themes::plush::PlushArt::texture(fabric)});
  // The origin sits at x = 200 while the right half begins at x = 400, so ink there means the
  // shader painted beyond its word.
  caption->set_position({kW / 4.0f, kH / 2.0f});
  caption->pose(1.0f, 0.0f, kH / 2.0f, false, true);
  caption->set_colors(Color::hex_rgb(0xFFD7EB), Color::hex_rgb(0xE7589A), Color::hex_rgb(0xA72F6D),
                      Color::hex_rgb(0x9B2D65), Color::hex_rgb(0x601B47));
  return inked(plinvor_test::render_offscreen(root, kW, kH, Color(1, 1, 1, 1)));
}

TEST(FeltShader, CompilesInksOnlyTheWordAndShowsItsCloth) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  ASSERT_TRUE(felt_lettering_shader()->is_valid());
  // Constructed before the first draw, so that failures logged while rendering are counted.
  plinvor::test::LogCounter errors;
  const Ink pink = draw_word("tile-pink");
  EXPECT_EQ(errors.failures(), 0);
  EXPECT_GT(pink.left, 2000);
  EXPECT_EQ(pink.right, 0);
  // Everything but the fabric is the same in both draws, so a different light sum can only come
  // from the cloth texture.
  const Ink mint = draw_word("tile-mint");
  EXPECT_NE(pink.light, mint.light) << "the weave shades the felt";
}

}  // namespace
}  // namespace line_clears

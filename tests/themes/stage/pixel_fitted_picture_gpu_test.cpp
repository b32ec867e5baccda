// A picture fitted to the screen's pixels on the CPU, drawn texel for pixel on Mesa's software
// rasteriser, shows what its art drawn smaller over the same place shows: minified by about two
// texels a pixel from a place between pixels, and where the picture covers only part of its
// edge pixels; with its colour premultiplied too.

#include "themes/pluesch/stage/pixel_fitted_picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"
#include "material_canvas.hpp"

namespace themes::plush {
namespace {

// Varied colours and a see-through corner, so a texel read out of place shows.
engine::Image art(int width, int height) {
  engine::Image image = plinvor_test::varied_colours(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width && x + y < 40; ++x)
      image.pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + 3] =
          std::uint8_t((x + y) * 6);
  return image;
}

engine::Image draw(const std::shared_ptr<engine::Texture>& texture, engine::Rect2 rect,
                   engine::TextureFilter filter) {
  engine::SceneTree tree;
  tree.set_headless(true);
  auto* picture = tree.get_root()->add_child(std::make_unique<engine::TextureRect>());
  picture->set_texture(texture);
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::Scale);
  picture->set_texture_filter(filter);
  picture->set_position(rect.position);
  picture->set_size(rect.size);
  return plinvor_test::render_offscreen(*tree.get_root(), 200, 140, engine::Color(0.1f, 0.3f, 0.2f, 1));
}

TEST(PixelFittedPicture, DrawnTexelForPixelShowsWhatItsArtShowsDrawnSmaller) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const engine::Image image = art(346, 205);
  const engine::Rect2 on_screen{{7.38f, 11.71f}, {180.13f, 106.77f}};
  const engine::Image fitted = fit_to_pixels(image, on_screen);
  const engine::Rect2 pixels = whole_pixels_round(on_screen);
  ASSERT_EQ(fitted.width, int(pixels.size.x));
  ASSERT_EQ(fitted.height, int(pixels.size.y));
  const engine::Image a =
      draw(engine::Texture::from_image(image), on_screen, engine::TextureFilter::Linear);
  const engine::Image b =
      draw(engine::Texture::from_image(fitted), pixels, engine::TextureFilter::Nearest);
  ASSERT_EQ(a.pixels.size(), b.pixels.size());
  EXPECT_LE(plinvor_test::largest_difference(a, b), 2);
  // Premultiplied, the copy goes to the screen as a picture is copied, and shows the same.
  auto premultiplied = engine::Texture::from_image(fit_to_pixels_premultiplied(image, on_screen));
  premultiplied->set_premultiplied(true);
  const engine::Image c = draw(premultiplied, pixels, engine::TextureFilter::Nearest);
  ASSERT_EQ(a.pixels.size(), c.pixels.size());
  EXPECT_LE(plinvor_test::largest_difference(a, c), 2);
}

}  // namespace
}  // namespace themes::plush

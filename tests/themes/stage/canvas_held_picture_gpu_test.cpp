// The plush hills' copy held on a canvas of the screen's size, on Mesa's software rasteriser:
// shown through it on the same whole pixels, the copy goes to the screen as a texel copy with
// the very colours it shows blended over the frame's black, its see-through texels included;
// held again unchanged the canvas is not drawn again, and a new place or picture draws it anew.

#include "themes/pluesch/stage/canvas_held_picture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/canvas_item.hpp"
#include "material_canvas.hpp"

namespace themes::plush {
namespace {

constexpr int kW = 96, kH = 80;

// Varied colours, premultiplied, with a see-through corner as the hills' stitches are.
std::shared_ptr<engine::Texture> picture(int width, int height) {
  engine::Image image = plinvor_test::varied_colours(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width && x + y < 30; ++x) {
      std::uint8_t* p = &image.pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
      p[3] = std::uint8_t((x + y) * 8);
      for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((unsigned(p[c]) * p[3] + 127) / 255);
    }
  auto texture = engine::Texture::from_image(std::move(image));
  texture->set_premultiplied(true);
  return texture;
}

engine::TextureRect* add_picture(engine::Node& parent, std::shared_ptr<engine::Texture> texture,
                                 engine::Rect2 rect) {
  auto* shown = parent.add_child(std::make_unique<engine::TextureRect>());
  shown->set_texture(std::move(texture));
  shown->set_expand_mode(engine::ExpandMode::IgnoreSize);
  shown->set_stretch_mode(engine::StretchMode::Scale);
  shown->set_texture_filter(engine::TextureFilter::Nearest);
  shown->set_position(rect.position);
  shown->set_size(rect.size);
  return shown;
}

// The colours alike: a target keeps the alpha the copy brings, the screen shows none.
int largest_colour_difference(const engine::Image& a, const engine::Image& b) {
  if (a.pixels.size() != b.pixels.size()) return 256;
  int worst = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    if (i % 4 != 3) worst = std::max(worst, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
  return worst;
}

TEST(CanvasHeldPicture, ShowsThePictureAsItLiesOnBlackThroughATexelCopy) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  const engine::Color black(0, 0, 0, 1);
  const std::shared_ptr<engine::Texture> art = picture(70, 52);
  const engine::Vector2 at{9.0f, 13.0f};
  engine::Node2D direct;
  add_picture(direct, art, {at, {70.0f, 52.0f}});
  const engine::Image expected = plinvor_test::render_offscreen(direct, kW, kH, black);

  engine::Node2D root;
  CanvasHeldPicture held(root);
  const std::shared_ptr<engine::Texture> canvas = held.hold(art, at, {kW, kH});
  ASSERT_TRUE(canvas);
  ASSERT_EQ(canvas->width(), kW);
  engine::TextureRect* shown = add_picture(root, canvas, {{0.0f, 0.0f}, {float(kW), float(kH)}});
  shown->set_material(CanvasHeldPicture::material());
  const engine::Image first = plinvor_test::render_offscreen(root, kW, kH, black);
  EXPECT_EQ(renderer->stats().texel_copies, 1);
  EXPECT_EQ(largest_colour_difference(first, expected), 0);

  // Held again as it is: nothing to draw on the canvas.
  const auto* drawn = dynamic_cast<const engine::OffscreenCanvas*>(
      root.find_child("HeldPictureCanvas", true));
  ASSERT_NE(drawn, nullptr);
  EXPECT_FALSE(drawn->needs_update());
  EXPECT_EQ(held.hold(art, at, {kW, kH}), canvas);
  EXPECT_FALSE(drawn->needs_update());
  // Another place, or another picture: drawn anew there.
  const engine::Vector2 moved{4.0f, 2.0f};
  shown->set_texture(held.hold(art, moved, {kW, kH}));
  EXPECT_TRUE(drawn->needs_update());
  engine::Node2D there;
  add_picture(there, art, {moved, {70.0f, 52.0f}});
  EXPECT_EQ(largest_colour_difference(plinvor_test::render_offscreen(root, kW, kH, black),
                                      plinvor_test::render_offscreen(there, kW, kH, black)),
            0);
  const std::shared_ptr<engine::Texture> other = picture(40, 30);
  held.hold(other, moved, {kW, kH});
  EXPECT_TRUE(drawn->needs_update());
  EXPECT_EQ(held.held(), other);
  held.release();
  EXPECT_EQ(held.held(), nullptr);
}

}  // namespace
}  // namespace themes::plush

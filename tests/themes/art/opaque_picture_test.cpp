// Opaque pictures: only a picture without one transparent texel counts as opaque; it wears the
// opaque material exactly while it is drawn at full opacity; and on the GPU it draws the very
// pixels it draws blended, scaled and tinted over a backdrop.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/render/simple_controls.hpp"
#include "material_canvas.hpp"
#include "themes/art/opaque_picture.hpp"

namespace themes {
namespace {

// A picture of varied colours, all at full alpha but for texel `translucent` (none if -1).
std::shared_ptr<engine::Texture> picture(int width, int height, int translucent = -1,
                                         std::uint8_t alpha = 254) {
  engine::Image image = engine::Image::filled(width, height, 0xFFFFFFFFu);
  for (int i = 0; i < width * height; ++i) {
    image.pixels[std::size_t(i) * 4 + 0] = std::uint8_t(i * 37);
    image.pixels[std::size_t(i) * 4 + 1] = std::uint8_t(i * 91 + 13);
    image.pixels[std::size_t(i) * 4 + 2] = std::uint8_t(i * 11 + 200);
    if (i == translucent) image.pixels[std::size_t(i) * 4 + 3] = alpha;
  }
  return engine::Texture::from_image(std::move(image));
}

TEST(OpaquePicture, OnlyPicturesWithoutATransparentTexelAreOpaque) {
  struct Case {
    const char* what;
    std::shared_ptr<engine::Texture> texture;
    bool opaque;
  };
  const Case cases[] = {
      {"every texel at full alpha", picture(9, 5), true},
      {"one texel at 254", picture(9, 5, 44), false},
      {"one texel clear", picture(9, 5, 0, 0), false},
      {"an empty picture", engine::Texture::from_image(engine::Image{}), false},
      {"the missing-file placeholder", engine::make_placeholder_texture(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(fully_opaque(*c.texture), c.opaque) << c.what;
}

TEST(OpaquePicture, WearsTheOpaqueMaterialOnlyAtFullOpacity) {
  engine::Control root;
  auto* holder = root.add_child(std::make_unique<engine::Control>());
  auto* rect = holder->add_child(std::make_unique<engine::TextureRect>());
  const auto opaque = opaque_picture_material();
  EXPECT_EQ(opaque->get_blend_mode(), engine::BlendMode::Opaque);

  sync_opaque_picture(*rect, true);
  EXPECT_EQ(rect->get_material(), opaque);
  // Faded by itself or by anything above it, it must blend again.
  holder->set_modulate({1, 1, 1, 0.5f});
  sync_opaque_picture(*rect, true);
  EXPECT_EQ(rect->get_material(), nullptr);
  holder->set_modulate({1, 1, 1, 1});
  rect->set_self_modulate({0.8f, 0.6f, 1.0f, 0.99f});
  sync_opaque_picture(*rect, true);
  EXPECT_EQ(rect->get_material(), nullptr);
  // A tint without fading keeps it.
  rect->set_self_modulate({0.8f, 0.6f, 1.0f, 1.0f});
  sync_opaque_picture(*rect, true);
  EXPECT_EQ(rect->get_material(), opaque);
  // A picture with transparent texels never wears it.
  sync_opaque_picture(*rect, false);
  EXPECT_EQ(rect->get_material(), nullptr);
}

TEST(OpaquePicture, DrawsThePixelsItDrawsBlended) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const std::shared_ptr<engine::Texture> texture = picture(37, 23);
  for (const engine::TextureFilter filter : {engine::TextureFilter::Nearest, engine::TextureFilter::Linear}) {
    auto draw = [&](bool opaque) {
      engine::Control root;
      // Something below that blending would read.
      auto* below = root.add_child(std::make_unique<engine::ColorRect>());
      below->set_color({0.2f, 0.9f, 0.4f, 1.0f});
      below->set_size({64, 48});
      auto* rect = root.add_child(std::make_unique<engine::TextureRect>());
      rect->set_texture(texture);
      rect->set_expand_mode(engine::ExpandMode::IgnoreSize);
      rect->set_stretch_mode(engine::StretchMode::Scale);
      rect->set_texture_filter(filter);
      rect->set_position({3.25f, 2.5f});
      rect->set_size({55.5f, 41.0f});
      rect->set_self_modulate({0.9f, 0.7f, 1.0f, 1.0f});
      if (opaque) sync_opaque_picture(*rect, true);
      return plinvor_test::render_offscreen(root, 64, 48, engine::Color(0, 0, 0, 1));
    };
    const engine::Image blended = draw(false);
    const engine::Image overwritten = draw(true);
    ASSERT_EQ(blended.pixels.size(), overwritten.pixels.size());
    EXPECT_EQ(blended.pixels, overwritten.pixels) << "filter " << int(filter);
  }
}

}  // namespace
}  // namespace themes

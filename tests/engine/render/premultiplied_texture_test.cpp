// A texture whose colour is premultiplied goes to the screen as a cached item's picture does
// (the picture program and its blend) only where that shows what its straight colour would:
// drawn untinted, without a material.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/image.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "golden_support.hpp"
#include "material_canvas.hpp"

namespace engine {
namespace {

constexpr int kW = 64, kH = 48;

// Varied colours, a third of them see-through by degrees.
Image straight_colours() {
  Image image = plinvor_test::varied_colours(40, 30);
  for (std::size_t i = 0; i < image.pixels.size() / 4; i += 3)
    image.pixels[i * 4 + 3] = std::uint8_t(i * 37 % 256);
  return image;
}

std::shared_ptr<Texture> premultiplied_copy(const Image& straight) {
  Image image = straight;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4)
    for (std::size_t c = 0; c < 3; ++c)
      image.pixels[i + c] =
          std::uint8_t((unsigned(image.pixels[i + c]) * image.pixels[i + 3] + 127) / 255);
  auto texture = Texture::from_image(image);
  texture->set_premultiplied(true);
  return texture;
}

DrawCommand picture(const std::shared_ptr<Texture>& texture, Color modulate = {1, 1, 1, 1}) {
  TextureRectCommand body;
  body.texture = texture;
  body.rect = {{11, 7}, {40, 30}};
  body.modulate = modulate;
  return {Transform2D(), body};
}

TEST(PremultipliedTexture, GoesToTheScreenAsAPictureOnlyUntinted) {
  const Image straight = straight_colours();
  const auto copy = premultiplied_copy(straight);
  auto material = std::make_shared<ShaderMaterial>(Shader::from_source("void fragment() {}"));
  struct Case {
    std::string what;
    Color modulate;
    Color item_modulate;
    Material* material;
    bool as_picture;
  };
  const Case cases[] = {
      {"untinted", {1, 1, 1, 1}, {1, 1, 1, 1}, nullptr, true},
      {"tinted by its command", {1, 0.5f, 1, 1}, {1, 1, 1, 1}, nullptr, false},
      {"faded by its item", {1, 1, 1, 1}, {1, 1, 1, 0.5f}, nullptr, false},
      {"under a material", {1, 1, 1, 1}, {1, 1, 1, 1}, material.get(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemDrawState state;
    state.modulate = c.item_modulate;
    state.material = c.material;
    state.filter = TextureFilter::Nearest;
    CanvasBatcher batcher;
    batcher.add_command(picture(copy, c.modulate), state);
    ASSERT_EQ(batcher.batches().size(), 1u);
    EXPECT_EQ(batcher.batches()[0].premultiplied, c.as_picture);
  }
  // Drawn as a picture, it shows the straight texture's pixels within a level of rounding.
  Window* window = testing::shared_gl_window();
  auto renderer = window ? CanvasRenderer::create(window->shader_version_line()) : nullptr;
  auto target = renderer ? RenderTarget::create(kW, kH) : nullptr;
  if (!target) GTEST_SKIP() << "no GL context";
  const auto pixels = [&](const std::shared_ptr<Texture>& texture) {
    ItemDrawState state;
    state.filter = TextureFilter::Nearest;
    CanvasBatcher batcher;
    batcher.add_command(picture(texture), state);
    target->bind();
    renderer->set_clear_color({0.2f, 0.5f, 0.3f, 1});
    renderer->clear(kW, kH);
    renderer->draw(batcher, kW, kH);
    return target->read_pixels();
  };
  EXPECT_LE(plinvor_test::largest_difference(pixels(Texture::from_image(straight)), pixels(copy)), 1);
}

}  // namespace
}  // namespace engine

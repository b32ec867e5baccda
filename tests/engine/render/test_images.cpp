/*
 * Checks the way from encoded bytes to pixels to a texture. Good PNG and WebP data must decode to
 * the same RGBA bytes, and damaged data must be refused. At the texture level a failed load gives
 * a placeholder and a logged error instead of a null pointer, so those tests create a LogCounter
 * before the calls whose errors they count.
 */
#include <gtest/gtest.h>

#include <webp/encode.h>

#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "log_counter.hpp"

namespace engine {
namespace {

TEST(Images, PngAndWebpDecodeToRgba) {
  Image image = Image::filled(3, 2, 0x11223344u);
  // Changes the red byte of the second pixel, so the image is not one flat colour and shifted
  // pixels would be noticed.
  image.pixels[4] = 200;
  const auto png = encode_png(image);
  const auto decoded = decode_image(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, image.pixels);

  std::uint8_t* webp = nullptr;
  // The stride is 12 bytes: 3 pixels of 4 bytes.
  const std::size_t size = WebPEncodeLosslessRGBA(image.pixels.data(), 3, 2, 12, &webp);
  ASSERT_GT(size, 0u);
  // Reads straight from the encoder's buffer, so it has to come before WebPFree.
  const auto from_webp = decode_image({webp, size});
  WebPFree(webp);
  ASSERT_TRUE(from_webp);
  EXPECT_EQ(from_webp->width, 3);
  EXPECT_EQ(from_webp->pixels[4], 200);
}

TEST(Images, MalformedBytesAreRejected) {
  const std::vector<std::uint8_t> cases[] = {
      {},
      {0x89, 'P', 'N', 'G'},
      {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13},
      {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 1, 2, 3},
      {'G', 'I', 'F', '8'}};
  for (const auto& bytes : cases) EXPECT_FALSE(decode_image(bytes));
}

TEST(Textures, PngAndWebpLoadFromResourcePaths) {
  plinvor::test::LogCounter counter;
  auto png = load_texture("engine/render/test-pattern.png");
  auto webp = load_texture("res://engine/render/test-pattern.webp");
  EXPECT_EQ(counter.errors(), 0);
  ASSERT_FALSE(png->is_placeholder());
  ASSERT_FALSE(webp->is_placeholder());
  EXPECT_EQ(png, load_texture("engine/render/test-pattern.png"));  // cached
  EXPECT_EQ(png->image().pixels, webp->image().pixels);
  EXPECT_EQ(png->width(), 4);
}

TEST(Textures, MissingOrBrokenFilesGiveOnePlaceholderAndOneError) {
  plinvor::test::LogCounter counter;
  auto missing = load_texture("engine/does-not-exist.png");
  EXPECT_TRUE(missing->is_placeholder());
  missing.reset();  // even once nobody holds the placeholder any more
  auto again = load_texture("res://engine/does-not-exist.png");
  EXPECT_TRUE(again->is_placeholder());
  EXPECT_EQ(counter.errors(), 1);
  auto broken = texture_from_base64_png("bm90IGEgcG5n");
  EXPECT_TRUE(broken->is_placeholder());
  EXPECT_EQ(counter.errors(), 2);
}

TEST(Textures, UpdatesInPlaceKeepSizeAndBumpTheVersion) {
  Image mask;
  mask.width = 4;
  mask.height = 2;
  mask.format = ImageFormat::L8;
  mask.pixels.assign(8, 0);
  auto texture = Texture::from_image(mask);
  const auto version = texture->version();
  std::vector<std::uint8_t> next(8, 255);
  EXPECT_TRUE(texture->update(next));
  EXPECT_GT(texture->version(), version);
  plinvor::test::LogCounter counter;
  // The 4 by 2 mask has one byte per pixel and needs 8. With 7 the update is refused and the
  // earlier 255s stay.
  EXPECT_FALSE(texture->update(std::vector<std::uint8_t>(7, 0)));
  EXPECT_EQ(counter.errors(), 1);
  EXPECT_EQ(texture->image().pixels[0], 255);
}

}  // namespace
}  // namespace engine

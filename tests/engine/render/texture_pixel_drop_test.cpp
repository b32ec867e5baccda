#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "log_counter.hpp"

namespace engine {
namespace {

// A picture written to a file of its own for one test, so that the test may change or delete it.
class DroppedPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("plinvor-drop-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
    picture_ = Image::filled(3, 2, 0x204060FFu);
    picture_.pixels[4 * 4 + 1] = 0x99;  // one texel unlike the rest
    write(picture_);
  }
  void TearDown() override { std::filesystem::remove(path_); }
  void write(const Image& image) {
    const auto png = encode_png(image);
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }
  std::filesystem::path path_;
  Image picture_;
};

// Dropped after its upload, a loaded picture reads the same pixels from its file when asked,
// keeps them from then on, and still knows its size, format and opacity.
TEST_F(DroppedPixels, ALoadedPictureReadsItsFileAgainAndThenKeepsItsPixels) {
  const auto texture = load_texture(path_.string());
  texture->drop_pixels();
  EXPECT_FALSE(texture->holds_pixels());
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->format(), ImageFormat::Rgba8);
  EXPECT_TRUE(texture->is_opaque());
  EXPECT_EQ(texture->image().pixels, picture_.pixels);
  texture->drop_pixels();
  EXPECT_TRUE(texture->holds_pixels());
}

// Pixels that exist nowhere else stay: a picture made in code, or a loaded one changed in place.
TEST_F(DroppedPixels, PixelsThatMatchNoFileStay) {
  const auto made = Texture::from_image(picture_);
  made->drop_pixels();
  EXPECT_TRUE(made->holds_pixels());
  const auto edited = load_texture(path_.string());
  edited->drop_pixels();
  edited->edit_image().pixels[0] = 0x11;
  edited->drop_pixels();
  EXPECT_TRUE(edited->holds_pixels());
  EXPECT_EQ(edited->image().pixels[0], 0x11);
  EXPECT_EQ(edited->image().pixels[4 * 4 + 1], 0x99);
}

// A file deleted or replaced by another size during play: one error, grey of the same size.
TEST_F(DroppedPixels, AFileGoneDuringPlayGivesGreyOfTheSameSize) {
  plinvor::test::LogCounter counter;
  const auto texture = load_texture(path_.string());
  texture->drop_pixels();
  write(Image::filled(5, 5, 0xFFFFFFFFu));
  const Image& image = texture->image();
  EXPECT_EQ(image.pixels.size(), picture_.pixels.size());
  EXPECT_EQ(image.pixels[0], 0x80);
  EXPECT_EQ(counter.errors(), 1);
}

}  // namespace
}  // namespace engine

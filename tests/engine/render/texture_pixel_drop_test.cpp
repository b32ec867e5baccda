#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/os/base64.hpp"
#include "engine/render/glyph_atlas.hpp"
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

// Loaded on use, a picture reads only its size from the file until its pixels are asked for:
// then the same pixels as a plain load, which it lets go again after its upload. A file that is
// no picture is the placeholder at once, reported once.
TEST_F(DroppedPixels, APictureLoadedOnUseIsDecodedWhenItsPixelsAreFirstRead) {
  plinvor::test::LogCounter counter;
  const auto texture = load_texture_on_use(path_.string());
  EXPECT_FALSE(texture->pixels_made());
  EXPECT_FALSE(texture->holds_pixels());
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(load_texture(path_.string()), texture);
  EXPECT_FALSE(texture->pixels_made());
  EXPECT_TRUE(texture->is_opaque());
  EXPECT_TRUE(texture->pixels_made());
  EXPECT_EQ(texture->image().pixels, picture_.pixels);
  texture->drop_pixels();
  EXPECT_FALSE(texture->holds_pixels());
  EXPECT_EQ(texture->image().pixels, picture_.pixels);
  const std::filesystem::path text = path_.string() + ".txt";
  std::ofstream(text) << "no picture at all, only words";
  for (const std::filesystem::path& bad : {text, path_.parent_path() / "plinvor-none.webp"}) {
    EXPECT_TRUE(load_texture_on_use(bad.string())->is_placeholder()) << bad;
    EXPECT_TRUE(load_texture_on_use(bad.string())->is_placeholder()) << bad;
  }
  std::filesystem::remove(text);
  EXPECT_EQ(counter.errors(), 2);
}

// A picture made in code on first use: made when its pixels are first read, again only if they
// are read after its upload, and a set waiting together is made by one call, each member once.
TEST_F(DroppedPixels, APictureMadeOnFirstUseIsMadeOnlyWhenRead) {
  int made = 0;
  const auto make = [&] {
    ++made;
    return picture_;
  };
  const auto texture = Texture::on_first_use(3, 2, true, make);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_TRUE(texture->mipmaps());
  EXPECT_EQ(made, 0);
  EXPECT_EQ(texture->image().pixels, picture_.pixels);
  EXPECT_EQ(made, 1);
  texture->drop_pixels();
  EXPECT_FALSE(texture->holds_pixels());
  EXPECT_EQ(texture->image().pixels, picture_.pixels);
  EXPECT_EQ(made, 2);
  texture->drop_pixels();
  EXPECT_TRUE(texture->holds_pixels());

  const auto other = Texture::on_first_use(3, 2, false, make);
  const auto loaded = load_texture_on_use(path_.string());
  const std::vector<std::shared_ptr<Texture>> set{other, loaded, other, texture};
  make_pixels(set);
  EXPECT_EQ(made, 3);
  EXPECT_TRUE(other->holds_pixels());
  EXPECT_TRUE(loaded->holds_pixels());
  EXPECT_EQ(loaded->image().pixels, picture_.pixels);
}

// A PNG given as Base64 text (the home page's wordmark) is decoded only when first read, and
// lets its pixels go after its upload as a loaded picture does. Text that is no PNG is the
// placeholder at once, reported once.
TEST_F(DroppedPixels, ABase64PictureIsDecodedWhenItsPixelsAreFirstRead) {
  plinvor::test::LogCounter counter;
  const auto texture = texture_from_base64_png(base64_encode(encode_png(picture_)));
  EXPECT_FALSE(texture->is_placeholder());
  EXPECT_FALSE(texture->pixels_made());
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(texture->image().pixels, picture_.pixels);
  texture->drop_pixels();
  EXPECT_FALSE(texture->holds_pixels());
  EXPECT_EQ(texture->image().pixels, picture_.pixels);
  const auto webp = base64_encode(std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W',
                                                            'E', 'B', 'P', 'V', 'P', '8', 'L'});
  EXPECT_TRUE(texture_from_base64_png(webp)->is_placeholder());
  EXPECT_EQ(counter.errors(), 1);
}

// Drawn plainly, a picture goes to the glyph atlas only if small, which its size tells: one too
// large, or placed already, is not asked for pixels that went with its upload (their file would
// be decoded again, and the pixels kept for good).
TEST(PicturesInTheAtlas, OnlyAPictureToBePlacedHasItsPixelsRead) {
  int made = 0;
  const auto make = [&made](int side) {
    return [&made, side] {
      ++made;
      return Image::filled(side, side, 0x336699FFu);
    };
  };
  GlyphAtlas& atlas = GlyphAtlas::instance();
  const int large = GlyphAtlas::kMaxTextureSide + 1;
  const auto big = Texture::on_first_use(large, large, false, make(large));
  EXPECT_FALSE(atlas.place_texture(*big));
  EXPECT_EQ(made, 0);
  const auto small = Texture::on_first_use(8, 8, false, make(8));
  atlas.begin_frame();
  ASSERT_TRUE(atlas.place_texture(*small));
  EXPECT_EQ(made, 1);
  small->drop_pixels();
  atlas.begin_frame();
  EXPECT_TRUE(atlas.place_texture(*small));
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace engine

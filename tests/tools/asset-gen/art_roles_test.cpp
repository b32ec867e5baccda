// The generated pictures do the jobs the looks give them: tile faces cover their tile; the
// pencil tiles' atlas carries each drawing's hatching, and nothing beyond it; the clear
// lettering's atlases carry in one read what the rim direction took two reads across for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/image.hpp"

namespace {

engine::Image load(const std::string& path) {
  std::ifstream in(std::filesystem::path(PLINVOR_GENERATED_DIR) / "res" / path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = engine::decode_image(bytes);
  return image ? *image : engine::Image{};
}

// Share of the pixels of the centred square of `side` pixels that are opaque.
double opaque_share(const engine::Image& image, int side) {
  const int x0 = (image.width - side) / 2, y0 = (image.height - side) / 2;
  int opaque = 0;
  for (int y = y0; y < y0 + side; ++y)
    for (int x = x0; x < x0 + side; ++x) opaque += image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] >= 250;
  return static_cast<double>(opaque) / (side * side);
}

TEST(ArtRoles, BlockAndFabricFacesCoverTheirTile) {
  const struct {
    const char* path;
    int tile_px;    // the 72-unit tile at two pixels a unit, inside the drawn face
    double share;   // of that square that must be opaque (rounded corners may stay clear)
  } faces[] = {
      // Toybox blocks are drawn 78 units wide over the 72-unit tile.
      {"themes/graphit/toybox/blue.webp", 144, 0.995},   {"themes/graphit/toybox/yellow.webp", 144, 0.995},
      {"themes/graphit/toybox/purple.webp", 144, 0.995}, {"themes/graphit/toybox/green.webp", 144, 0.995},
      {"themes/graphit/toybox/red.webp", 144, 0.995},
      // Plush fabrics reach half a unit beyond the tile and keep rounded corners of 16 units.
      {"themes/pluesch/assets/tile-pink.webp", 144, 0.95},   {"themes/pluesch/assets/tile-violet.webp", 144, 0.95},
      {"themes/pluesch/assets/tile-orange.webp", 144, 0.95}, {"themes/pluesch/assets/tile-mint.webp", 144, 0.95},
  };
  for (const auto& face : faces) {
    const engine::Image image = load(face.path);
    ASSERT_FALSE(image.empty()) << face.path;
    EXPECT_GE(opaque_share(image, face.tile_px), face.share) << face.path;
    EXPECT_EQ(opaque_share(image, face.tile_px * 3 / 4), 1.0) << face.path;
  }
}

TEST(ArtRoles, TheGraphiteAtlasCarriesEachDrawingsHatchingInAlpha) {
  const engine::Image atlas = load("themes/bleistift/graphite_masks.png");
  ASSERT_EQ(atlas.width, 8 * 184);
  const auto alpha = [&](int x, int y) {
    return int(atlas.pixels[(std::size_t(y) * atlas.width + x) * 4 + 3]);
  };
  for (int cell = 0; cell < 64; ++cell) {
    const int x0 = (cell % 8) * 184, y0 = (cell / 8) * 184;
    // Lines and the gaps between them in the middle of the tile; the bleed round it is clear.
    int lines = 0, gaps = 0, beyond = 0;
    for (int y = 62; y < 122; ++y) {
      for (int x = 62; x < 122; ++x) {
        lines += alpha(x0 + x, y0 + y) >= 100;
        gaps += alpha(x0 + x, y0 + y) <= 20;
      }
    }
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 184; ++x) beyond += alpha(x0 + x, y0 + y) + alpha(x0 + y, y0 + x);
    EXPECT_GT(lines, 300) << cell;
    EXPECT_GT(gaps, 1200) << cell;
    EXPECT_EQ(beyond, 0) << cell;
  }
}

// Bilinear filtering of one channel as the sampler does it, clamped to the edge; (x, y) in
// texels, pixel centres at whole numbers.
double filtered(const engine::Image& image, int channel, double x, double y) {
  const auto at = [&](int px, int py) {
    px = std::clamp(px, 0, image.width - 1);
    py = std::clamp(py, 0, image.height - 1);
    return double(image.pixels[(std::size_t(py) * image.width + px) * 4 + channel]);
  };
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
         (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

// Blue holds how much the distance (red) grows from three texels left to three right, so that
// one filtered read of it is the difference of the two filtered reads of red the shaders' rim
// direction took: exactly, wherever the step fits the channel; where it does not (at a seam
// that a glyph's ink reaches), the direction still turns by less than a degree.
TEST(ArtRoles, TheLetteringAtlasesReadTheRimDirectionAcrossInOneSample) {
  for (const char* path : {"feedback/lettering_atlas.png", "feedback/single_clear_atlas.png",
                           "feedback/line-clears/apricot-clears/glyphs/apricot_glyphs.png",
                           "feedback/line-clears/chrom-clears/glyphs/chrome_glyphs.png"}) {
    SCOPED_TRACE(path);
    const engine::Image atlas = load(path);
    ASSERT_FALSE(atlas.empty());
    int checked = 0, steep = 0;
    for (double y = 0.25; y < atlas.height; y += 1.7) {
      for (double x = 0.6; x < atlas.width; x += 1.3) {
        const double across = filtered(atlas, 0, x + 3, y) - filtered(atlas, 0, x - 3, y);
        const double stored = filtered(atlas, 2, x, y) - 128.0;
        if (std::abs(stored - across) < 1e-9) {
          ++checked;
          continue;
        }
        ++steep;
        const double down = filtered(atlas, 0, x, y + 3) - filtered(atlas, 0, x, y - 3);
        EXPECT_LT(std::abs(std::atan2(down, stored) - std::atan2(down, across)), 0.0175)
            << x << ", " << y;
      }
    }
    EXPECT_GT(checked, 1000 * steep);
  }
}

}  // namespace

// The generated pictures do the jobs the looks give them: tile faces cover their tile.
#include <gtest/gtest.h>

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

}  // namespace

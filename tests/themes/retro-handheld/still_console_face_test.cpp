// The still console face made from its layers: the opaque layers pasted in texel for texel and
// the lit pixels cleared under them, the face cut into an opaque body and its corners with
// seams between alike texels, and the lit pixels' parts, each inside a ring of clear texels.
// Refused (the layers then drawn as they are) wherever pasting would change a pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "themes/retro-handheld/home/still_console_face.hpp"

namespace themes::retro {
namespace {

using engine::Image;
using engine::Rect2;

std::uint8_t* texel(Image& image, int x, int y) {
  return image.pixels.data() + (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
}
const std::uint8_t* texel(const Image& image, int x, int y) {
  return image.pixels.data() + (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
}
void put(Image& image, int x, int y, std::uint32_t rgba) {
  std::uint8_t* p = texel(image, x, y);
  for (int c = 0; c < 4; ++c) p[c] = std::uint8_t(rgba >> (24 - 8 * c));
}

// A 16 x 12 face drawn on 2-texel art pixels, opaque but for its 2 x 2 corner texels, in bands
// of colour two rows tall; a few lit texels on the transparent layer of its size.
Image rounded_face() {
  Image face = Image::filled(16, 12, 0x000000FFu);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) put(face, x, y, 0x102030FFu + std::uint32_t((y / 2) << 16));
  for (auto [x0, y0] : {std::pair{0, 0}, std::pair{14, 0}, std::pair{0, 10}, std::pair{14, 10}})
    for (int y = y0; y < y0 + 2; ++y)
      for (int x = x0; x < x0 + 2; ++x) put(face, x, y, 0x00000000u);
  return face;
}

// Every texel of the face in exactly one part.
void expect_tiles_the_face(const StillConsoleFace& still) {
  std::vector<int> hits(std::size_t(still.face.width * still.face.height), 0);
  for (const auto* parts : {&still.body, &still.corners})
    for (const Rect2& r : *parts)
      for (int y = int(r.position.y); y < int(r.end().y); ++y)
        for (int x = int(r.position.x); x < int(r.end().x); ++x)
          ++hits[std::size_t(y * still.face.width + x)];
  for (int hit : hits) ASSERT_EQ(hit, 1);
}

TEST(StillConsoleFace, PastesTheOpaqueLayersAndClearsTheLitPixelsUnderThem) {
  const Image face = rounded_face();
  Image lit = Image::filled(16, 12, 0x00000000u);
  put(lit, 5, 5, 0xFFEE0080u);  // under the layer's opaque texel: hidden
  put(lit, 9, 5, 0xFFEE0060u);  // beside the layer: stays
  Image layer = Image::filled(3, 2, 0x00000000u);
  put(layer, 1, 0, 0xAA0000FFu);  // lands on (5, 5)
  const FaceLayer over[] = {{&layer, 4, 5}};
  const std::optional<StillConsoleFace> still = still_console_face(face, lit, over);
  ASSERT_TRUE(still);
  EXPECT_EQ(std::memcmp(texel(still->face, 5, 5), texel(layer, 1, 0), 4), 0);
  EXPECT_EQ(std::memcmp(texel(still->face, 4, 5), texel(face, 4, 5), 4), 0) << "a clear texel";
  EXPECT_EQ(texel(still->lit, 5, 5)[3], 0);
  EXPECT_EQ(std::memcmp(texel(still->lit, 9, 5), texel(lit, 9, 5), 4), 0);
  EXPECT_EQ(still->lit_parts, (std::vector<Rect2>{{8, 4, 3, 3}}));
}

TEST(StillConsoleFace, CutsTheFaceIntoItsOpaqueBodyAndCornersAtSeamsBetweenAlikeTexels) {
  const Image face = rounded_face();
  const Image lit = Image::filled(16, 12, 0x00000000u);
  const std::optional<StillConsoleFace> still = still_console_face(face, lit, {});
  ASSERT_TRUE(still);
  expect_tiles_the_face(*still);
  // The full rows run from 2 to 10: the seams move in to the first pair of alike rows (2 | 3
  // and 8 | 9 in the bands of two); the strips above and below keep their alike columns.
  EXPECT_EQ(still->body, (std::vector<Rect2>{{0, 3, 16, 6}, {3, 0, 10, 3}, {3, 9, 10, 3}}));
  EXPECT_EQ(still->corners.size(), 4u);
  for (const Rect2& r : still->body)
    for (int y = int(r.position.y); y < int(r.end().y); ++y)
      for (int x = int(r.position.x); x < int(r.end().x); ++x)
        ASSERT_EQ(texel(still->face, x, y)[3], 255);
  // A face opaque through and through is all body.
  const Image square = Image::filled(6, 4, 0x405060FFu);
  const std::optional<StillConsoleFace> whole =
      still_console_face(square, Image::filled(6, 4, 0), {});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->body, (std::vector<Rect2>{{0, 0, 6, 4}}));
  EXPECT_TRUE(whole->corners.empty());
}

TEST(StillConsoleFace, RefusesWhatPastingWouldChange) {
  const Image face = rounded_face();
  const Image lit = Image::filled(16, 12, 0x00000000u);
  Image soft = Image::filled(2, 2, 0x00000000u);
  put(soft, 0, 0, 0xFF000080u);
  const Image opaque = Image::filled(2, 2, 0xFF0000FFu);
  Image grey = Image::filled(16, 12, 0xFFFFFFFFu);
  grey.format = engine::ImageFormat::L8;
  grey.pixels.resize(16 * 12);
  const Image clear = Image::filled(16, 12, 0x00000000u);
  struct Case {
    const char* name;
    const Image* face;
    const Image* lit;
    FaceLayer layer;
  };
  const Case cases[] = {
      {"a see-through texel in a layer", &face, &lit, {&soft, 3, 3}},
      {"a layer past the face's edge", &face, &lit, {&opaque, 15, 3}},
      {"a layer at a negative place", &face, &lit, {&opaque, -1, 3}},
      {"lit pixels of another size", &face, &opaque, {&opaque, 3, 3}},
      {"a face not in colour", &grey, &lit, {&opaque, 3, 3}},
      {"a face without an opaque row", &clear, &lit, {&opaque, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FaceLayer over[] = {c.layer};
    EXPECT_FALSE(still_console_face(*c.face, *c.lit, over));
  }
}

// Each lit texel lies in one part, no two parts overlap, and the texels of a part round its
// lit ones are clear: a pixel the rasteriser puts on either side of an edge reads clear.
TEST(StillConsoleFace, LitPartsHoldEveryLitTexelInsideARingOfClearOnes) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> lit;
    std::vector<Rect2> parts;
  };
  const Case cases[] = {
      {"one texel", {{5, 4}}, {{4, 3, 3, 3}}},
      {"on the edge", {{0, 0}}, {{0, 0, 2, 2}}},
      {"rings that overlap join", {{2, 2}, {4, 2}}, {{1, 1, 5, 3}}},
      {"rings that only touch stay apart", {{2, 2}, {5, 2}}, {{1, 1, 3, 3}, {4, 1, 3, 3}}},
      {"a cross", {{4, 4}, {3, 4}, {5, 4}, {4, 3}, {4, 5}}, {{2, 2, 5, 5}}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = Image::filled(12, 9, 0x00000000u);
    for (auto [x, y] : c.lit) put(image, x, y, 0xFFE00070u);
    const std::vector<Rect2> parts = parts_round_lit_texels(image);
    EXPECT_EQ(parts, c.parts);
    for (std::size_t i = 0; i < parts.size(); ++i)
      for (std::size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(parts[i].intersects(parts[j]));
    for (auto [x, y] : c.lit) {
      int holders = 0;
      for (const Rect2& p : parts) holders += p.has_point({x + 0.5f, y + 0.5f}) ? 1 : 0;
      EXPECT_EQ(holders, 1);
    }
  }
}

}  // namespace
}  // namespace themes::retro

// Cutting a lit draw into scissored pieces: every pixel lies in one piece, each piece holds
// every light that can reach one of its pixels, the cut is made only where it pays, and each
// piece draws only the triangles that reach into it.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/light_pieces.hpp"

namespace engine {
namespace {

// Lights read together count as one where any of them is.
double light_pixels(const std::vector<LightPiece>& pieces, std::uint32_t read_together) {
  double sum = 0;
  for (const LightPiece& p : pieces) {
    const int lights =
        std::popcount(p.lights & ~read_together) + ((p.lights & read_together) ? 1 : 0);
    sum += double(p.x1 - p.x0) * double(p.y1 - p.y0) * lights;
  }
  return sum;
}

TEST(LightPieces, EveryPixelOnceWithEveryLightThatCanReachIt) {
  struct Case {
    std::string what;
    LightPiece area;
    std::vector<Rect2> reaches;
    double saving_per_piece;
    std::size_t pieces;   // how many come back
    double light_pixels;  // lights run over all pixels
    std::uint32_t read_together = 0;
  };
  const Case cases[] = {
      {"one light in a corner of a strip", {0, 0, 200, 100}, {{0, 0, 50, 50}}, 0, 3, 2500},
      {"a reach off whole pixels takes every pixel whose centre it holds",
       {0, 0, 64, 64},
       {{10.5f, 10.5f, 20, 20}},
       0,
       5,
       21 * 21},
      {"two lights over each other and one beside",
       {0, 0, 300, 200},
       {{0, 0, 100, 100}, {50, 50, 100, 100}, {220, 0, 60, 200}},
       0,
       11,
       100 * 100 * 2 + 60 * 200},
      {"a reach wholly outside the area is not named",
       {100, 100, 200, 200},
       {{0, 0, 50, 50}, {120, 90, 300, 300}},
       0,
       2,
       80 * 100},
      {"an area inside one light stays whole", {10, 10, 40, 40}, {{0, 0, 64, 64}}, 0, 1, 30 * 30},
      {"a cut that saves too little", {0, 0, 200, 100}, {{0, 0, 50, 50}}, 1e6, 1, 200 * 100},
      {"a light in every corner of a backdrop",
       {0, 0, 720, 1280},
       {{-40, -40, 300, 300}, {460, -40, 300, 300}, {-40, 1020, 300, 300}, {460, 1020, 300, 300}},
       64 * 64,
       7,
       260 * 260 * 4},
      {"two lights read together part from the rest only",
       {0, 0, 100, 10},
       {{0, 0, 40, 10}, {30, 0, 40, 10}},
       0,
       2,
       70 * 10,
       0b11},
      {"two lights read together over each other and one looped beside",
       {0, 0, 300, 200},
       {{0, 0, 100, 100}, {50, 50, 100, 100}, {220, 0, 60, 200}},
       0,
       9,
       100 * 50 + 150 * 50 + 100 * 50 + 60 * 200,
       0b011},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<LightPiece> pieces =
        light_pieces(c.area, c.reaches, c.saving_per_piece, c.read_together);
    EXPECT_EQ(pieces.size(), c.pieces);
    EXPECT_EQ(light_pixels(pieces, c.read_together), c.light_pixels);
    const int w = c.area.x1 - c.area.x0, h = c.area.y1 - c.area.y0;
    std::vector<int> drawn(std::size_t(w * h), 0);
    int missing = 0;
    for (const LightPiece& p : pieces) {
      for (int y = p.y0; y < p.y1; ++y)
        for (int x = p.x0; x < p.x1; ++x) {
          if (x < c.area.x0 || x >= c.area.x1 || y < c.area.y0 || y >= c.area.y1) {
            ++missing;  // outside the area: counts as a fault too
            continue;
          }
          ++drawn[std::size_t((y - c.area.y0) * w + (x - c.area.x0))];
          const Vector2 centre(float(x) + 0.5f, float(y) + 0.5f);
          for (std::size_t k = 0; k < c.reaches.size(); ++k) {
            const Rect2& r = c.reaches[k];
            const bool holds = centre.x >= r.position.x && centre.x <= r.end().x &&
                               centre.y >= r.position.y && centre.y <= r.end().y;
            if (holds && (p.lights & (1u << k)) == 0) ++missing;
          }
        }
    }
    EXPECT_EQ(missing, 0);
    int not_once = 0;
    for (const int n : drawn) not_once += n != 1 ? 1 : 0;
    EXPECT_EQ(not_once, 0);
  }
}

TEST(LightPieces, AnEmptyAreaHasNoPieces) {
  EXPECT_TRUE(light_pieces({5, 5, 5, 40}, std::vector<Rect2>{{0, 0, 10, 10}}, 0).empty());
}

// A piece draws the triangles whose box reaches into it (a pixel to spare), and leaves those
// wholly beside it on any side, however large, to the other pieces.
TEST(LightPieces, APieceTakesOnlyTheTrianglesThatReachIntoIt) {
  struct Point {
    float x, y;
  };
  const LightPiece piece{100, 200, 300, 400, 1};
  struct Case {
    std::string what;
    std::vector<Point> triangle;
    bool kept;
  };
  const Case cases[] = {
      {"inside", {{150, 250}, {200, 250}, {150, 300}}, true},
      {"over the whole piece", {{-1000, -1000}, {3000, -1000}, {-1000, 3000}}, true},
      {"across its left side", {{50, 300}, {120, 300}, {50, 350}}, true},
      {"within a pixel of its right side", {{300.5f, 300}, {350, 300}, {350, 350}}, true},
      {"left of it", {{0, 0}, {98, 0}, {0, 1000}}, false},
      {"right of it", {{302, 0}, {900, 0}, {900, 1000}}, false},
      {"above it", {{0, 0}, {1000, 0}, {1000, 198}}, false},
      {"below it", {{0, 402}, {1000, 402}, {0, 900}}, false},
  };
  std::vector<Point> vertices;
  std::vector<std::uint32_t> indices, expected;
  for (const Case& c : cases) {
    for (const Point& p : c.triangle) {
      if (c.kept) expected.push_back(std::uint32_t(vertices.size()));
      indices.push_back(std::uint32_t(vertices.size()));
      vertices.push_back(p);
    }
  }
  std::vector<std::uint32_t> out{7, 7, 7};  // appended to
  triangles_reaching(piece, std::span<const Point>(vertices), indices, out);
  expected.insert(expected.begin(), {7, 7, 7});
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace engine

// Which occluders each tile of a shadow map walks, and which tiles are filled without a walk.

#include "engine/render/shadow_tiles.hpp"

#include "shadow_rays.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// row_of() gives each box an entry of six texels.
constexpr int kEntryTexels = 6;

const float* list_at(const ShadowTiles& tiles, int x, int y) {
  const int tx = (x - tiles.x0) / kShadowTileSize, ty = (y - tiles.y0) / kShadowTileSize;
  return tiles.lists.data() +
         (std::size_t(ty) * std::size_t(tiles.columns) + std::size_t(tx)) * kShadowTileFloats;
}

bool lists(const float* list, int entry) {
  for (int i = 1; i <= int(list[0]); ++i)
    if (int(list[i]) == entry) return true;
  return false;
}

// Every box that shadows a pixel (any of its rays to the five taps crosses it) is in the list
// of the pixel's tile, in the row's order, from whichever side the light sees it; and the
// lists leave out most of what lies nowhere near a tile's rays.
TEST(ShadowTiles, ATileListsEveryOccluderThatShadowsOneOfItsPixels) {
  // Not on the tiles' grid, so the first and last tiles are cut.
  const TracedArea whole{3, 5, 203, 165};
  const Vector2 light(100, 80);
  const std::vector<Rect2> boxes{
      Rect2(130, 70, 20, 20),  Rect2(40, 60, 10, 30),  Rect2(90, 20, 30, 8),
      Rect2(60, 120, 90, 10),  Rect2(140, 20, 20, 20), Rect2(108, 60, 4, 40),
      Rect2(190, 150, 40, 40),  // cut by the reach
      Rect2(90, 70, 20, 20),    // over the light
  };
  for (const float smoothing : {0.0f, 1.65f, 6.0f, 40.0f}) {
    const auto tiles = shadow_tiles(row_of(boxes), light, smoothing, whole);
    ASSERT_TRUE(tiles) << smoothing;
    EXPECT_EQ(tiles->x0 % kShadowTileSize, 0);
    EXPECT_EQ(tiles->y0 % kShadowTileSize, 0);
    for (std::size_t t = 0; t < tiles->lists.size(); t += kShadowTileFloats)
      for (int i = 2; i <= int(tiles->lists[t]); ++i)
        ASSERT_LT(tiles->lists[t + std::size_t(i) - 1], tiles->lists[t + std::size_t(i)]);
    for (int y = whole.y0; y < whole.y1; ++y) {
      for (int x = whole.x0; x < whole.x1; ++x) {
        const Vector2 p(float(x) + 0.5f, float(y) + 0.5f);
        for (std::size_t b = 0; b < boxes.size(); ++b) {
          if (!shadowed_by(p, boxes[b], light, smoothing)) continue;
          ASSERT_TRUE(lists(list_at(*tiles, x, y), int(b) * kEntryTexels))
              << "box " << b << " smoothing " << smoothing << " at " << x << ", " << y;
        }
      }
    }
    // The box over the light shadows every tile; the others only some.
    int listed = 0, tile_count = tiles->columns * tiles->rows;
    for (std::size_t t = 0; t < tiles->lists.size(); t += kShadowTileFloats) {
      ASSERT_TRUE(lists(&tiles->lists[t], 7 * kEntryTexels));
      listed += int(tiles->lists[t]);
    }
    EXPECT_LT(listed, tile_count * int(boxes.size()) / 2) << smoothing;
  }
}

// Split by their tiles, the areas to draw fall each pixel once into the rectangles to trace (the
// tiles with occluders listed) or those that see the light whole (the others).
TEST(ShadowTiles, EveryPixelOfTheAreasIsTracedOrFilledOnce) {
  const TracedArea whole{3, 5, 203, 165};
  const Vector2 light(100, 80);
  const auto tiles =
      shadow_tiles(row_of({Rect2(130, 70, 20, 20), Rect2(40, 60, 10, 30)}), light, 2, whole);
  ASSERT_TRUE(tiles);
  const std::vector<std::vector<TracedArea>> cases{
      {whole}, {{120, 50, 203, 110}, {3, 40, 60, 100}},  // a partial retrace's areas
  };
  for (const auto& areas : cases) {
    const ShadowMapParts parts = split_by_tiles(*tiles, areas);
    EXPECT_FALSE(parts.traced.empty());
    EXPECT_FALSE(parts.lit.empty());
    std::vector<int> times(std::size_t(whole.x1) * std::size_t(whole.y1), 0);
    std::vector<bool> traced(times.size(), false);
    for (const auto* list : {&parts.traced, &parts.lit})
      for (const TracedArea& a : *list)
        for (int y = a.y0; y < a.y1; ++y)
          for (int x = a.x0; x < a.x1; ++x) {
            ++times[std::size_t(y) * std::size_t(whole.x1) + std::size_t(x)];
            traced[std::size_t(y) * std::size_t(whole.x1) + std::size_t(x)] = list == &parts.traced;
          }
    for (int y = 0; y < whole.y1; ++y) {
      for (int x = 0; x < whole.x1; ++x) {
        bool inside = false;
        for (const TracedArea& a : areas)
          inside = inside || (x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1);
        const std::size_t at = std::size_t(y) * std::size_t(whole.x1) + std::size_t(x);
        ASSERT_EQ(times[at], inside ? 1 : 0) << x << ", " << y;
        if (inside) {
          ASSERT_EQ(traced[at], list_at(*tiles, x, y)[0] > 0) << x << ", " << y;
        }
      }
    }
  }
}

// A tile behind more occluders than its list holds, or a row cut short, leaves every pixel to
// walk the whole row.
TEST(ShadowTiles, WithoutListsEveryPixelWalksTheRow) {
  const TracedArea whole{0, 0, 200, 160};
  const Vector2 light(100, 80);
  std::vector<Rect2> crowd;
  for (int i = 0; i < kShadowTileFloats; ++i) crowd.push_back(Rect2(130.0f + float(i), 70, 1, 20));
  EXPECT_FALSE(shadow_tiles(row_of(crowd), light, 2, whole));
  crowd.pop_back();
  EXPECT_TRUE(shadow_tiles(row_of(crowd), light, 2, whole));
  std::vector<float> cut = row_of({Rect2(40, 60, 10, 30)});
  cut.pop_back();
  EXPECT_FALSE(shadow_tiles(cut, light, 2, whole));
}

// Segments between two boxes meet a third only if it lies between them.
TEST(ShadowTiles, SegmentsBetweenTwoBoxesCrossOnlyWhatLiesBetween) {
  const Rect2 from(0, 0, 10, 10), to(100, 40, 4, 4);
  struct Case {
    Rect2 box;
    bool crossed;
  };
  const Case cases[] = {
      {Rect2(50, 20, 2, 2), true},        // on the way
      {Rect2(50, -30, 2, 2), false},      // beside the way
      {Rect2(20, 30, 5, 5), false},       // above the hull's slanted edge
      {Rect2(200, 40, 5, 5), false},      // beyond the far box
      {Rect2(-20, -20, 200, 100), true},  // around both
  };
  for (const Case& c : cases) {
    EXPECT_EQ(segments_can_cross(from, to, c.box), c.crossed)
        << c.box.position.x << ", " << c.box.position.y;
  }
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/geometry.hpp"
#include "engine/render/glyph_atlas.hpp"

namespace engine {
namespace {

float triangles_area(const std::vector<Vector2>& p, const std::vector<int>& tris) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vector2 a = p[tris[i]], b = p[tris[i + 1]], c = p[tris[i + 2]];
    area += std::fabs((b - a).cross(c - a)) * 0.5f;
  }
  return area;
}

TEST(Triangulation, CoversConcavePolygonsOfEitherWinding) {
  const std::vector<std::vector<Vector2>> shapes = {
      {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}},  // L
      {{0, 0}, {0, 4}, {1, 4}, {1, 1}, {4, 1}, {4, 0}},  // L reversed
      {{0, 0}, {6, 0}, {6, 6}, {3, 2}, {0, 6}},          // notch
      {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}},          // collinear point
      {{20, 130}, {90, 130}, {90, 120}, {120, 150}, {90, 180}, {90, 170}, {20, 170}, {40, 150}},
  };
  for (const auto& shape : shapes) {
    const auto tris = triangulate_polygon(shape);
    EXPECT_EQ(tris.size() % 3, 0u);
    EXPECT_NEAR(triangles_area(shape, tris), std::fabs(polygon_signed_area(shape)), 1e-3f);
  }
}

TEST(Triangulation, DegenerateInputTerminates) {
  const std::vector<Vector2> line = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  EXPECT_NEAR(triangles_area(line, triangulate_polygon(line)), 0, 1e-6f);
  EXPECT_TRUE(triangulate_polygon(std::vector<Vector2>{{0, 0}, {1, 0}}).empty());
}

TEST(RoundedRect, RadiiFitTheRectAndContoursMatchPointForPoint) {
  const auto fitted = fit_corner_radii({0, 0, 100, 40}, {40, 40, 0, 0});
  EXPECT_FLOAT_EQ(fitted[0] + fitted[3], 40.0f * 40 / 40);  // left side: 40 + 0 fits 40
  EXPECT_LE(fitted[0] + fitted[1], 100.0f);
  const auto huge = fit_corner_radii({0, 0, 10, 10}, {50, 50, 50, 50});
  EXPECT_FLOAT_EQ(huge[0], 5.0f);
  const auto a = rounded_rect_contour({0, 0, 50, 30}, {10, 0, 5, 0}, 4);
  const auto b = rounded_rect_contour({5, 5, 40, 20}, {0, 0, 0, 0}, 4);
  EXPECT_EQ(a.size(), b.size());
  EXPECT_EQ(a.size(), 20u);
  for (const Vector2& p : a) {
    EXPECT_GE(p.x, -1e-4f);
    EXPECT_LE(p.x, 50 + 1e-4f);
  }
}

TEST(Batcher, FlatShapesSoftSpotsAndGlyphAtlasShareOneBatch) {
  CanvasBatcher batcher;
  ItemDrawState item;
  for (int i = 0; i < 50; ++i) {
    batcher.add_command(
        {{},
         PolygonCommand{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {Color(1, 0, 0)}, {}, nullptr, true}},
        item);
    batcher.add_command({{}, SoftSpotCommand{{5, 5}, 4, Color(1, 1, 1, 0.5f)}}, item);
    batcher.add_command(
        {{}, PolylineCommand{{{0, 0}, {5, 9}, {9, 2}}, {Color(0, 0, 1)}, 2, false, true}}, item);
  }
  EXPECT_EQ(batcher.batches().size(), 1u);
  // A clip adds a stencil push and pop around the clipped drawing.
  batcher.push_clip({0, 0, 10, 10}, {2, 2, 2, 2}, {});
  batcher.add_command(
      {{}, PolygonCommand{{{0, 0}, {10, 0}, {10, 10}}, {Color(1, 0, 0)}, {}, nullptr, false}},
      item);
  batcher.pop_clip();
  ASSERT_EQ(batcher.batches().size(), 4u);
  EXPECT_EQ(batcher.batches()[1].op, StencilOpKind::PushClip);
  EXPECT_EQ(batcher.batches()[2].clip_depth, 1);
  EXPECT_EQ(batcher.batches()[3].op, StencilOpKind::PopClip);
  EXPECT_EQ(batcher.clip_depth(), 0);
  batcher.pop_clip();  // unbalanced pops are ignored
  EXPECT_EQ(batcher.clip_depth(), 0);
}

TEST(Batcher, IndicesStayInsideTheVertexList) {
  CanvasBatcher batcher;
  ItemDrawState item;
  batcher.add_command(
      {{},
       RoundedRectCommand{
           {0, 0, 40, 30}, {8, 0, 8, 0}, Color(1, 1, 1), Color(1, 1, 1), {2, 3, 4, 5}, 0, true, 0}},
      item);
  batcher.add_command({{},
                       RoundedRectCommand{{0, 0, 40, 30},
                                          {8, 8, 8, 8},
                                          Color(0, 0, 0, 0.5f),
                                          Color(0, 0, 0, 0.5f),
                                          {},
                                          6,
                                          true,
                                          0}},
                      item);
  for (std::uint32_t index : batcher.indices()) EXPECT_LT(index, batcher.vertices().size());
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/geometry.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/shader_material.hpp"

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

TEST(ArcChords, FewestChordsThatStayWithinTheSagitta) {
  const auto sagitta = [](float radius, float degrees, int chords) {
    return radius * (1.0f - std::cos(degrees * 3.14159265f / 180.0f / float(chords) * 0.5f));
  };
  struct Case {
    float radius, degrees, max_sagitta;
  };
  const Case cases[] = {{5, 45, 0.1f},   {5, 90, 0.25f},  {8, 45, 0.1f},    {100, 90, 0.1f},
                        {2, 180, 0.05f}, {40, 30, 0.01f}, {6.5f, 45, 0.1f}, {1000, 360, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.radius) + " over " + std::to_string(c.degrees));
    const int chords = arc_chords_for(c.radius, c.degrees, c.max_sagitta);
    ASSERT_GE(chords, 1);
    EXPECT_LE(sagitta(c.radius, c.degrees, chords), c.max_sagitta * 1.0001f);
    if (chords > 1) {
      EXPECT_GT(sagitta(c.radius, c.degrees, chords - 1), c.max_sagitta);
    }
  }
  EXPECT_EQ(arc_chords_for(5, 45, 0.1f), 2);  // a tile's rounded corner, half of it per facet
  // An arc no wider than the bound, or nothing to follow, is one chord.
  EXPECT_EQ(arc_chords_for(0.05f, 90, 0.1f), 1);
  EXPECT_EQ(arc_chords_for(5, 0, 0.1f), 1);
  EXPECT_EQ(arc_chords_for(5, 45, 0), 1);
}

TEST(Batcher, FlatShapesShareOneBatchAndAtlasSamplingAnother) {
  CanvasBatcher batcher;
  ItemDrawState item;
  for (int i = 0; i < 50; ++i) {
    batcher.add_command(
        {{},
         PolygonCommand{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {Color(1, 0, 0)}, {}, nullptr, true}},
        item);
    batcher.add_command(
        {{}, PolylineCommand{{{0, 0}, {5, 9}, {9, 2}}, {Color(0, 0, 1)}, 2, false, true}}, item);
  }
  // Flat colour is drawn without reading the texture, so it keeps to a batch of its own.
  ASSERT_EQ(batcher.batches().size(), 1u);
  EXPECT_TRUE(batcher.batches()[0].solid);
  for (int i = 0; i < 50; ++i)
    batcher.add_command({{}, SoftSpotCommand{{5, 5}, 4, Color(1, 1, 1, 0.5f)}}, item);
  ASSERT_EQ(batcher.batches().size(), 2u);
  EXPECT_FALSE(batcher.batches()[1].solid);
  EXPECT_EQ(batcher.batches()[1].texture, GlyphAtlas::instance().texture());
  // A clip in the stencil adds a push and a pop around the clipped drawing.
  batcher.push_clip({0, 0, 10, 10}, {2, 2, 2, 2}, {});
  batcher.add_command(
      {{}, PolygonCommand{{{0, 0}, {10, 0}, {10, 10}}, {Color(1, 0, 0)}, {}, nullptr, false}},
      item);
  batcher.pop_clip();
  ASSERT_EQ(batcher.batches().size(), 5u);
  EXPECT_EQ(batcher.batches()[2].op, StencilOpKind::PushClip);
  EXPECT_EQ(batcher.batches()[3].clip_depth, 1);
  EXPECT_EQ(batcher.batches()[4].op, StencilOpKind::PopClip);
  EXPECT_EQ(batcher.clip_depth(), 0);
  batcher.pop_clip();  // unbalanced pops are ignored
  EXPECT_EQ(batcher.clip_depth(), 0);
}

// Area of the batch's triangles, and whether each lies within `inside` (a convex polygon).
struct DrawnTriangles {
  float area = 0;
  std::size_t count = 0;
  float largest = 0;
};
DrawnTriangles drawn(const CanvasBatcher& batcher) {
  DrawnTriangles d;
  const auto& v = batcher.vertices();
  const auto& idx = batcher.indices();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vector2 a(v[idx[i]].x, v[idx[i]].y), b(v[idx[i + 1]].x, v[idx[i + 1]].y),
        c(v[idx[i + 2]].x, v[idx[i + 2]].y);
    const float area = std::fabs((b - a).cross(c - a)) * 0.5f;
    d.area += area;
    d.largest = std::max(d.largest, area);
    ++d.count;
  }
  return d;
}

PolygonCommand flat(std::vector<Vector2> points, Color color = Color(1, 0, 0)) {
  return PolygonCommand{std::move(points), {color}, {}, nullptr, false};
}

TEST(Batcher, ConvexFillsAreCutIntoBandsThatCoverTheShape) {
  const std::vector<std::vector<Vector2>> shapes = {
      {{0, 0}, {40, 0}, {40, 30}, {0, 30}},                     // a rect: two equal y pairs
      rounded_rect_contour({0, 0, 300, 200}, {20, 20, 20, 20}, 6),  // a panel
      {{10, 0}, {20, 5}, {20, 15}, {10, 20}, {0, 15}, {0, 5}},  // hexagon
      {{0, 0}, {10, 10}, {-5, 12}},                             // triangle
      {{0, 10}, {10, 0}, {20, 10}, {10, 20}},                   // diamond, clockwise
  };
  for (const auto& shape : shapes) {
    CanvasBatcher batcher;
    batcher.add_command({{}, flat(shape)}, ItemDrawState{});
    const DrawnTriangles d = drawn(batcher);
    EXPECT_EQ(d.count, shape.size() - 2);
    EXPECT_NEAR(d.area, std::fabs(polygon_signed_area(shape)), 1e-2f);
  }
  // The bulk of a panel is one band, not a fan of slivers.
  CanvasBatcher panel;
  panel.add_command({{}, flat(rounded_rect_contour({0, 0, 300, 200}, {20, 20, 20, 20}, 6))},
                    ItemDrawState{});
  EXPECT_GT(drawn(panel).largest, 300.0f * 160.0f / 2 * 0.9f);
}

TEST(Batcher, GeometricClipsCutTrianglesToTheShapeInTheSameBatch) {
  CanvasBatcher batcher;
  ItemDrawState item;
  const std::array<float, 4> radii{10, 0, 10, 0};
  Transform2D turned = Transform2D::from_components(0.3f, {1, 1}, {50, 20});
  batcher.push_clip({0, 0, 80, 60}, radii, turned, true);
  // A shape far larger than the clip, one entirely outside it and one inside it.
  batcher.add_command({{}, flat({{-500, -500}, {500, -500}, {500, 500}, {-500, 500}})}, item);
  batcher.add_command({{}, flat({{900, 900}, {950, 900}, {950, 950}})}, item);
  batcher.pop_clip();
  ASSERT_EQ(batcher.batches().size(), 1u);
  EXPECT_EQ(batcher.batches()[0].op, StencilOpKind::Draw);
  EXPECT_EQ(batcher.clip_depth(), 0);
  // The clip's outline as the batcher makes it for these radii (10 px: 5 segments a corner);
  // the turn keeps areas.
  const std::vector<Vector2> clip =
      rounded_rect_contour({0, 0, 80, 60}, fit_corner_radii({0, 0, 80, 60}, radii), 5);
  EXPECT_NEAR(drawn(batcher).area, std::fabs(polygon_signed_area(clip)), 0.5f);
  for (std::uint32_t index : batcher.indices()) {
    const CanvasVertex& v = batcher.vertices()[index];
    const Vector2 local = turned.xform_inv({v.x, v.y});
    EXPECT_GE(local.x, -1e-2f);
    EXPECT_LE(local.x, 80 + 1e-2f);
    EXPECT_GE(local.y, -1e-2f);
    EXPECT_LE(local.y, 60 + 1e-2f);
  }
  // Nested clips cut to their overlap; colours along a cut follow the shape's gradient.
  CanvasBatcher nested;
  nested.push_clip({0, 0, 100, 100}, {}, {}, true);
  nested.push_clip({50, 0, 100, 100}, {}, {}, true);
  nested.add_command({{},
                      PolygonCommand{{{0, 0}, {200, 0}, {200, 40}, {0, 40}},
                                     {Color(0, 0, 0), Color(1, 0, 0), Color(1, 0, 0),
                                      Color(0, 0, 0)},
                                     {},
                                     nullptr,
                                     false}},
                     item);
  nested.pop_clip();
  nested.pop_clip();
  EXPECT_NEAR(drawn(nested).area, 50.0f * 40.0f, 1e-2f);
  for (const CanvasVertex& v : nested.vertices()) {
    if (std::fabs(v.x - 50) > 1e-3f) continue;  // a vertex made by the cut at x = 50
    EXPECT_EQ(v.color & 0xFFu, 64u);            // a quarter of the way to full red
  }
}

TEST(Batcher, FullyTransparentTrianglesAreLeftOutUnlessAShaderDrawsThem) {
  const std::vector<Vector2> square = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  ItemDrawState faded;
  faded.modulate.a = 0;
  CanvasBatcher clear_colour, clear_item;
  clear_colour.add_command({{}, PolygonCommand{square, {Color(1, 0, 0, 0)}, {}, nullptr, true}},
                           ItemDrawState{});
  clear_item.add_command({{}, flat(square)}, faded);
  EXPECT_EQ(drawn(clear_colour).count, 0u);
  EXPECT_EQ(drawn(clear_item).count, 0u);
  EXPECT_TRUE(clear_item.vertices().empty());  // not even cut into triangles
  // An edge that fades to nothing still draws its inner half.
  CanvasBatcher edged;
  edged.add_command({{}, PolygonCommand{square, {Color(1, 0, 0)}, {}, nullptr, true}},
                    ItemDrawState{});
  EXPECT_GT(drawn(edged).count, square.size() - 2);
  EXPECT_GE(drawn(edged).area, 40.0f * 40.0f);
  // A shader may colour what its vertices leave transparent.
  ShaderMaterial material;
  ItemDrawState shaded = faded;
  shaded.material = &material;
  CanvasBatcher with_shader;
  with_shader.add_command({{}, flat(square)}, shaded);
  EXPECT_EQ(drawn(with_shader).count, square.size() - 2);
}

// A square-cornered shadow repeats each corner's point along the inner edge of its halo: the
// triangles between two copies cover nothing and are left out, the halo keeps its whole area.
TEST(Batcher, TrianglesWithTwoCornersAtOnePointAreLeftOut) {
  RoundedRectCommand shadow;
  shadow.rect = {10, 10, 60, 40};
  shadow.feather = 6;
  shadow.corner_detail = 4;
  shadow.color = Color(0, 0, 0, 0.2f);
  CanvasBatcher batcher;
  batcher.add_command({{}, shadow}, ItemDrawState{});
  const auto& v = batcher.vertices();
  const auto& idx = batcher.indices();
  const auto at = [&](std::uint32_t i) { return Vector2(v[i].x, v[i].y); };
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    EXPECT_NE(at(idx[i]), at(idx[i + 1]));
    EXPECT_NE(at(idx[i + 1]), at(idx[i + 2]));
    EXPECT_NE(at(idx[i]), at(idx[i + 2]));
  }
  // The core, four edge bands and four corner fans of four chords.
  const float corner_fans = 4 * 0.5f * 4 * 6 * 6 * std::sin(0.5f * kPi / 4);
  EXPECT_NEAR(drawn(batcher).area, 60 * 40 + 2 * 6 * (60 + 40) + corner_fans, 0.05f);
  EXPECT_EQ(drawn(batcher).count, 2u + 4 * 2 + 4 * 4);
}

// The rasteriser colours the pixels whose centre (k + 0.5) a triangle holds: one that holds none
// is left out, one that holds a centre, or nearly does, is kept.
TEST(Batcher, TrianglesThatHoldNoPixelCentreAreLeftOut) {
  struct Case {
    const char* what;
    std::vector<Vector2> shape;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"strip between two rows", {{0, 10.1f}, {40, 10.1f}, {40, 10.4f}, {0, 10.4f}}, false},
      {"strip over a row", {{0, 10.4f}, {40, 10.4f}, {40, 10.6f}, {0, 10.6f}}, true},
      {"strip a hair short of a row", {{0, 10.3f}, {40, 10.3f}, {40, 10.49f}, {0, 10.49f}}, true},
      {"speck between centres", {{5.6f, 5.6f}, {5.9f, 5.6f}, {5.9f, 5.9f}}, false},
      {"speck round a centre", {{5.4f, 5.4f}, {5.7f, 5.4f}, {5.5f, 5.7f}}, true},
      {"needle across centres' box", {{1.0f, 0.2f}, {3.0f, 2.2f}, {3.05f, 2.2f}}, false},
      {"wide needle", {{1.0f, 0.2f}, {3.0f, 2.2f}, {3.5f, 2.2f}}, true},
  };
  ShaderMaterial material;
  ItemDrawState shaded;
  shaded.material = &material;
  for (const Case& c : cases) {
    CanvasBatcher plain, with_shader;
    plain.add_command({{}, flat(c.shape)}, ItemDrawState{});
    with_shader.add_command({{}, flat(c.shape)}, shaded);
    EXPECT_EQ(drawn(plain).count > 0, c.drawn) << c.what;
    // A shader's draw reaches the rasteriser whatever it covers (a warm-up may cover nothing).
    EXPECT_GT(drawn(with_shader).count, 0u) << c.what;
  }
  // What a clip leaves of a triangle is judged the same way.
  CanvasBatcher cut;
  cut.push_clip({10.1f, 0, 0.3f, 40}, {}, Transform2D(), true);
  cut.add_command({{}, flat({{0, 0}, {40, 0}, {40, 40}, {0, 40}})}, ItemDrawState{});
  cut.pop_clip();
  EXPECT_EQ(drawn(cut).count, 0u);
}

// Cells sharing one material are one draw unless their shader reads where each item stands.
TEST(Batcher, ItemsOfOneMaterialMergeUnlessTheShaderReadsTheirLocalPositions) {
  struct Case {
    const char* body;
    bool moved_canvas;
    std::size_t batches;
  };
  const Case cases[] = {
      {"void fragment() { COLOR = vec4(UV, SCREEN_UV.x, 1.0); }", false, 1},
      {"void fragment() { COLOR = vec4(CANVAS_POSITION * 0.01, 0.0, 1.0); }", false, 1},
      {"void fragment() { COLOR = vec4(LOCAL_POSITION * 0.01, 0.0, 1.0); }", false, 3},
      // Canvas positions differ between canvases, whatever the shader reads.
      {"void fragment() { COLOR = vec4(UV, 0.0, 1.0); }", true, 3},
  };
  for (const Case& c : cases) {
    ShaderMaterial material(Shader::from_source(c.body));
    CanvasBatcher batcher;
    for (int i = 0; i < 3; ++i) {
      ItemDrawState cell;
      cell.material = &material;
      cell.transform = Transform2D().translated({80.0f * i, 0});
      if (c.moved_canvas) cell.canvas_transform = Transform2D().translated({5.0f * i, 0});
      batcher.add_command({{}, flat({{0, 0}, {72, 0}, {72, 72}, {0, 72}})}, cell);
    }
    EXPECT_EQ(batcher.batches().size(), c.batches) << c.body;
  }
  // Without a shader nothing is known of what the material reads.
  EXPECT_TRUE(Material().reads_item_position());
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

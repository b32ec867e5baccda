// An offscreen canvas shown texel for pixel, opaque and untinted, is copied into place instead
// of drawn: only where the copy shows exactly what the draw would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/texel_copies.hpp"
#include "shader_test_support.hpp"

namespace engine::testing {
namespace {

CanvasVertex corner(float x, float y, float u, float v, std::uint32_t color = 0xFFFFFFFFu) {
  return {x, y, u, v, color, 0, 0, 64, 64};
}

// A quad's two triangles, TL TR BR and TL BR BL, of the rectangle at (x, y) read from (u, v).
std::vector<CanvasVertex> quad(float x, float y, float w, float h, float u, float v) {
  const CanvasVertex tl = corner(x, y, u, v), tr = corner(x + w, y, u + w, v),
                     br = corner(x + w, y + h, u + w, v + h), bl = corner(x, y + h, u, v + h);
  return {tl, tr, br, tl, br, bl};
}

std::optional<std::vector<TexelCopy>> copies_of(const std::vector<CanvasVertex>& vertices) {
  std::vector<std::uint32_t> indices(vertices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = std::uint32_t(i);
  return texel_copies(vertices, indices, 64, 64, 48, 40);
}

std::vector<int> fields(const TexelCopy& c) {
  return {c.texel_x, c.texel_y, c.pixel_x, c.pixel_y, c.width, c.height};
}

TEST(TexelCopies, OnlyUnscaledUntintedWholeRectanglesOnWholePixels) {
  struct Case {
    std::string what;
    std::vector<CanvasVertex> vertices;
    bool copied;
  };
  std::vector<Case> cases = {
      {"a quad moved by whole pixels", quad(5, 7, 20, 10, 0, 0), true},
      {"a few millionths off whole pixels, as transforms leave it",
       quad(-2.999998f, 7, 20, 10, 0, 0), true},
      {"half a pixel off", quad(5.5f, 7, 20, 10, 0, 0), false},
      {"scaled", [] {
         auto v = quad(0, 0, 20, 10, 0, 0);
         for (CanvasVertex& c : v) c.u *= 0.5f;
         return v;
       }(), false},
      {"tinted", [] {
         auto v = quad(0, 0, 20, 10, 0, 0);
         v[2].color = 0xFFFFFF80u;
         return v;
       }(), false},
      {"past the texture's edge", quad(0, 0, 20, 10, 50, 0), false},
      {"a sampling clamp inside the rectangle", [] {
         auto v = quad(0, 0, 20, 10, 0, 0);
         for (CanvasVertex& c : v) c.clamp_x1 = 12;
         return v;
       }(), false},
      {"one half of the rectangle twice", [] {
         auto v = quad(0, 0, 20, 10, 0, 0);
         v[3] = v[0], v[4] = v[1], v[5] = v[2];
         return v;
       }(), false},
      {"two halves that leave out neighbouring corners", [] {
         auto v = quad(0, 0, 20, 10, 0, 0);  // TL TR BR, then TL BR BL turned into TR BR BL
         v[3] = v[1];
         return v;
       }(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(copies_of(c.vertices).has_value(), c.copied) << c.what;
  }
  std::vector<CanvasVertex> two = quad(-3, -3, 30, 4, 0, 0);
  const std::vector<CanvasVertex> second = quad(10, 20, 8, 6, 13, 23);
  two.insert(two.end(), second.begin(), second.end());
  const auto copies = copies_of(two);
  ASSERT_TRUE(copies);
  ASSERT_EQ(copies->size(), 2u);
  EXPECT_EQ(fields((*copies)[1]), (std::vector<int>{13, 23, 10, 20, 8, 6}));
}

// A picture that reaches past the target's edges (a backdrop grown for a shake) is copied only
// where it lands in the target, from the texels that land there.
TEST(TexelCopies, KeepToTheTargetsPixels) {
  struct Case {
    std::string what;
    std::vector<CanvasVertex> vertices;
    std::vector<int> copy;  // texel x, y, pixel x, y, width, height; empty: none
  };
  const std::vector<Case> cases = {
      {"inside", quad(4, 5, 20, 10, 1, 2), {1, 2, 4, 5, 20, 10}},
      {"past the top left", quad(-3, -2, 20, 10, 0, 0), {3, 2, 0, 0, 17, 8}},
      {"past the bottom right", quad(40, 35, 20, 10, 6, 9), {6, 9, 40, 35, 8, 5}},
      {"past every edge", quad(-3, -3, 54, 46, 0, 0), {3, 3, 0, 0, 48, 40}},
      {"wholly outside", quad(48, 0, 10, 10, 0, 0), {}},
  };
  for (const Case& c : cases) {
    const auto copies = copies_of(c.vertices);
    ASSERT_TRUE(copies) << c.what;
    if (c.copy.empty()) {
      EXPECT_TRUE(copies->empty()) << c.what;
      continue;
    }
    ASSERT_EQ(copies->size(), 1u) << c.what;
    EXPECT_EQ(fields(copies->front()), c.copy) << c.what;
  }
}

// The copy and the draw agree pixel for pixel, into the window (whose rows and texel layout
// the driver keeps its own way) and into an offscreen target, inside it or reaching past its
// edges; blended, the picture is drawn.
TEST(TexelCopies, ACanvasShownTexelForPixelIsCopiedWithTheSamePixels) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  auto opaque = std::make_shared<ShaderMaterial>();
  opaque->set_blend_mode(BlendMode::Opaque);
  struct Case {
    Image (*render)(Node&, int, int, Color);
    Vector2 at;
    bool blended;
  };
  std::vector<Case> cases;
  for (const auto render : {&render_with, &render_to_window}) {
    for (const Vector2 at : {Vector2{5, 7}, Vector2{-3, -2}, Vector2{14, 16}}) {
      for (const bool blended : {false, true}) cases.push_back({render, at, blended});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.render == &render_with ? "offscreen target" : "window") + " at " +
                 std::to_string(int(c.at.x)) + "," + std::to_string(int(c.at.y)));
    Node2D root;
    auto* canvas = root.make_child<OffscreenCanvas>();
    canvas->set_size(24, 20);
    canvas->set_update_mode(OffscreenUpdate::OnDemand);
    add_rect(*canvas, {0, 0}, {24, 20}, Color(0.2f, 0.3f, 0.9f, 1));
    add_rect(*canvas, {3, 2}, {9, 5}, Color(1, 0.5f, 0, 1));  // top left, to catch a flip
    add_rect(*canvas, {14, 12}, {7, 6}, Color(0, 0.8f, 0.1f, 1));
    auto* viewer = root.make_child<Node2D>();
    viewer->set_position(c.at);
    viewer->set_texture_filter(TextureFilter::Nearest);
    if (!c.blended) viewer->set_material(opaque);
    viewer->set_draw_delegate([canvas](CanvasItem& item) {
      item.draw_texture_rect(canvas->texture(), Rect2(0, 0, 24, 20));
    });
    const Image shown = c.render(root, 32, 32, Color(0, 0, 0, 1));
    EXPECT_EQ(renderer->stats().texel_copies, c.blended ? 0 : 1);
    // The same rectangles drawn straight onto the screen where the picture shows them.
    Node2D direct;
    add_rect(direct, c.at, {24, 20}, Color(0.2f, 0.3f, 0.9f, 1));
    add_rect(direct, c.at + Vector2{3, 2}, {9, 5}, Color(1, 0.5f, 0, 1));
    add_rect(direct, c.at + Vector2{14, 12}, {7, 6}, Color(0, 0.8f, 0.1f, 1));
    const Image drawn = c.render(direct, 32, 32, Color(0, 0, 0, 1));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.pixels, drawn.pixels) << (c.blended ? "drawn" : "copied");
  }
}

}  // namespace
}  // namespace engine::testing

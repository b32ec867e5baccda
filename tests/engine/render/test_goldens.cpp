// Golden images of the renderer on Mesa's software rasteriser.
#include <gtest/gtest.h>

#include "engine/render/canvas_item.hpp"
#include "engine/render/control.hpp"
#include "engine/render/font.hpp"
#include "engine/render/gallery.hpp"
#include "engine/render/gradient.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/style_box.hpp"
#include "golden_support.hpp"

namespace engine {
namespace {

using testing::Sketch;

using testing::match_golden;
using testing::render_scene;

// Each test hangs its scene below root and ends with expect_golden, which renders the tree and
// compares the picture with the golden of that name. GoogleTest builds a new fixture for every
// test, so root starts out empty each time.
class Golden : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so nothing below tries to render without a
    // context.
    if (!testing::shared_gl_window()) GTEST_SKIP() << "no GL context (SDL_VIDEODRIVER=offscreen?)";
  }
  // The assertion here returns from this helper alone, not from the calling test, which is why the
  // tests call it as their last statement.
  void expect_golden(const std::string& name, int w, int h, Color clear = {1, 1, 1, 1}) {
    const Image image = render_scene(root, w, h, clear);
    ASSERT_FALSE(image.empty());
    const auto result = match_golden(name, image);
    EXPECT_TRUE(result.ok) << result.message;
  }
  // The tree takes ownership through add_child. The raw pointer handed back is for setting up the
  // item and must not outlive its parent.
  Sketch* sketch(Node* parent, std::function<void(Sketch&)> paint) {
    return parent->add_child(std::make_unique<Sketch>(std::move(paint)));
  }
  Node root;
};

TEST_F(Golden, DrawingOrderAndModulation) {
  // Absolute and relative layers, negative values, behind-parent, tree-order ties.
  auto* parent = sketch(&root, [](Sketch& s) {
    s.draw_rect({20, 20, 100, 100}, Color::hex_rgb(0x3366CC));
  });
  // Effective layers on the root canvas, from the bottom up: the grey strip at -5, the tinted
  // items at 0, the red square at 1, the blue one at 2, the green one at 3 and the
  // half-transparent bar at 10.
  parent->set_z_index(2);
  auto* relative_below = sketch(parent, [](Sketch& s) {
    s.draw_rect({60, 60, 100, 100}, Color::hex_rgb(0xCC3333));
  });
  relative_below->set_z_index(-1);  // effective 1: under the parent (2)
  auto* absolute_top = sketch(&root, [](Sketch& s) {
    s.draw_rect({100, 20, 60, 60}, Color::hex_rgb(0x33AA55));
  });
  absolute_top->set_z_index(3);
  auto* negative = sketch(&root, [](Sketch& s) {
    s.draw_rect({0, 0, 200, 40}, Color::hex_rgb(0x999999));
  });
  // The blue square has to hide this strip where they meet, from y 20 to 40, although the strip
  // comes later in the tree.
  negative->set_z_index(-5);
  // modulate reaches children, self_modulate only the item itself.
  auto* tinted = sketch(&root, [](Sketch& s) { s.draw_rect({10, 140, 80, 50}, {1, 1, 1, 1}); });
  tinted->set_modulate(Color(1, 0.5f, 0.5f, 1));
  // The item's own white rectangle is multiplied by both colours, giving (0.5, 0.25, 0.5). Its
  // child takes the first alone and comes out as (1, 0.5, 0.5).
  tinted->set_self_modulate(Color(0.5f, 0.5f, 1, 1));
  auto* tinted_child = sketch(tinted, [](Sketch& s) {
    s.draw_rect({100, 140, 80, 50}, {1, 1, 1, 1});
  });
  tinted_child->set_position({0, 0});
  auto* behind = sketch(tinted_child, [](Sketch& s) {
    s.draw_rect({150, 130, 40, 70}, Color(0.2f, 0.2f, 0.2f, 1));
  });
  // Both rectangles share x 150 to 180 and y 140 to 190. The parent must cover the dark one there,
  // leaving only its right, top and bottom edges in view.
  behind->set_draw_behind_parent(true);
  auto* half = sketch(&root, [](Sketch& s) { s.draw_rect({30, 100, 140, 20}, {0, 0, 0, 1}); });
  half->set_modulate(Color(1, 1, 1, 0.5f));
  half->set_z_index(10);
  // Canvas layers: -1 under the root canvas whatever its items' layers, 70 above it.
  auto* back = root.add_child(std::make_unique<CanvasLayer>());
  back->set_layer(-1);
  // This fill is opaque and as large as the image: if its z index of 100 counted against the root
  // canvas, it would hide the whole scene.
  sketch(back, [](Sketch& s) {
    s.draw_rect({0, 0, 200, 200}, Color::hex_rgb(0xDDEEFF));
  })->set_z_index(100);
  auto* front = root.add_child(std::make_unique<CanvasLayer>());
  front->set_layer(70);
  // The offset moves the whole layer, so the circle's centre at (20, 20) lands on (170, 170).
  front->set_offset({150, 150});
  sketch(front, [](Sketch& s) {
    s.draw_circle({20, 20}, 18, Color::hex_rgb(0xFF9900));
  })->set_z_index(-100);
  // As the first child of root, the layer can owe its place on top neither to tree order nor to
  // the z index of -100 inside it, only to its layer number.
  root.move_child(front, 0);
  expect_golden("drawing_order", 200, 200);
}

TEST_F(Golden, RoundedClipPerCorner) {
  auto* tile = sketch(&root, [](Sketch& s) {
    s.draw_rect({0, 0, 120, 90}, Color::hex_rgb(0xF0C040));
  });
  tile->set_position({40, 30});
  tile->set_rotation(0.2f);
  // The clip is given in the item's own coordinates, so it matches the tile's rectangle and has to
  // move and turn with it.
  tile->set_clip_rect({0, 0, 120, 90});
  tile->set_clip_children(ClipChildren::RoundedRect);
  // Four different radii show up any mix-up of corners. No two of them add up to more than 75,
  // less than the shorter side of 90, so none has to be shrunk to fit.
  tile->set_clip_corner_radii({30, 0, 12, 45});
  // Both shapes stick out of the 120 by 90 tile: the circle reaches x 140 and y -20, the bar runs
  // from -20 to 180. What is left of them shows the clip's edge.
  sketch(tile, [](Sketch& s) {
    s.draw_circle({100, 20}, 40, Color::hex_rgb(0x2277DD));
    s.draw_rect({-20, 60, 200, 10}, Color::hex_rgb(0xAA2222));
  });
  // Plain rectangular clip on a second item.
  auto* box = sketch(&root, [](Sketch& s) {
    s.draw_rect({0, 0, 60, 40}, Color(0.9f, 0.9f, 0.9f, 1));
  });
  box->set_position({20, 150});
  box->set_clip_rect({0, 0, 60, 40});
  box->set_clip_children(ClipChildren::Rect);
  // The circle is centred on the box's bottom right corner, so the clip leaves just a quarter of
  // it.
  sketch(box, [](Sketch& s) { s.draw_circle({60, 40}, 30, Color::hex_rgb(0x116633)); });
  expect_golden("rounded_clip", 200, 200);
}

TEST_F(Golden, BoxStylesAndNinePatch) {
  sketch(&root, [](Sketch& s) {
    StyleBoxFlat flat;
    flat.bg_color = Color::hex_rgb(0xFFFFFF);
    // Corners and border widths differ from one another, so a swapped corner or side changes the
    // picture.
    flat.corner_radius = {18, 4, 18, 0};
    flat.border_width = {2, 4, 6, 8};
    flat.border_color = Color::hex_rgb(0x3355AA);
    flat.shadow_color = Color(0, 0, 0, 0.4f);
    flat.shadow_size = 10;
    flat.shadow_offset = {4, 6};
    s.draw_style_box(flat, {20, 20, 110, 70});
    StyleBoxFlat blend;
    blend.bg_color = Color::hex_rgb(0xEE8844);
    blend.set_corner_radius_all(20);
    blend.set_border_width_all(8);
    blend.border_color = Color::hex_rgb(0x442211);
    blend.border_blend = true;
    s.draw_style_box(blend, {150, 20, 90, 70});
    StyleBoxFlat ring;
    // With the centre off, the background behind the ring must stay visible inside the border.
    ring.draw_center = false;
    ring.set_corner_radius_all(12);
    ring.set_border_width_all(3);
    ring.border_color = Color::hex_rgb(0x22AA66);
    s.draw_style_box(ring, {20, 120, 80, 50});
    // Nine-patch from a generated 12x12 texture with 4-texel margins.
    Image img = Image::filled(12, 12, 0x3366CCFFu);
    // Only the middle 4 by 4 texels turn light, and alpha is left as it was. The coloured frame is
    // then exactly as wide as the margins.
    for (int y = 4; y < 8; ++y)
      for (int x = 4; x < 8; ++x)
        for (int c = 0; c < 3; ++c) img.pixels[(y * 12 + x) * 4 + c] = 240;
    // Being static, the texture is made on the first run of this paint function and outlives it.
    // Later runs build img again but do not use it.
    static auto texture = Texture::from_image(img);
    StyleBoxTexture nine;
    nine.texture = texture;
    nine.texture_margin = {4, 4, 4, 4};
    s.set_texture_filter(TextureFilter::Nearest);
    s.draw_style_box(nine, {130, 115, 110, 60});
  });
  expect_golden("style_boxes", 260, 200);
}

TEST_F(Golden, PrimitivesLinesPolygonsMeshes) {
  sketch(&root, [](Sketch& s) {
    const Vector2 zigzag[] = {{10, 20}, {50, 60}, {90, 15}, {130, 70}, {170, 30}};
    s.draw_polyline(zigzag, Color::hex_rgb(0x202020), 5, true);
    s.draw_line({10, 90}, {190, 100}, Color::hex_rgb(0xCC2244), -1, true);
    s.draw_dashed_line({10, 110}, {190, 110}, Color::hex_rgb(0x3344AA), 2, 8);
    // Concave arrow with per-vertex colours.
    const Vector2 arrow[] = {{20, 130}, {90, 130}, {90, 120}, {120, 150},
                             {90, 180}, {90, 170}, {20, 170}, {40, 150}};
    // One colour for each of the arrow's eight points, in the same order.
    const Color colors[] = {Color(1, 0, 0), Color(1, 1, 0), Color(0, 1, 0), Color(0, 1, 1),
                            Color(0, 0, 1), Color(1, 0, 1), Color(1, 1, 1), Color(0, 0, 0)};
    s.draw_polygon(arrow, colors);
    s.draw_circle({160, 150}, 25, Color::hex_rgb(0x55AA33));
    // At radius 32 and width 3 the arc's inner edge is at 30.5, which leaves a gap around the
    // circle of radius 25.
    s.draw_arc({160, 150}, 32, 0, 4.0f, 24, Color::hex_rgb(0x222266), 3, true);
    s.draw_soft_spot({60, 215}, 20, Color(1, 0.6f, 0, 0.9f));
    const Vector2 pts[] = {{120, 200}, {190, 200}, {155, 235}};
    const Vector2 uvs[] = {{0, 0}, {1, 0}, {0.5f, 1}};
    const Color mesh_colors[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    const int indices[] = {0, 1, 2};
    s.draw_mesh(pts, uvs, mesh_colors, indices);
    // Set last, so that of all the shapes only the next rectangle is drawn under it. That one is
    // centred on its own origin and therefore turns and flattens about (100, 225).
    s.draw_set_transform({100, 225}, 0.5f, {1, 0.5f});
    s.draw_rect({-10, -10, 20, 20}, Color(0, 0, 0, 0.7f));
  });
  expect_golden("primitives", 200, 240);
}

TEST_F(Golden, TextWeightsOutlineShadowFallback) {
  sketch(&root, [](Sketch& s) {
    auto regular = game_font();
    auto heavy = game_font_variation(690);
    auto slanted = game_font_variation(490, 0.2f);
    // Shadow, then outline, then fill: the order labels use.
    s.draw_string(regular, {13, 43}, "Plinvor ✓", HorizontalAlignment::Left, -1, 28,
                  Color(0, 0, 0, 0.35f));
    s.draw_string_outline(regular, {10, 40}, "Plinvor ✓", HorizontalAlignment::Left, -1, 28, 3,
                          Color::hex_rgb(0x1A237E));
    // The fill has the outline's position and comes after it, so it covers the part of the outline
    // that runs inside the letters.
    s.draw_string(regular, {10, 40}, "Plinvor ✓", HorizontalAlignment::Left, -1, 28,
                  Color::hex_rgb(0xFFD54F));
    s.draw_string(heavy, {12, 82}, "Combo ×3 · ¡Olé! …", HorizontalAlignment::Left, -1, 22,
                  Color(0, 0, 0, 0.4f));
    s.draw_string_outline(heavy, {10, 80}, "Combo ×3 · ¡Olé! …", HorizontalAlignment::Left, -1, 22,
                          2, Color::hex_rgb(0xFFFFFF));
    s.draw_string(heavy, {10, 80}, "Combo ×3 · ¡Olé! …", HorizontalAlignment::Left, -1, 22,
                  Color::hex_rgb(0x202124));
    s.draw_string(slanted, {10, 112}, "Größe’s ŁĄ", HorizontalAlignment::Left, -1, 20,
                  Color::hex_rgb(0x53555A));
    // The width of 240 is that of the image, so the word is centred in the whole picture.
    s.draw_string(regular, {0, 140}, "centred", HorizontalAlignment::Center, 240, 14,
                  Color::hex_rgb(0x000000));
  });
  // The pale blue background lets the white outline of the second line stand out.
  expect_golden("text", 240, 150, Color::hex_rgb(0xB3D4FC));
}

TEST_F(Golden, RegionSpriteNearestAndBase64Png) {
  // A 4x4 checker sheet: the region is its top-right 2x2 quarter, magnified with nearest.
  Image sheet = Image::filled(4, 4, 0x000000FFu);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Red carries the checker, green tells the left half from the right and blue the top from
      // the bottom. A region cut from the wrong quarter therefore has the wrong colours: the top
      // right one has green 200 and blue 60.
      const bool light = (x + y) % 2 == 0;
      std::uint8_t* p = &sheet.pixels[(y * 4 + x) * 4];
      p[0] = light ? 250 : 30;
      p[1] = x >= 2 ? 200 : 40;
      p[2] = y >= 2 ? 220 : 60;
    }
  auto sheet_texture = Texture::from_image(sheet);
  // 2x2 PNG (red, green / blue, white) as Base64.
  static const char* kPng =
      "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAE0lEQVR4nGP4z8DAcAKIGf4DAQAd/"
      "wXE3IBfUQAAAABJRU5ErkJggg==";
  auto from_base64 = texture_from_base64_png(kPng);
  // Region sprite: not centred, offset, nearest filtering inherited from its parent.
  auto* holder = sketch(&root, [](Sketch&) {});
  holder->set_texture_filter(TextureFilter::Nearest);
  auto* sprite = holder->add_child(std::make_unique<Sprite>());
  sprite->set_texture(sheet_texture);
  sprite->set_region_rect({2, 0, 2, 2});
  sprite->set_centered(false);
  sprite->set_offset({0.25f, 0.125f});
  sprite->set_position({0, 5});
  // Two texels at scale 40 make 80 pixels, and the offset of (0.25, 0.125) becomes (10, 5). With
  // the position of (0, 5) the sprite fills x 10 to 90 and y 10 to 90.
  sprite->set_scale({40, 40});
  Gradient gradient;
  gradient.stops = {{0, Color(1, 0, 0)}, {0.5f, Color(1, 1, 0)}, {1, Color(0, 0, 1, 0.2f)}};
  auto linear = make_gradient_texture(gradient, 64, 8);
  auto radial =
      make_gradient_texture(gradient, 32, 32, GradientFill::Radial, {0.5f, 0.5f}, {1.0f, 0.5f});
  // The textures are captured by value, so the paint function holds on to them itself.
  auto* pictures = sketch(&root, [from_base64, linear, radial](Sketch& s) {
    s.draw_texture_rect(from_base64, {110, 10, 80, 80});
    s.draw_texture_rect(linear, {200, 10, 90, 30});
    s.draw_texture_rect(radial, {210, 50, 40, 40});
  });
  pictures->set_texture_filter(TextureFilter::Nearest);
  // A minified checker through mipmaps averages to grey instead of aliasing.
  Image fine = Image::filled(64, 64, 0xFFFFFFFFu);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x + y) % 2)
        for (int c = 0; c < 3; ++c) fine.pixels[(y * 64 + x) * 4 + c] = 0;
  auto mipmapped = Texture::from_image(fine, true);
  auto* minified = sketch(&root, [mipmapped](Sketch& s) {
    // 64 texels shrink to 16 pixels, so each pixel stands for a block of 4 by 4 texels, 8 white
    // and 8 black.
    s.draw_texture_rect(mipmapped, {260, 55, 16, 16});
  });
  minified->set_texture_filter(TextureFilter::LinearMipmap);
  expect_golden("sprites", 300, 100);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The root here is a Control with a size instead of the fixture's plain Node, so this test does
// its own check for a context and its own comparison.
TEST(GoldenGallery, EveryControlAndPrimitive) {
  if (!testing::shared_gl_window()) GTEST_SKIP() << "no GL context";
  Control root;
  root.set_size({kGalleryWidth, kGalleryHeight});
  build_render_gallery(root);
  const Image image = testing::render_scene(root, kGalleryWidth, kGalleryHeight);
  const auto result = testing::match_golden("gallery", image);
  EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
}  // namespace engine

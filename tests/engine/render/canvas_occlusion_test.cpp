// A full-screen opaque layer hides what was drawn before it, and nothing else; an opaque
// rectangle cuts its area out of shaded drawing below it (and out of large plain fills), with
// the same pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_occlusion.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/image.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/picture_cache.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/style_box.hpp"
#include "engine/render/texture.hpp"
#include "golden_support.hpp"

namespace engine {
namespace {

constexpr int kWidth = 64, kHeight = 96;
const Rect2 kScreen(0, 0, kWidth, kHeight);

std::shared_ptr<ShaderMaterial> shader(BlendMode mode) {
  auto m = std::make_shared<ShaderMaterial>(Shader::from_source("void fragment() {}"));
  m->set_blend_mode(mode);
  return m;
}

DrawCommand rect(const Rect2& r, Color c = {1, 0, 0, 1}) {
  RoundedRectCommand body;
  body.rect = r;
  body.color = c;
  return {Transform2D(), body};
}

DrawCommand picture(std::shared_ptr<Texture> texture, const Rect2& r) {
  TextureRectCommand body;
  body.texture = std::move(texture);
  body.rect = r;
  return {Transform2D(), body};
}

// Earlier drawing in a batch of its own (a material of its own), then `cover`.
struct Frame {
  std::shared_ptr<ShaderMaterial> earlier = shader(BlendMode::Mix);
  CanvasBatcher batcher;
  void draw_earlier() {
    ItemDrawState item;
    item.material = earlier.get();
    batcher.add_command(rect({10, 10, 20, 20}), item);
  }
  // Whether the first batch (the earlier drawing) is hidden.
  bool earlier_hidden() const { return hidden_batches(batcher, kWidth, kHeight).at(0); }
};

TEST(CanvasOcclusion, OnlyAWholeScreenOfOpaquePaintHidesWhatLiesBelow) {
  auto opaque_material = shader(BlendMode::Opaque);
  auto mixed_material = shader(BlendMode::Mix);
  auto opaque_texture = Texture::from_image(Image::filled(8, 8, 0x336699FFu));
  Image holed = Image::filled(8, 8, 0x336699FFu);
  holed.pixels[3] = 0;  // one pixel see-through
  auto holed_texture = Texture::from_image(holed);
  struct Case {
    std::string what;
    std::function<void(CanvasBatcher&)> cover;
    bool hides;
  };
  const Case cases[] = {
      {"opaque colour over the screen, its edge antialiased",
       [](CanvasBatcher& b) { b.add_command(rect(kScreen), {}); }, false},
      {"opaque colour reaching past the screen",
       [](CanvasBatcher& b) {
         b.add_command(rect({-30, -30, 200, 200}), {});
       },
       true},
      {"translucent colour",
       [](CanvasBatcher& b) {
         b.add_command(rect(kScreen, {1, 0, 0, 0.5f}), {});
       },
       false},
      {"opaque colour short of the bottom row",
       [](CanvasBatcher& b) {
         b.add_command(rect({0, 0, kWidth, kHeight - 1}), {});
       },
       false},
      {"a shader that says it is opaque",
       [&](CanvasBatcher& b) {
         ItemDrawState item;
         item.material = opaque_material.get();
         b.add_command(rect(kScreen, {1, 1, 1, 0}), item);
       },
       true},
      {"a shader that blends",
       [&](CanvasBatcher& b) {
         ItemDrawState item;
         item.material = mixed_material.get();
         b.add_command(rect(kScreen), item);
       },
       false},
      {"an opaque picture",
       [&](CanvasBatcher& b) {
         ItemDrawState item;
         item.filter = TextureFilter::Nearest;
         b.add_command(picture(opaque_texture, kScreen), item);
       },
       true},
      {"a picture with one clear pixel",
       [&](CanvasBatcher& b) {
         ItemDrawState item;
         item.filter = TextureFilter::Nearest;
         b.add_command(picture(holed_texture, kScreen), item);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f;
    f.draw_earlier();
    c.cover(f.batcher);
    EXPECT_EQ(f.earlier_hidden(), c.hides);
  }
}

TEST(CanvasOcclusion, ScreenCopiesGroupsAndOpenClipsKeepWhatTheyNeed) {
  auto cover = [](CanvasBatcher& b) { b.add_command(rect({-1, -1, kWidth + 2, kHeight + 2}), {}); };
  {
    SCOPED_TRACE("a screen copy reads what lies before it");
    Frame f;
    f.draw_earlier();
    f.batcher.add_screen_copy({}, false);
    f.draw_earlier();  // after the copy: hidden again
    cover(f.batcher);
    const std::vector<bool> hidden = hidden_batches(f.batcher, kWidth, kHeight);
    ASSERT_EQ(hidden.size(), 4u);
    EXPECT_FALSE(hidden[0]);
    EXPECT_FALSE(hidden[1]);
    EXPECT_TRUE(hidden[2]);
    EXPECT_FALSE(hidden[3]);
  }
  {
    SCOPED_TRACE("a cover inside a group covers the group's picture, not the screen");
    Frame f;
    f.draw_earlier();
    f.batcher.begin_group();
    cover(f.batcher);
    f.batcher.end_group({1, 1, 1, 0.5f});
    EXPECT_FALSE(f.earlier_hidden());
  }
  {
    SCOPED_TRACE("a cover inside a clip covers only the clip");
    Frame f;
    f.draw_earlier();
    f.batcher.push_clip({0, 0, 20, 20}, {}, Transform2D());
    cover(f.batcher);
    f.batcher.pop_clip();
    EXPECT_FALSE(f.earlier_hidden());
  }
  {
    SCOPED_TRACE("a clip wholly before the cover goes with what it held");
    Frame f;
    f.draw_earlier();
    f.batcher.push_clip({0, 0, 20, 20}, {}, Transform2D());
    f.draw_earlier();
    f.batcher.pop_clip();
    cover(f.batcher);
    const std::vector<bool> hidden = hidden_batches(f.batcher, kWidth, kHeight);
    EXPECT_TRUE(std::all_of(hidden.begin(), hidden.end() - 1, [](bool h) { return h; }));
    EXPECT_FALSE(hidden.back());
  }
}

// A shaded backdrop over the whole screen with a rounded opaque panel (and a translucent mark)
// over it, drawn as `extra` says; the cut must leave the picture as it was, to rounding.
class CoveredTriangles : public ::testing::Test {
 protected:
  static constexpr int kW = 200, kH = 300;
  void SetUp() override {
    Window* window = testing::shared_gl_window();
    if (!window) GTEST_SKIP() << "no GL context (SDL_VIDEODRIVER=offscreen?)";
    renderer = CanvasRenderer::create(window->shader_version_line());
    target = RenderTarget::create(kW, kH);
    ASSERT_TRUE(renderer && target);
    // UV, screen and local positions all vary across the backdrop, and it lets the clear show.
    backdrop->set_shader(Shader::from_source(
        "void fragment() { COLOR = vec4(UV.x, SCREEN_UV.y, fract(LOCAL_POSITION.x / 37.0), "
        "0.6 + 0.4 * UV.y); }"));
  }
  void draw(CanvasBatcher& b, const std::function<void(CanvasBatcher&)>& extra,
            TextureFilter filter = TextureFilter::Linear) {
    ItemDrawState shaded;
    shaded.material = backdrop.get();
    shaded.filter = filter;
    b.add_command(picture(gradient, {-3, -2, kW + 5, kH + 4}), shaded);
    extra(b);
    ItemDrawState mark;
    mark.material = backdrop.get();
    b.add_command(rect({60, 120, 90, 40}, {1, 1, 1, 0.5f}), mark);
  }
  Image pixels(const CanvasBatcher& b) {
    target->bind();
    renderer->clear(kW, kH);
    renderer->draw(b, kW, kH);
    return target->read_pixels();
  }
  // Cuts `cut` (drawn as `whole` is) and checks it cut (or not) and kept the pixels. The cut
  // triangles interpolate from corners of their own, so a value may round the other way: never
  // by more than one step.
  void expect_cut_keeps_pixels(const CanvasBatcher& whole, CanvasBatcher& cut, bool cuts) {
    cut_covered_triangles(cut, kW, kH);
    EXPECT_EQ(cut.triangle_area() < whole.triangle_area() - 10000, cuts)
        << whole.triangle_area() << " -> " << cut.triangle_area();
    const Image before = pixels(whole), after = pixels(cut);
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < before.pixels.size(); ++i)
      worst = std::max(worst, std::abs(int(before.pixels[i]) - int(after.pixels[i])));
    EXPECT_LE(worst, 1);
  }
  std::shared_ptr<ShaderMaterial> backdrop = std::make_shared<ShaderMaterial>();
  std::shared_ptr<Texture> gradient = Texture::from_image(Image::filled(4, 4, 0xFF8040FFu));
  std::unique_ptr<CanvasRenderer> renderer;
  std::unique_ptr<RenderTarget> target;
};

TEST_F(CoveredTriangles, AnOpaquePanelCutsWhatLiesUnderItWithTheSamePixels) {
  RoundedRectCommand panel;
  panel.rect = {23.5f, 41.25f, 150, 190};
  panel.radii = {18, 18, 18, 18};
  panel.color = {0.2f, 0.3f, 0.4f, 1};
  auto solid_panel = [&](CanvasBatcher& b) { b.add_command({Transform2D(), panel}, {}); };
  auto opaque_shader = std::make_shared<ShaderMaterial>(
      Shader::from_source("void fragment() { COLOR = vec4(0.2, 0.3, 0.4, 1.0); }"));
  opaque_shader->set_blend_mode(BlendMode::Opaque);
  struct Case {
    std::string what;
    std::function<void(CanvasBatcher&)> extra;
    bool cuts;
  };
  const Case cases[] = {
      {"an opaque panel", solid_panel, true},
      {"a panel whose shader says it is opaque",
       [&](CanvasBatcher& b) {
         ItemDrawState item;
         item.material = opaque_shader.get();
         RoundedRectCommand clear = panel;
         clear.color.a = 0;  // the shader paints it opaque all the same
         b.add_command({Transform2D(), clear}, item);
       },
       true},
      {"a translucent panel",
       [&](CanvasBatcher& b) {
         RoundedRectCommand faint = panel;
         faint.color.a = 0.9f;
         b.add_command({Transform2D(), faint}, {});
       },
       false},
      {"a panel inside a clip covers only the clip",
       [&](CanvasBatcher& b) {
         b.push_clip({0, 0, 100, 100}, {}, Transform2D());
         solid_panel(b);
         b.pop_clip();
       },
       false},
      {"a screen copy reads the backdrop before the panel",
       [&](CanvasBatcher& b) {
         b.add_screen_copy({}, false);
         solid_panel(b);
       },
       false},
      {"a panel too small to pay for its cuts",
       [&](CanvasBatcher& b) {
         RoundedRectCommand small = panel;
         small.rect = {30, 30, 50, 50};
         b.add_command({Transform2D(), small}, {});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CanvasBatcher whole, cut;
    draw(whole, c.extra);
    draw(cut, c.extra);
    expect_cut_keeps_pixels(whole, cut, c.cuts);
  }
  // Texel by texel, a corner that rounds the other way would pick the next texel.
  CanvasBatcher whole, nearest;
  draw(whole, solid_panel, TextureFilter::Nearest);
  draw(nearest, solid_panel, TextureFilter::Nearest);
  cut_covered_triangles(nearest, kW, kH);
  EXPECT_EQ(nearest.triangle_area(), whole.triangle_area());
}

// Plain colour under an opaque panel: a board's frame under its floor is cut, as that spares a
// great many pixels of fill and blend; a small patch is not worth its extra triangles.
TEST_F(CoveredTriangles, PlainColourIsCutWhereTheCutSparesAGreatManyPixels) {
  RoundedRectCommand panel;
  panel.rect = {23.5f, 41.25f, 150, 190};
  panel.radii = {18, 18, 18, 18};
  panel.color = {0.2f, 0.3f, 0.4f, 1};
  struct Case {
    std::string what;
    Rect2 under;
    bool cuts;
  };
  const Case cases[] = {
      {"a frame the size of the board", {10, 30, 176, 214}, true},
      {"a patch smaller than a cut pays for", {40, 60, 60, 60}, false},
  };
  // The floor a material of its own, as a board's is: a batch of its own after the frame.
  const std::shared_ptr<ShaderMaterial> floor = shader(BlendMode::Opaque);
  ItemDrawState on_floor;
  on_floor.material = floor.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CanvasBatcher whole, cut;
    for (CanvasBatcher* b : {&whole, &cut}) {
      b->add_command(rect(c.under, {0.9f, 0.5f, 0.2f, 0.7f}), {});
      b->add_command({Transform2D(), panel}, on_floor);
    }
    expect_cut_keeps_pixels(whole, cut, c.cuts);
  }
}

// A picture's texels: premultiplied colours that vary from texel to texel under the given
// alpha, so a texel read from the wrong place shows.
template <class AlphaOf>
Image premultiplied_pattern(int width, int height, AlphaOf alpha_of) {
  Image texels = Image::filled(width, height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &texels.pixels[std::size_t(4 * (y * width + x))];
      const std::uint8_t alpha = alpha_of(x, y);
      p[0] = std::uint8_t(std::min<int>(alpha, x * 5 % 256));
      p[1] = std::uint8_t(std::min<int>(alpha, y * 3 % 256));
      p[2] = std::uint8_t(std::min<int>(alpha, (x ^ y) % 256));
      p[3] = alpha;
    }
  }
  return texels;
}

// A cached item's picture (read texel for texel, premultiplied) under an opaque panel: the cut
// leaves every pixel exactly as it was.
TEST_F(CoveredTriangles, APictureUnderAnOpaquePanelIsCutTexelForTexel) {
  auto atlas = Texture::from_image(premultiplied_pattern(
      kW, kH, [](int x, int y) { return std::uint8_t(128 + (x * 7 + y * 3) % 128); }));
  PictureCache board;
  board.width = kW;
  board.height = kH;
  board.place = {0, 0, kW, kH};
  RoundedRectCommand panel;
  panel.rect = {23.5f, 41.25f, 150, 190};
  panel.radii = {18, 18, 18, 18};
  panel.color = {0.2f, 0.3f, 0.4f, 1};
  auto draw_board = [&](CanvasBatcher& b) {
    b.add_picture_quad(board, atlas.get());
    b.add_command({Transform2D(), panel}, {});
  };
  CanvasBatcher whole, cut;
  draw_board(whole);
  draw_board(cut);
  cut_covered_triangles(cut, kW, kH);
  EXPECT_LT(cut.triangle_area(), whole.triangle_area() - 10000);
  EXPECT_EQ(pixels(cut).pixels, pixels(whole).pixels);
}

// Pictures of cells over the picture of their board, all one batch: each cell's opaque pixels
// cut the backdrop and the board's picture drawn before it, and every pixel stays as it was.
TEST_F(CoveredTriangles, APicturesOpaquePixelsCutWhatLiesUnderItsQuad) {
  constexpr int kCell = 70, kCore = 50, kMargin = (kCell - kCore) / 2;
  auto atlas = Texture::from_image(premultiplied_pattern(kW + kCell, kH, [](int x, int y) {
    const bool core =
        x >= kW + kMargin && x < kW + kMargin + kCore && y >= kMargin && y < kMargin + kCore;
    return core ? std::uint8_t(255) : std::uint8_t(128 + (x * 7 + y * 3) % 120);
  }));
  PictureCache board;
  board.width = kW;
  board.height = kH;
  board.place = {0, 0, kW, kH};
  struct Case {
    std::string what;
    std::vector<Rect2> opaque;  // what the cells' pictures say of themselves
    bool cuts;
  };
  const Case cases[] = {
      {"cells with an opaque middle", {Rect2(kMargin, kMargin, kCore, kCore)}, true},
      {"cells that hold nothing opaque", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PictureCache> cells(3);
    for (int i = 0; i < 3; ++i) {
      cells[i].x = 12 + 61 * i;
      cells[i].y = 40 + 50 * i;
      cells[i].width = cells[i].height = kCell;
      cells[i].place = {kW, 0, kCell, kCell};
      cells[i].opaque = c.opaque;
    }
    auto pictures = [&](CanvasBatcher& b) {
      b.add_picture_quad(board, atlas.get());
      for (const PictureCache& cell : cells) b.add_picture_quad(cell, atlas.get());
    };
    CanvasBatcher whole, cut;
    draw(whole, pictures);
    draw(cut, pictures);
    expect_cut_keeps_pixels(whole, cut, c.cuts);
  }
}

// Tiles whose shader declares an opaque core (a board of them, at fractional places) cut that
// core out of the backdrop below, and only while it is sure to be opaque; the pixels between
// and around the tiles, where the backdrop's pieces meet, stay as they were.
TEST_F(CoveredTriangles, TilesWithADeclaredOpaqueCoreCutItOutOfWhatLiesBelow) {
  auto tile_shader = [](BlendMode mode, std::uint32_t full_bytes) {
    auto m = std::make_shared<ShaderMaterial>(Shader::from_source(
        "void fragment() { vec2 p = abs(UV * 2.0 - 1.0);"
        " COLOR = vec4(0.9, 0.5 * VERTEX_COLOR.g, 0.1,"
        " (max(p.x, p.y) < 0.8 ? 1.0 : 0.3) * VERTEX_COLOR.a); }"));
    m->set_blend_mode(mode);
    m->set_opaque_inset(ShaderMaterial::OpaqueInset{{0.12f, 0.12f}, full_bytes});
    return m;
  };
  struct Case {
    std::string what;
    std::shared_ptr<ShaderMaterial> material;
    Color modulate;
    bool cuts;
  };
  const Case cases[] = {
      {"opaque tiles", tile_shader(BlendMode::Mix, 0xFF000000u), {1, 1, 1, 1}, true},
      {"tiles fading in", tile_shader(BlendMode::Mix, 0xFF000000u), {1, 1, 1, 0.6f}, false},
      {"a byte the core needs full is not",
       tile_shader(BlendMode::Mix, 0xFF00FF00u), {1, 0.5f, 1, 1}, false},
      {"added light, not paint", tile_shader(BlendMode::Add, 0xFF000000u), {1, 1, 1, 1}, false},
  };
  auto board_paint = std::make_shared<ShaderMaterial>(
      Shader::from_source("void fragment() { COLOR = vec4(UV.x, 0.2, 0.9, 1.0); }"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto tiles = [&](CanvasBatcher& b) {
      // A board under them whose diagonal runs through pixel centres: a cut corner that misses
      // the diagonal of the uncut triangle beside it by a rounding step leaves a pixel undrawn.
      ItemDrawState board;
      board.material = board_paint.get();
      b.add_command(picture(gradient, {-50.5f, -0.5f, 300, 300}), board);
      ItemDrawState item;
      item.material = c.material.get();
      item.modulate = c.modulate;
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
          b.add_command(picture(gradient, {17.3f + 55.5f * col, 21.7f + 55.5f * row, 48.6f, 48.6f}),
                        item);
    };
    CanvasBatcher whole, cut;
    draw(whole, tiles);
    draw(cut, tiles);
    expect_cut_keeps_pixels(whole, cut, c.cuts);
  }
}

// The same tiles as one instanced draw: each instance's quad, placed on screen as the vertex
// stage places it, cuts its declared core out of the backdrop while it is an axis-aligned
// rectangle at full opacity (its own colour times the item's) and the draw is not culled away.
TEST_F(CoveredTriangles, InstancesWithADeclaredOpaqueCoreCutItOutOfWhatLiesBelow) {
  auto tile = std::make_shared<ShaderMaterial>(Shader::from_source(
      "void fragment() { vec2 p = abs(UV * 2.0 - 1.0);"
      " COLOR = vec4(0.9, 0.5 * VERTEX_COLOR.g, INSTANCE_CUSTOM.x,"
      " (max(p.x, p.y) < 0.8 ? 1.0 : 0.3) * VERTEX_COLOR.a); }"));
  tile->set_opaque_inset(ShaderMaterial::OpaqueInset{{0.12f, 0.12f}, 0xFF000000u});
  struct Case {
    std::string what;
    Color instance_color;
    float turn;               // each instance's, in radians
    Transform2D item;         // the draw's own placement
    std::optional<Rect2> cull;
    bool cuts;
  };
  const Case cases[] = {
      {"opaque instances", {1, 1, 1, 1}, 0, Transform2D(), std::nullopt, true},
      {"placed and scaled by their item", {1, 0.5f, 1, 1}, 0,
       Transform2D({0.9f, 0}, {0, 1.1f}, {7.25f, -3.5f}), std::nullopt, true},
      {"instances fading", {1, 1, 1, 0.999f}, 0, Transform2D(), std::nullopt, false},
      {"turned instances", {1, 1, 1, 1}, 0.3f, Transform2D(), std::nullopt, false},
      {"culled away: none is drawn", {1, 1, 1, 1}, 0, Transform2D(), Rect2(-900, 0, 10, 10),
       false},
  };
  Node2D root;
  auto* quads = root.make_child<InstancedQuads>();
  quads->set_quad_size({48.6f, 48.6f});
  quads->set_texture(gradient);
  quads->set_instance_count(12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quads->set_custom_cull_rect(c.cull);
    for (int i = 0; i < 12; ++i) {
      const Vector2 at(41.6f + 55.5f * float(i % 3), 46.0f + 55.5f * float(i / 3));
      Transform2D placed = Transform2D::from_rotation(c.turn);
      placed.origin = at;
      quads->set_instance_transform(i, placed);
      quads->set_instance_color(i, c.instance_color);
      quads->set_instance_custom_data(i, Color(0.1f * float(i % 4), 0, 0, 0));
    }
    auto tiles = [&](CanvasBatcher& b) {
      ItemDrawState item;
      item.material = tile.get();
      item.transform = c.item;
      b.add_instances(*quads, item);
    };
    CanvasBatcher whole, cut;
    draw(whole, tiles);
    draw(cut, tiles);
    expect_cut_keeps_pixels(whole, cut, c.cuts);
  }
}

// A rounded panel's middle, its corners worked out apart, may miss a straight side by a rounding
// step (a board's frame under its floor tiles): a plain fill is still cut by the tiles' cores
// where no pixel centre lies that close to the side, and keeps every pixel; where one does, it
// is left whole.
TEST_F(CoveredTriangles, AFillWhoseCornersMissTheirSideByARoundingStepIsCutWhereNoPixelTellsIt) {
  auto tile = std::make_shared<ShaderMaterial>(
      Shader::from_source("void fragment() { COLOR = vec4(0.9, 0.5, 0.1, 1.0); }"));
  tile->set_opaque_inset(ShaderMaterial::OpaqueInset{{0.1f, 0.1f}, 0xFF000000u});
  const std::shared_ptr<ShaderMaterial> frame_paint = shader(BlendMode::Mix);
  struct Case {
    std::string what;
    float top_left_y, top_right_y;  // the middle's top corners; the side is y = 30.2 elsewhere
    bool cuts;
  };
  const Case cases[] = {
      {"a step off, far from pixel centres", 30.2f, 30.20003f, true},
      {"on the side", 30.2f, 30.2f, true},
      {"a step off across a row of pixel centres", 30.4995f, 30.5003f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto board = [&](CanvasBatcher& b) {
      // The middle and a strip above it that shares its top corners, as a panel's edge does.
      MeshCommand frame;
      frame.points = {{12.3f, c.top_left_y}, {180.7f, c.top_right_y}, {180.7f, 260.9f},
                      {12.3f, 260.9f},       {12.3f, 20.6f},          {180.7f, 20.6f}};
      frame.colors = {Color(0.3f, 0.2f, 0.6f, 1)};
      frame.indices = {0, 1, 2, 0, 2, 3, 4, 5, 1, 4, 1, 0};
      // Shaded, as a lit frame is: worth a cut from a small one on.
      ItemDrawState shaded;
      shaded.material = frame_paint.get();
      b.add_command({Transform2D(), frame}, shaded);
      ItemDrawState item;
      item.material = tile.get();
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
          b.add_command(picture(gradient, {17.3f + 55.5f * col, 31.7f + 55.5f * row, 48.6f, 48.6f}),
                        item);
    };
    CanvasBatcher whole, cut;
    board(whole);
    board(cut);
    expect_cut_keeps_pixels(whole, cut, c.cuts);
  }
}

// A fill whose core is said to be covered by what is drawn next leaves out that core, keeping
// its antialiased edge, only where the cover is sure to paint over it: plain colour at full
// opacity, unlit or under a canvas tint at full alpha. One whose edge is said to be covered
// too is then left out whole, and drawn whole where the cover lets it show.
TEST(CoveredFill, LeavesOutItsCoreOnlyAtFullOpacityOfPlainColour) {
  const auto material = shader(BlendMode::Mix);
  struct Case {
    std::string what;
    float alpha;
    Material* material;
    float canvas_alpha;  // < 0: an unlit canvas
    bool left_out;
  };
  const Case cases[] = {
      {"opaque plain colour", 1.0f, nullptr, -1, true},
      {"under a canvas tint at full alpha", 1.0f, nullptr, 1.0f, true},
      {"faded: the cover lets it show", 0.5f, nullptr, -1, false},
      {"under a translucent canvas tint", 1.0f, nullptr, 0.5f, false},
      {"through a material", 1.0f, material.get(), -1, false},
  };
  auto triangles = [](const Case& c, bool core_covered, bool edge_covered = false) {
    DrawCommand command = rect({8, 8, 40, 40});
    std::get<RoundedRectCommand>(command.body).radii = {6, 6, 6, 6};
    std::get<RoundedRectCommand>(command.body).core_covered = core_covered;
    std::get<RoundedRectCommand>(command.body).edge_covered = edge_covered;
    CanvasBatcher batcher;
    if (c.canvas_alpha >= 0) {
      LightSet set;
      set.modulate = Color(1, 1, 1, c.canvas_alpha);
      batcher.begin_light_set(std::move(set));
    }
    ItemDrawState item;
    item.modulate.a = c.alpha;
    item.material = c.material;
    batcher.add_command(command, item);
    return batcher.indices().size() / 3;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t whole = triangles(c, false), edge = triangles(c, true);
    EXPECT_GT(edge, 0u);  // the soft edge is always drawn
    EXPECT_EQ(edge < whole, c.left_out) << whole << " -> " << edge;
    EXPECT_EQ(triangles(c, true, true), c.left_out ? 0u : whole);
  }
}

// A feathered rect whose core nothing ever shows (a box's glow under a fading box) draws its
// soft edge alone, at any opacity: what a covered core leaves at full opacity, and at half
// opacity, where a covered core is drawn again, still only the edge. A box style hands its
// shadow the flag.
TEST(HiddenCore, AFeatheredRectDrawsItsSoftEdgeAloneAtAnyOpacity) {
  auto triangles = [](float alpha, bool covered, bool hidden) {
    DrawCommand command = rect({8, 8, 40, 40});
    auto& body = std::get<RoundedRectCommand>(command.body);
    body.radii = {6, 6, 6, 6};
    body.feather = 8;
    body.core_covered = covered;
    body.core_hidden = hidden;
    CanvasBatcher batcher;
    ItemDrawState item;
    item.modulate.a = alpha;
    batcher.add_command(command, item);
    return batcher.indices().size() / 3;
  };
  for (const float alpha : {1.0f, 0.5f}) {
    SCOPED_TRACE(alpha);
    const std::size_t whole = triangles(alpha, false, false), edge = triangles(alpha, false, true);
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, whole);
    EXPECT_EQ(edge, triangles(1.0f, true, false));
  }
  for (const bool hidden : {false, true}) {
    testing::Sketch box([&](testing::Sketch& s) {
      StyleBoxFlat style;
      style.set_corner_radius_all(5);
      style.shadow_size = 8;
      style.shadow_core_hidden = hidden;
      s.draw_style_box(style, {10, 10, 72, 72});
    });
    box.update_draw_commands();
    ASSERT_FALSE(box.draw_commands().empty());
    const auto* shadow = std::get_if<RoundedRectCommand>(&box.draw_commands().front().body);
    ASSERT_NE(shadow, nullptr);
    EXPECT_GT(shadow->feather, 0.0f);
    EXPECT_EQ(shadow->core_hidden, hidden);
  }
}

// A picture knows the whole pixels its content painted fully opaque (an antialiased plate's
// inside its soft edge): what a later wash leaves opaque, a shader's declared core, never what
// was faded, too small to pay for a cut, or clipped.
TEST(OpaquePicturePixels, AreTheWholePixelsItsContentPaintsFullyOpaque) {
  auto tile = shader(BlendMode::Mix);
  tile->set_opaque_inset(ShaderMaterial::OpaqueInset{{0.1f, 0.1f}, 0xFF000000u});
  struct Case {
    std::string what;
    std::function<void(CanvasBatcher&)> content;
    std::vector<Rect2> opaque;
  };
  const Case cases[] = {
      {"a plate at a fractional place, to its whole pixels",
       [](CanvasBatcher& b) {
         b.add_command(rect({4.5f, 6.25f, 50, 60}), {});
       },
       {Rect2(5, 7, 49, 58)}},
      {"a plate under a translucent wash",
       [](CanvasBatcher& b) {
         b.add_command(rect({4.5f, 6.25f, 50, 60}), {});
         b.add_command(rect({0, 0, 64, 96}, {1, 1, 1, 0.4f}), {});
       },
       {Rect2(5, 7, 49, 58)}},
      {"a plate and a smaller one on it",
       [](CanvasBatcher& b) {
         b.add_command(rect({4.5f, 6.25f, 50, 60}), {});
         b.add_command(rect({10, 10, 40, 40}, {0, 0, 1, 1}), {});
       },
       {Rect2(5, 7, 49, 58)}},
      {"a faded plate",
       [](CanvasBatcher& b) {
         b.add_command(rect({4.5f, 6.25f, 50, 60}, {1, 0, 0, 0.99f}), {});
       },
       {}},
      {"a plate too small to pay for a cut",
       [](CanvasBatcher& b) {
         b.add_command(rect({4, 4, 20, 20}), {});
       },
       {}},
      {"a tile's declared core",
       [&](CanvasBatcher& b) {
         ItemDrawState item;
         item.material = tile.get();
         b.add_command(rect({2, 2, 60, 80}), item);
       },
       {Rect2(9, 11, 46, 62)}},
      {"a plate in a stencil clip",
       [](CanvasBatcher& b) {
         b.push_clip({0, 0, 64, 96}, {20, 20, 20, 20}, Transform2D());
         b.add_command(rect({4.5f, 6.25f, 50, 60}), {});
         b.pop_clip();
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CanvasBatcher content;
    c.content(content);
    const std::vector<Rect2> opaque = opaque_picture_pixels(content, kWidth, kHeight);
    ASSERT_EQ(opaque.size(), c.opaque.size());
    for (std::size_t i = 0; i < opaque.size(); ++i) EXPECT_EQ(opaque[i], c.opaque[i]);
  }
}

}  // namespace
}  // namespace engine

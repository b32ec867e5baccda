// Screen copies, offscreen canvases and canvas groups: steps of the frame at their place in
// the drawing order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/screen_copy.hpp"
#include "engine/render/shader_warm_canvas.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "shader_test_support.hpp"

namespace engine::testing {
namespace {

void expect_color(const Image& image, int x, int y, Color want) {
  const Color got = pixel(image, x, y);
  EXPECT_NEAR(got.r, want.r, 2.5 / 255) << x << "," << y;
  EXPECT_NEAR(got.g, want.g, 2.5 / 255) << x << "," << y;
  EXPECT_NEAR(got.b, want.b, 2.5 / 255) << x << "," << y;
}

// Into an offscreen target and into the window, whose copies take another way (blue-first
// texels, rows from the top): the same picture either way.
TEST(ScreenCopy, LaterItemsSeeWhatWasDrawnBeforeTheCopyNotThemselves) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  for (const auto render : {&render_with, &render_to_window}) {
    SCOPED_TRACE(render == &render_with ? "offscreen target" : "window");
    Node2D root;
    add_rect(root, {0, 0}, {16, 32}, Color(1, 0, 0, 1));   // left half red, top to bottom
    add_rect(root, {16, 0}, {16, 16}, Color(0, 1, 0, 1));  // top right green
    root.make_child<ScreenCopy>()->set_region(Rect2(0, 0, 32, 24));
    Node2D* reader = add_rect(root, {0, 0}, {32, 32}, Color(0, 0, 1, 1));
    reader->set_material(
        material_from("void fragment() { COLOR = texture(SCREEN_TEXTURE, SCREEN_UV); }"));
    add_rect(root, {24, 24}, {8, 8}, Color(1, 1, 1, 1));  // after the reader: drawn over it
    const Image image = render(root, 32, 32, Color(0, 0, 0, 1));
    ASSERT_FALSE(image.empty());
    expect_color(image, 4, 4, Color(1, 0, 0, 1));
    expect_color(image, 4, 20, Color(1, 0, 0, 1));
    expect_color(image, 20, 4, Color(0, 1, 0, 1));
    expect_color(image, 20, 20, Color(0, 0, 0, 1));  // the clear colour, not the reader's blue
    expect_color(image, 28, 28, Color(1, 1, 1, 1));
  }
}

TEST(ScreenCopy, RegionCopyLeavesTheRestAsBefore) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node2D root;
  add_rect(root, {0, 0}, {32, 32}, Color(1, 0, 0, 1));
  root.make_child<ScreenCopy>();  // whole screen: red
  add_rect(root, {0, 0}, {32, 32}, Color(0, 1, 0, 1));
  root.make_child<ScreenCopy>()->set_region(Rect2(0, 0, 16, 32));  // left half now green
  Node2D* reader = add_rect(root, {0, 0}, {32, 32});
  reader->set_material(
      material_from("void fragment() { COLOR = texture(SCREEN_TEXTURE, SCREEN_UV); }"));
  const Image image = render_with(root, 32, 32);
  ASSERT_FALSE(image.empty());
  expect_color(image, 4, 16, Color(0, 1, 0, 1));
  expect_color(image, 28, 16, Color(1, 0, 0, 1));
}

// A copy stalls the rasteriser until the picture so far is done: one that no shader reads is
// left out, and one that a later region copy only partly replaces is still made.
TEST(ScreenCopy, OnlyCopiesSomethingReadsAreMade) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  const auto reader = [](Node& root) {
    add_rect(root, {0, 0}, {32, 32})
        ->set_material(
            material_from("void fragment() { COLOR = texture(SCREEN_TEXTURE, SCREEN_UV); }"));
  };
  struct Case {
    std::string what;
    std::function<void(Node&)> build;
    int copies;
  };
  const Case cases[] = {
      {"a copy nothing reads", [](Node& root) { root.make_child<ScreenCopy>(); }, 0},
      {"a copy a shader reads",
       [&](Node& root) {
         root.make_child<ScreenCopy>();
         reader(root);
       },
       1},
      {"a copy replaced by a later whole copy",
       [&](Node& root) {
         root.make_child<ScreenCopy>();
         root.make_child<ScreenCopy>();
         reader(root);
       },
       1},
      {"a copy a later region copy only partly replaces",
       [&](Node& root) {
         root.make_child<ScreenCopy>();
         root.make_child<ScreenCopy>()->set_region(Rect2(0, 0, 16, 32));
         reader(root);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node2D root;
    add_rect(root, {0, 0}, {32, 32}, Color(1, 0, 0, 1));
    c.build(root);
    ASSERT_FALSE(render_with(root, 32, 32).empty());
    EXPECT_EQ(shader_test_renderer()->stats().screen_copies, c.copies);
  }
}

// A glass over a paused round: what lies under a kept copy, the copy, an opaque reader of it
// over the whole screen and a page over the glass.
struct PausedRound {
  Node2D root;
  Node2D* behind = nullptr;
  Sprite* picture = nullptr;  // under the copy too, its pixels from a texture
  ScreenCopy* copy = nullptr;
  Node2D* glass = nullptr;
  Node2D* page = nullptr;
  PausedRound() {
    behind = add_rect(root, {0, 0}, {32, 32}, Color(1, 0.5f, 0, 1));
    picture = root.make_child<Sprite>();
    picture->set_centered(false);
    picture->set_position({24, 24});
    picture->set_texture(Texture::from_image(Image::filled(8, 8, 0xffffffff)));
    copy = root.make_child<ScreenCopy>();
    copy->set_kept(true);
    auto material = material_from(
        "void fragment() { COLOR = vec4(texture(SCREEN_TEXTURE, SCREEN_UV).rgb * 0.5, 1.0); }");
    material->set_blend_mode(BlendMode::Opaque);
    glass = add_rect(root, {0, 0}, {64, 64});
    glass->set_material(material);
    page = add_rect(root, {8, 8}, {4, 4}, Color(1, 1, 1, 1));
  }
};

// Read again while nothing under it changes, whatever the page over the glass does: the same
// pixels without copying or drawing what lies under it; taken anew once what lies under it
// changes, in its triangles or in pixels they read, moves with the clock, or the viewport's
// size changes.
TEST(ScreenCopy, AKeptCopyIsReadAgainUntilWhatLiesUnderItChanges) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  struct Case {
    std::string what;
    std::function<void(PausedRound&)> change;
    int copies_next, copies_after;  // in the frame after the change, and in the one after that
    Color seen;                      // through the glass in the last frame
    Color page = Color(1, 1, 1, 1);
    int size = 32;  // of the viewport after the change
  };
  const Case cases[] = {
      {"nothing changes", [](PausedRound&) {}, 0, 0, Color(0.5f, 0.25f, 0, 1)},
      {"only the page over the glass changes",
       [](PausedRound& r) { r.page->set_modulate({0, 0, 1, 1}); }, 0, 0,
       Color(0.5f, 0.25f, 0, 1), Color(0, 0, 1, 1)},
      {"what lies under it changes", [](PausedRound& r) { r.behind->set_modulate({0, 1, 1, 1}); },
       1, 0, Color(0, 0.25f, 0, 1)},
      {"the pixels of a texture under it change",
       [](PausedRound& r) {
         r.picture->get_texture()->edit_image() = Image::filled(8, 8, 0x0000ffff);
       },
       1, 0, Color(0.5f, 0.25f, 0, 1)},
      {"a shader under it moves with the clock",
       [](PausedRound& r) {
         r.behind->set_material(
             material_from("void fragment() { COLOR = vec4(0, fract(TIME), 0, 1); }"));
       },
       1, 1, Color(0, 0, 0, 1)},
      {"the viewport grows", [](PausedRound&) {}, 1, 0, Color(0.5f, 0.25f, 0, 1),
       Color(1, 1, 1, 1), 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PausedRound round;
    const Image first = render_with(round.root, 32, 32);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(shader_test_renderer()->stats().screen_copies, 1);
    expect_color(first, 28, 28, Color(0.5f, 0.5f, 0.5f, 1));
    c.change(round);
    const Image next = render_with(round.root, c.size, c.size);
    EXPECT_EQ(shader_test_renderer()->stats().screen_copies, c.copies_next);
    if (c.copies_next == 0 && c.size == 32) {
      // The same pixels but the page's.
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
          if (x >= 8 && x < 12 && y >= 8 && y < 12) continue;
          ASSERT_EQ(pixel(next, x, y), pixel(first, x, y)) << x << "," << y;
        }
      }
    }
    const Image after = render_with(round.root, c.size, c.size);
    EXPECT_EQ(shader_test_renderer()->stats().screen_copies, c.copies_after);
    if (c.copies_after == 0) {
      EXPECT_EQ(after.pixels, next.pixels);
    }
    // The clock's green is whatever it is now: only its red and blue are known.
    const Color seen = pixel(after, 20, 20);
    EXPECT_NEAR(seen.r, c.seen.r, 1.5 / 255);
    EXPECT_NEAR(seen.b, c.seen.b, 1.5 / 255);
    if (c.copies_after == 0) {
      EXPECT_NEAR(seen.g, c.seen.g, 1.5 / 255);
    }
    expect_color(after, 9, 9, c.page);
    // The edited texture shows blue through the glass, the others still white.
    const bool edited = c.what == "the pixels of a texture under it change";
    expect_color(after, 28, 28, edited ? Color(0, 0, 0.5f, 1) : Color(0.5f, 0.5f, 0.5f, 1));
  }
}

// A round that changes while the glass is away is copied anew when the glass comes back, and
// one that changes under the glass in every frame (still animating after the pause began) in
// every frame it changes.
TEST(ScreenCopy, AKeptCopyNeverShowsAStaleRound) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  PausedRound round;
  render_with(round.root, 32, 32);
  ASSERT_EQ(shader_test_renderer()->stats().screen_copies, 1);
  round.copy->hide();
  round.glass->hide();
  round.behind->set_modulate({0, 1, 1, 1});
  expect_color(render_with(round.root, 32, 32), 20, 20, Color(0, 0.5f, 0, 1));
  EXPECT_EQ(shader_test_renderer()->stats().screen_copies, 0);
  round.behind->set_modulate({1, 1, 1, 1});  // back as it was when the copy was taken
  round.copy->show();
  round.glass->show();
  const Image back = render_with(round.root, 32, 32);
  EXPECT_EQ(shader_test_renderer()->stats().screen_copies, 1);
  expect_color(back, 20, 20, Color(0.5f, 0.25f, 0, 1));
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    const float green = 0.2f * float(frame);
    round.behind->set_position({0, float(frame % 2)});
    round.behind->set_modulate({0, green * 2, 1, 1});
    const Image seen = render_with(round.root, 32, 32);
    EXPECT_EQ(shader_test_renderer()->stats().screen_copies, 1);
    expect_color(seen, 20, 20, Color(0, green * 0.5f, 0, 1));
  }
}

// A red screen copied whole and read by the strip on the right, then green copied for readers
// of `reach`.
void add_red_then_green_copies(Node2D& root, float reach) {
  add_rect(root, {0, 0}, {32, 32}, Color(1, 0, 0, 1));
  root.make_child<ScreenCopy>();
  add_rect(root, {28, 0}, {4, 32})
      ->set_material(
          material_from("void fragment() { COLOR = texture(SCREEN_TEXTURE, SCREEN_UV); }"));
  add_rect(root, {0, 0}, {32, 32}, Color(0, 1, 0, 1));
  root.make_child<ScreenCopy>()->set_reader_reach(reach);
}

// Readers of a known reach: the copy takes what they cover, so grown, and leaves the rest of
// the copy before; a reader sampling farther than it said sees that older copy there.
TEST(ScreenCopy, AReaderReachTakesOnlyWhatTheReadersCover) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  struct Case {
    float reach;
    Color far_read;  // what the reader of the far side of the screen sees
  };
  for (const Case& c : {Case{-1.0f, Color(0, 1, 0, 1)}, Case{3.0f, Color(1, 0, 0, 1)}}) {
    SCOPED_TRACE(c.reach);
    Node2D root;
    add_red_then_green_copies(root, c.reach);
    add_rect(root, {0, 0}, {8, 16})
        ->set_material(material_from(
            "void fragment() { COLOR = texture(SCREEN_TEXTURE, SCREEN_UV + vec2(3.0 * "
            "SCREEN_PIXEL_SIZE.x, 0.0)); }"));
    add_rect(root, {0, 16}, {8, 16})
        ->set_material(material_from(
            "void fragment() { COLOR = texture(SCREEN_TEXTURE, vec2(1.0 - SCREEN_UV.x, "
            "SCREEN_UV.y)); }"));
    const Image image = render_with(root, 32, 32);
    ASSERT_FALSE(image.empty());
    expect_color(image, 4, 8, Color(0, 1, 0, 1));  // within the reach
    expect_color(image, 4, 24, c.far_read);
    expect_color(image, 20, 16, Color(0, 1, 0, 1));
  }
}

// Instances read as triangles do: the copy takes what the quads cover, each placed by its own
// transform and the item's, so grown, and a far read sees the copy before.
TEST(ScreenCopy, AReaderReachTakesOnlyWhatInstancesCover) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node2D root;
  add_red_then_green_copies(root, 3.0f);
  // Two 8-pixel quads on the left edge, at (4, 4) and (4, 12) on screen: the upper one reads
  // within the reach, the lower one the far side.
  auto* quads = root.make_child<InstancedQuads>();
  quads->set_position({10, 0});
  quads->set_quad_size({8, 8});
  quads->set_instance_count(2);
  quads->set_instance_transform(0, Transform2D::from_translation({-6, 4}));
  quads->set_instance_transform(1, Transform2D::from_translation({-6, 12}));
  quads->set_material(material_from(
      "void fragment() { COLOR = texture(SCREEN_TEXTURE, SCREEN_UV.y < 0.25 ? SCREEN_UV + "
      "vec2(3.0 * SCREEN_PIXEL_SIZE.x, 0.0) : vec2(1.0 - SCREEN_UV.x, SCREEN_UV.y)); }"));
  const Image image = render_with(root, 32, 32);
  ASSERT_FALSE(image.empty());
  expect_color(image, 4, 4, Color(0, 1, 0, 1));   // within the reach
  expect_color(image, 4, 12, Color(1, 0, 0, 1));  // beyond it: the copy before
  expect_color(image, 20, 24, Color(0, 1, 0, 1));
}

// Readers drawn in one batch far apart (panes on the board and in the tray) take the screen
// round each of them, not the box round both: the middle keeps the copy before.
TEST(ScreenCopy, OneBatchOfReadersFarApartTakesEachOnItsOwn) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node2D root;
  add_red_then_green_copies(root, 3.0f);
  // The upper left reader reads the middle of the screen, the lower right one its own place.
  const auto reads = material_from(
      "void fragment() { COLOR = texture(SCREEN_TEXTURE, SCREEN_UV.x < 0.5 ? vec2(0.5) : "
      "SCREEN_UV); }");
  for (const Vector2 at : {Vector2(0, 0), Vector2(24, 24)}) add_rect(root, at, {4, 4})->set_material(reads);
  const Image image = render_with(root, 32, 32);
  ASSERT_FALSE(image.empty());
  expect_color(image, 2, 2, Color(1, 0, 0, 1));    // the middle: the copy before
  expect_color(image, 26, 26, Color(0, 1, 0, 1));  // its own place: the new copy
}

TEST(ScreenCopy, MipLevelThreeMatchesABoxFilter) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  constexpr int kSize = 128, kCell = 3;
  Image checker = Image::filled(kSize, kSize, 0x000000FFu);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if ((x / kCell + y / kCell) % 2 == 0)
        for (int c = 0; c < 3; ++c) checker.pixels[(y * kSize + x) * 4 + c] = 255;
  auto texture = Texture::from_image(checker);
  Node2D root;
  auto* board = root.make_child<Node2D>();
  board->set_texture_filter(TextureFilter::Nearest);
  board->set_draw_delegate(
      [texture](CanvasItem& c) { c.draw_texture_rect(texture, Rect2(0, 0, kSize, kSize)); });
  auto* copy = root.make_child<ScreenCopy>();
  copy->set_mipmaps(true);
  Node2D* reader = add_rect(root, {0, 0}, {kSize, kSize});
  reader->set_material(
      material_from("void fragment() { COLOR = textureLod(SCREEN_TEXTURE, SCREEN_UV, 3.0); }"));
  const Image image = render_with(root, kSize, kSize);
  ASSERT_FALSE(image.empty());

  // Level 3: averages of 8 x 8 blocks, read back with bilinear filtering at pixel centres.
  constexpr int kLevel = kSize / 8;
  float level[kLevel][kLevel];
  for (int by = 0; by < kLevel; ++by)
    for (int bx = 0; bx < kLevel; ++bx) {
      float sum = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) sum += checker.pixels[((by * 8 + y) * kSize + bx * 8 + x) * 4];
      level[by][bx] = sum / 64 / 255;
    }
  auto at = [&](int x, int y) {
    return level[std::clamp(y, 0, kLevel - 1)][std::clamp(x, 0, kLevel - 1)];
  };
  const int worst = worst_difference(image, 0, 0, kSize, kSize, [&](float x, float y) {
    const float u = x / 8 - 0.5f, v = y / 8 - 0.5f;
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const float fx = u - x0, fy = v - y0;
    const float g = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                    (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
    return Color(g, g, g, 1);
  });
  EXPECT_LE(worst, 2);
}

TEST(OffscreenCanvas, DrawsItsOwnWorldThatAnotherItemSamples) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node2D root;
  auto* canvas = root.make_child<OffscreenCanvas>();
  canvas->set_size(16, 8);
  add_rect(*canvas, {0, 0}, {8, 4}, Color(1, 0, 0, 1));  // top left red
  add_rect(*canvas, {8, 0}, {8, 4}, Color(0, 1, 0, 1));  // top right green; bottom transparent
  auto* viewer = root.make_child<Node2D>();
  viewer->set_texture_filter(TextureFilter::Nearest);
  viewer->set_draw_delegate(
      [canvas](CanvasItem& c) { c.draw_texture_rect(canvas->texture(), Rect2(0, 0, 32, 16)); });
  const Image image = render_with(root, 32, 32, Color(0, 0, 1, 1));
  ASSERT_FALSE(image.empty());
  expect_color(image, 4, 2, Color(1, 0, 0, 1));
  expect_color(image, 28, 2, Color(0, 1, 0, 1));
  expect_color(image, 4, 12, Color(0, 0, 1, 1));  // transparent background shows through
  expect_color(image, 4, 24, Color(0, 0, 1, 1));  // never drawn onto the main canvas
  EXPECT_FALSE(canvas->needs_update());           // rendered once
  canvas->set_update_mode(OffscreenUpdate::OnDemand);
  canvas->request_update();
  EXPECT_TRUE(canvas->needs_update());
}

// Resized or freed, a canvas lets its texture go, and the renderer lets the framebuffer drawing
// into it go (it kept those pixels alive): a caption's stamp, sized anew for every word, held
// one more framebuffer per word.
TEST(OffscreenCanvas, ItsFramebufferGoesWithItsTexture) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  Node2D root;
  (void)render_with(root, 8, 8);  // what earlier tests left is let go
  const int before = renderer->offscreen_targets();
  auto* canvas = root.make_child<OffscreenCanvas>();
  add_rect(*canvas, {0, 0}, {16, 16}, Color(1, 0, 0, 1));
  auto* viewer = root.make_child<Node2D>();
  viewer->set_draw_delegate(
      [canvas](CanvasItem& c) { c.draw_texture_rect(canvas->texture(), Rect2(0, 0, 16, 16)); });
  for (const int size : {8, 12, 16}) {
    canvas->set_size(size, size);
    viewer->queue_redraw();  // lets go of the old texture in this frame...
    (void)render_with(root, 16, 16, Color(0, 0, 1, 1));
    const Image image = render_with(root, 16, 16, Color(0, 0, 1, 1));  // ...and its target here
    ASSERT_FALSE(image.empty());
    expect_color(image, 8, 8, Color(1, 0, 0, 1));
    EXPECT_EQ(renderer->offscreen_targets(), before + 1) << size;
  }
  root.remove_child(viewer);
  root.remove_child(canvas);
  (void)render_with(root, 8, 8);
  EXPECT_EQ(renderer->offscreen_targets(), before);
}

// Its items are drawn where the screen's go, so their programs are made, beside the screen
// once the frame is handed over: the frame shows what it would without them, drawn into a
// target, into the window, or into the window through the offscreen frame a stencil clip
// takes, and once drawn they draw no more.
TEST(ShaderWarmCanvas, MakesItsItemsProgramsAndLeavesTheFramesPixels) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  const struct {
    const char* name;
    bool window;
    bool clip;
  } cases[] = {{"target", false, false}, {"window", true, false}, {"clipped window", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node2D root;
    add_rect(root, {8, 8}, {8, 8}, Color(0, 1, 0, 1));
    if (c.clip) {
      // A group inside the clip keeps it a stencil clip, which the window has none for.
      auto* clip = add_rect(root, {0, 20}, {32, 4}, Color(1, 1, 0, 1));
      clip->set_clip_children(ClipChildren::Rect);
      clip->set_clip_rect({0, 0, 32, 4});
      auto* group = clip->make_child<CanvasGroup>();
      add_rect(*group, {0, 0}, {32, 32}, Color(1, 0, 1, 1));
    }
    auto* canvas = root.make_child<ShaderWarmCanvas>();
    EXPECT_FALSE(canvas->needs_update());  // nothing until asked
    Node2D* sample = add_rect(*canvas, {0, 0}, {32, 32});
    // A new program each case: the same text would be the first case's.
    sample->set_material(material_from("void fragment() { COLOR = vec4(1.0, 0.0, " +
                                       std::to_string(0.25f + 0.125f * float(&c - cases)) +
                                       ", 1.0); }"));
    canvas->request_update();
    const auto draw = [&] {
      return c.window ? render_to_window(root, 32, 32, Color(0, 0, 1, 1))
                      : render_with(root, 32, 32, Color(0, 0, 1, 1));
    };
    const int before = renderer->programs_built();
    const Image warmed = draw();
    ASSERT_FALSE(warmed.empty());
    EXPECT_EQ(renderer->stats().drawn_for_clips, c.clip);
    EXPECT_EQ(renderer->programs_built(), before + 1);
    EXPECT_FALSE(canvas->needs_update());
    expect_color(warmed, 2, 2, Color(0, 0, 1, 1));
    expect_color(warmed, 12, 12, Color(0, 1, 0, 1));
    if (c.clip) expect_color(warmed, 2, 22, Color(1, 0, 1, 1));
    const std::unique_ptr<Node> removed = root.remove_child(canvas);
    const Image plain = draw();
    EXPECT_EQ(warmed.pixels, plain.pixels);
    EXPECT_EQ(renderer->programs_built(), before + 1);
  }
}

TEST(CanvasGroup, FadesOverlappingChildrenAsOnePicture) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  Node2D root;
  auto* group = root.make_child<CanvasGroup>();
  group->set_modulate(Color(1, 1, 1, 0.5f));
  add_rect(*group, {0, 0}, {20, 16}, Color(1, 0, 0, 1));
  add_rect(*group, {10, 0}, {20, 16}, Color(0, 1, 0, 1));
  const Image image = render_with(root, 32, 16, Color(0, 0, 0, 1));
  ASSERT_FALSE(image.empty());
  expect_color(image, 5, 8, Color(0.5f, 0, 0, 1));
  expect_color(image, 15, 8, Color(0, 0.5f, 0, 1));  // no red showing through the overlap
  expect_color(image, 25, 8, Color(0, 0.5f, 0, 1));
}

// Drawn straight while opaque, a group gives the pixels its children give without it and
// makes no picture of them; faded, it is one picture again.
TEST(CanvasGroup, DirectWhileOpaqueMakesAPictureOnlyToFade) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  // Blue under two translucent overlapping rects in `Parent`.
  const auto scene = []<typename Parent>(Node2D& root) {
    add_rect(root, {0, 0}, {32, 16}, Color(0, 0, 1, 1));
    auto* parent = root.make_child<Parent>();
    add_rect(*parent, {0, 0}, {20, 16}, Color(1, 0, 0, 0.6f));
    add_rect(*parent, {10, 0}, {20, 16}, Color(0, 1, 0, 0.6f));
    return parent;
  };
  const auto composites = [](Node2D& root) {
    CanvasBatcher batches;
    collect_canvas(root, batches);
    return std::any_of(batches.batches().begin(), batches.batches().end(),
                       [](const CanvasBatch& b) { return b.op == StencilOpKind::BeginGroup; });
  };
  Node2D plain_root;
  scene.operator()<Node2D>(plain_root);
  const Image plain = render_with(plain_root, 32, 16, Color(0, 0, 0, 1));
  ASSERT_FALSE(plain.empty());

  Node2D root;
  CanvasGroup* group = scene.operator()<CanvasGroup>(root);
  group->set_direct_while_opaque(true);
  EXPECT_FALSE(composites(root));
  EXPECT_EQ(render_with(root, 32, 16, Color(0, 0, 0, 1)).pixels, plain.pixels);

  group->set_modulate(Color(1, 1, 1, 0.5f));
  EXPECT_TRUE(composites(root));
  const Image faded = render_with(root, 32, 16, Color(0, 0, 0, 1));
  ASSERT_FALSE(faded.empty());
  // In the overlap the green over the red fades as one: half of (0.24, 0.6, 0) at alpha 0.84.
  expect_color(faded, 15, 8, Color(0.12f, 0.3f, 0.58f, 1));
}

// Plain drawing and shaders of mixed blending blend over what lies below, wherever they stand
// in the group; an added or opaque shader, or one that reads the screen, do not, unless hidden.
TEST(CanvasGroup, OnlyChildrenThatBlendOverMayBeDrawnStraight) {
  const auto paint = [](const char* code, BlendMode mode) {
    auto m = std::make_shared<ShaderMaterial>(Shader::from_source(code));
    m->set_blend_mode(mode);
    return m;
  };
  const char* tint = "void fragment() { COLOR.rgb *= 0.5; }";
  const char* reader = "void fragment() { COLOR = texture(SCREEN_TEXTURE, SCREEN_UV); }";
  struct Case {
    const char* what;
    std::shared_ptr<ShaderMaterial> material;  // on the innermost rect; none: plain
    bool hidden_parent;
    bool blends_over;
  };
  const Case cases[] = {
      {"plain", nullptr, false, true},
      {"mixed shader", paint(tint, BlendMode::Mix), false, true},
      {"added shader", paint(tint, BlendMode::Add), false, false},
      {"opaque shader", paint(tint, BlendMode::Opaque), false, false},
      {"screen reader", paint(reader, BlendMode::Mix), false, false},
      {"added shader under a hidden parent", paint(tint, BlendMode::Add), true, true},
  };
  for (const Case& c : cases) {
    CanvasGroup group;
    add_rect(group, {0, 0}, {8, 8}, Color(1, 0, 0, 0.5f));
    Node2D* parent = add_rect(group, {4, 0}, {8, 8}, Color(0, 1, 0, 0.5f));
    parent->set_visible(!c.hidden_parent);
    Node2D* inner = add_rect(*parent, {2, 2}, {4, 4}, Color(0, 0, 1, 1));
    inner->set_material(c.material);
    EXPECT_EQ(only_blends_over(group), c.blends_over) << c.what;
  }
}

// A group's picture is cleared and composited only around its content: the content must land
// where it is drawn, wherever that is on the screen or in an offscreen canvas (whose rows run
// the other way up), and nothing of an earlier frame's content may come back.
TEST(CanvasGroup, ContentThatMovesShowsOnlyWhereItIsNow) {
  if (!shader_test_renderer()) GTEST_SKIP() << "no GL context";
  for (const bool in_canvas : {false, true}) {
    SCOPED_TRACE(in_canvas ? "in an offscreen canvas" : "on the screen");
    Node2D root;
    Node* world = &root;
    if (in_canvas) {
      auto* canvas = root.make_child<OffscreenCanvas>();
      canvas->set_size(32, 48);
      auto* viewer = root.make_child<Node2D>();
      viewer->set_texture_filter(TextureFilter::Nearest);
      viewer->set_draw_delegate(
          [canvas](CanvasItem& c) { c.draw_texture_rect(canvas->texture(), Rect2(0, 0, 32, 48)); });
      add_rect(*canvas, {0, 0}, {32, 48}, Color(0, 0, 1, 1));  // opaque, as the screen is
      world = canvas;
    }
    auto* group = world->make_child<CanvasGroup>();
    group->set_modulate(Color(1, 1, 1, 0.5f));
    Node2D* rect = add_rect(*group, {2, 2}, {8, 6}, Color(1, 0, 0, 1));
    const Image first = render_with(root, 32, 48, Color(0, 0, 1, 1));
    ASSERT_FALSE(first.empty());
    expect_color(first, 5, 4, Color(0.5f, 0, 0.5f, 1));
    expect_color(first, 24, 40, Color(0, 0, 1, 1));

    rect->set_position({20, 36});
    if (auto* canvas = dynamic_cast<OffscreenCanvas*>(world)) canvas->request_update();
    const Image second = render_with(root, 32, 48, Color(0, 0, 1, 1));
    ASSERT_FALSE(second.empty());
    expect_color(second, 23, 38, Color(0.5f, 0, 0.5f, 1));
    expect_color(second, 27, 41, Color(0.5f, 0, 0.5f, 1));
    expect_color(second, 5, 4, Color(0, 0, 1, 1));  // the old place shows nothing of it
    expect_color(second, 16, 24, Color(0, 0, 1, 1));
  }
}

TEST(CanvasRenderer, ZeroSizeViewportDrawsNothing) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  Node2D root;
  add_rect(root, {0, 0}, {4, 4});
  renderer->render(root, 0, 0);
  renderer->render(root, 32, 0);
  SUCCEED();
}

// Once a screen's worth of pixels is drawn (a backdrop) the frame is handed to the rasteriser
// early, once; the picture is the same.
TEST(EarlyFlush, AfterTheFirstScreenOfPixelsOnce) {
  CanvasRenderer* renderer = shader_test_renderer();
  if (!renderer) GTEST_SKIP() << "no GL context";
  struct Case {
    std::string what;
    Vector2 backdrop;
    int flushes;
  };
  const Case cases[] = {
      {"a backdrop over the screen", {32, 32}, 1},
      {"a third of one", {32, 12}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node2D root;
    add_rect(root, {0, 0}, c.backdrop, Color(0.2f, 0.4f, 0.6f, 1));
    add_rect(root, {4, 4}, {8, 8}, Color(1, 0, 0, 1));
    add_rect(root, {0, 0}, c.backdrop, Color(0, 1, 0, 0.5f));
    const Image image = render_with(root, 32, 32);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(renderer->stats().early_flushes, c.flushes);
    expect_color(image, 6, 6, Color(0.5f, 0.5f, 0, 1));
    expect_color(image, 20, 10, Color(0.1f, 0.7f, 0.3f, 1));
  }
}

}  // namespace
}  // namespace engine::testing

// Clips cut as geometry and cached pictures must look like what they stand in for: the same
// pixels, within the goldens' tolerance, whatever happens to the items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "engine/render/canvas_batcher.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/font.hpp"
#include "engine/render/image.hpp"
#include "engine/render/picture_atlas.hpp"
#include "engine/render/picture_cache.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/shader_warm_canvas.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/style_box.hpp"
#include "engine/render/texture.hpp"
#include "golden_support.hpp"

namespace engine {
namespace {

using testing::Sketch;

struct Difference {
  int pixels = 0;  // beyond 2/255 in some channel
  int worst = 0;
};

Difference difference(const Image& a, const Image& b) {
  Difference d;
  for (std::size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 4; ++c)
      worst = std::max(worst, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
    d.worst = std::max(d.worst, worst);
    d.pixels += worst > 2 ? 1 : 0;
  }
  return d;
}

// The texture a plain rectangle of `texture` is drawn from: its own, or the atlas's copy.
const Texture* drawn_from(const std::shared_ptr<Texture>& texture) {
  CanvasBatcher batcher;
  TextureRectCommand rect;
  rect.texture = texture;
  rect.rect = {0, 0, 10, 10};
  batcher.add_command({{}, rect}, ItemDrawState{});
  return batcher.batches().size() == 1 ? batcher.batches()[0].texture : nullptr;
}

class ClipsAndPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    Window* window = testing::shared_gl_window();
    if (!window) GTEST_SKIP() << "no GL context (SDL_VIDEODRIVER=offscreen?)";
    renderer = CanvasRenderer::create(window->shader_version_line());
    target = RenderTarget::create(kSide, kSide);
    ASSERT_TRUE(renderer && target);
    renderer->set_clear_color({1, 1, 1, 1});
    // Frames compared with each other are drawn at one time: on a slow machine the clock would
    // move a time shader between two frames drawn one after the other.
    renderer->set_time(0.75f);
  }
  Image frame(Node& root) {
    target->bind();
    renderer->render(root, kSide, kSide);
    return target->read_pixels();
  }

  // Gives the uncached and the cached scene the same change and expects the same frame; the
  // cached one is drawn last, so the renderer's stats are its frame's.
  template <class Scene>
  void expect_alike(Scene& direct, Scene& cached, const std::function<void(Scene&)>& change,
                    const std::string& label) {
    change(direct);
    change(cached);
    const Image a = frame(direct.root);
    const Image b = frame(cached.root);
    const Difference d = difference(a, b);
    EXPECT_LE(d.pixels, kSide * kSide / 1000) << label << ": worst " << d.worst;
  }

  static constexpr int kSide = 200;
  std::unique_ptr<CanvasRenderer> renderer;
  std::unique_ptr<RenderTarget> target;
};

// Everything a tile is made of: rounded plates with borders and shadows, a gradient face,
// antialiased polygons, text, a soft spot.
void paint_tile(Sketch& s, Color face) {
  StyleBoxFlat plate;
  plate.bg_color = face;
  plate.set_corner_radius_all(14);
  plate.set_border_width_all(3);
  plate.border_color = face.darkened(0.3f);
  plate.shadow_color = Color(0, 0, 0, 0.3f);
  plate.shadow_size = 8;
  s.draw_style_box(plate, {10, 10, 90, 70});
  const Vector2 bevel[] = {{10, 10}, {100, 10}, {90, 20}, {20, 20}};
  const Color light[] = {Color(1, 1, 1, 0.5f)};
  s.draw_polygon(bevel, light);
  s.draw_circle({90, 70}, 25, Color(0.1f, 0.4f, 0.9f, 0.8f));
  s.draw_soft_spot({30, 60}, 18, Color(1, 1, 0.6f, 0.7f));
  s.draw_string(nullptr, {20, 50}, "Wq7", HorizontalAlignment::Left, -1, 22, Color(0, 0, 0));
}

TEST_F(ClipsAndPictures, GeometricClipsColourThePixelsStencilClipsDo) {
  Sketch tile([](Sketch& s) { paint_tile(s, Color(0.9f, 0.5f, 0.2f)); });
  tile.update_draw_commands();
  const Transform2D turned = Transform2D::from_components(0.35f, {1.3f, 1.3f}, {60, 10});
  auto draw = [&](bool geometric) {
    CanvasBatcher batcher;
    ItemDrawState item;
    item.transform = turned;
    batcher.push_clip({0, 0, 110, 90}, {30, 0, 12, 45}, turned, geometric);
    batcher.push_clip({20, 0, 200, 60}, {8, 8, 8, 8}, turned, geometric);
    for (const DrawCommand& c : tile.draw_commands()) batcher.add_command(c, item);
    batcher.pop_clip();
    batcher.pop_clip();
    target->bind();
    renderer->clear(kSide, kSide);
    renderer->draw(batcher, kSide, kSide);
    return target->read_pixels();
  };
  const Image stencil = draw(false);
  const Image cut = draw(true);
  const Difference d = difference(stencil, cut);
  EXPECT_LE(d.pixels, kSide * kSide / 1000) << "worst " << d.worst << "/255";
}

// Two copies of one scene, the second cached; every frame after each change they must look
// alike, and at rest the cached one draws its picture instead of its items.
TEST_F(ClipsAndPictures, ACachedItemLooksLikeItsItemsThroughEveryKindOfChange) {
  auto texture = Texture::from_image(Image::filled(8, 8, 0x3366CCFFu));
  struct Scene {
    Node root;
    Node2D* stage = nullptr;
    Sketch* board = nullptr;
    Sketch* tile = nullptr;
    Sketch* badge = nullptr;
    Panel* panel = nullptr;
    std::unique_ptr<Node> removed;
  };
  auto build = [&](Scene& scene, bool cached) {
    scene.stage = scene.root.make_child<Node2D>();
    // Layers enough to be worth a picture: a plate, a face and a wash over it.
    scene.board = scene.stage->make_child<Sketch>([](Sketch& s) {
      s.draw_rect({5, 5, 190, 190}, Color(0.85f, 0.9f, 0.95f, 1));
      s.draw_rect({8, 8, 184, 184}, Color(0.8f, 0.85f, 0.9f, 1));
      s.draw_rect({5, 5, 190, 190}, Color(1, 1, 1, 0.2f));
    });
    scene.board->set_position({0.4f, 0.7f});  // off the pixel grid
    scene.board->set_cached(cached);
    scene.tile = scene.board->make_child<Sketch>(
        [](Sketch& s) { paint_tile(s, Color(0.2f, 0.7f, 0.4f)); });
    scene.tile->set_clip_rect({0, 0, 100, 80});
    scene.tile->set_clip_children(ClipChildren::RoundedRect);
    scene.tile->set_clip_corner_radii({12, 12, 12, 12});
    scene.badge = scene.tile->make_child<Sketch>(
        [texture](Sketch& s) { s.draw_texture_rect(texture, {60, 40, 50, 30}); });
    scene.panel = scene.board->make_child<Panel>();
    auto style = std::make_shared<StyleBoxFlat>();
    style->bg_color = Color(0.5f, 0.1f, 0.7f, 0.9f);
    style->set_corner_radius_all(6);
    scene.panel->set_style(style);
    scene.panel->set_position({120, 20});
    scene.panel->set_size({50, 40});
  };
  Scene direct, cached;
  build(direct, false);
  build(cached, true);

  const std::vector<std::pair<const char*, std::function<void(Scene&)>>> changes = {
      {"rest", [](Scene&) {}},
      {"move", [](Scene& s) { s.tile->set_position({30.3f, 50.6f}); }},
      {"move a control", [](Scene& s) { s.panel->set_position({110.5f, 130.25f}); }},
      {"resize a control", [](Scene& s) { s.panel->set_size({30, 60}); }},
      {"recolour", [](Scene& s) { s.tile->set_modulate(Color(1, 0.6f, 0.6f, 0.8f)); }},
      {"redraw",
       [](Scene& s) { s.tile->set_paint([](Sketch& k) { paint_tile(k, Color(0.8f, 0.2f, 0.6f)); }); }},
      {"hide", [](Scene& s) { s.badge->hide(); }},
      {"show", [](Scene& s) { s.badge->show(); }},
      {"add",
       [](Scene& s) {
         s.board->make_child<Sketch>(
             [](Sketch& k) { k.draw_circle({150, 150}, 30, Color(0.9f, 0.8f, 0.1f)); });
       }},
      {"reorder", [](Scene& s) { s.board->move_child(s.tile, -1); }},
      {"remove", [](Scene& s) { s.removed = s.board->remove_child(s.tile); }},
      {"move the cached item", [](Scene& s) { s.board->set_position({3.2f, -2.5f}); }},
      {"move its parent", [](Scene& s) { s.stage->set_position({-1.5f, 4.25f}); }},
      {"fade its parent", [](Scene& s) { s.stage->set_modulate(Color(1, 1, 1, 0.5f)); }},
  };
  for (const auto& [name, change] : changes) {
    change(direct);
    change(cached);
    // The frame of the change, then rest until the picture is made and reused.
    for (int f = 0; f < PictureCache::kQuietFramesBeforePicture + 2; ++f) {
      const Image a = frame(direct.root);
      const Image b = frame(cached.root);
      const Difference d = difference(a, b);
      EXPECT_LE(d.pixels, kSide * kSide / 1000)
          << name << ", frame " << f << ": worst " << d.worst << "/255";
    }
    EXPECT_EQ(renderer->stats().pictures_drawn, 1) << name;
    EXPECT_EQ(renderer->stats().pictures_made, 0) << name;
  }
  // One thin layer is no cheaper as a picture: it is drawn as it is.
  Node thin_root;
  auto* thin = thin_root.make_child<Sketch>(
      [](Sketch& s) { s.draw_rect({10, 10, 100, 60}, Color(0.3f, 0.3f, 0.3f, 1)); });
  thin->set_cached(true);
  for (int f = 0; f < PictureCache::kQuietFramesBeforePicture + 2; ++f) frame(thin_root);
  EXPECT_EQ(renderer->stats().pictures_drawn, 0);
  // One thin layer of many small triangles (a round spot with its soft edge) is: the rasteriser
  // pays for every triangle it sets up.
  Node round_root;
  auto* round = round_root.make_child<Sketch>(
      [](Sketch& s) { s.draw_circle({60, 60}, 30, Color(0.3f, 0.3f, 0.3f, 1)); });
  round->set_cached(true);
  for (int f = 0; f < PictureCache::kQuietFramesBeforePicture + 2; ++f) frame(round_root);
  EXPECT_EQ(renderer->stats().pictures_drawn, 1);
  EXPECT_LE(renderer->stats().triangles, 2);
  // A texture edited in place (no item redraws) is seen too.
  for (auto& p : texture->edit_image().pixels) p = 0xFF;
  const Image a = frame(direct.root);
  const Image b = frame(cached.root);
  EXPECT_LE(difference(a, b).pixels, kSide * kSide / 1000);
}

// A cached item moved away for a few frames (a shake) and back draws the picture it left at
// once, unless what it shows changed meanwhile.
TEST_F(ClipsAndPictures, APictureWaitsForItsItemToComeBack) {
  struct Scene {
    Node root;
    Node2D* stage = nullptr;
    Sketch* tile = nullptr;
  };
  auto build = [](Scene& scene, bool cached) {
    scene.stage = scene.root.make_child<Node2D>();
    auto* board = scene.stage->make_child<Sketch>([](Sketch& s) {
      s.draw_rect({5, 5, 150, 150}, Color(0.85f, 0.9f, 0.95f, 1));
      s.draw_rect({8, 8, 144, 144}, Color(0.8f, 0.85f, 0.9f, 1));
    });
    board->set_position({10.4f, 20.7f});  // off the pixel grid
    board->set_cached(cached);
    scene.tile =
        board->make_child<Sketch>([](Sketch& s) { paint_tile(s, Color(0.2f, 0.7f, 0.4f)); });
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> while_away;
    bool reused;  // whether the frame of the return draws the old picture
  };
  const std::vector<Case> cases = {
      {"only moved", [](Scene&) {}, true},
      {"redrawn while away",
       [](Scene& s) {
         s.tile->set_paint([](Sketch& k) { paint_tile(k, Color(0.8f, 0.2f, 0.6f)); });
       },
       false},
      {"recoloured while away", [](Scene& s) { s.stage->set_modulate(Color(1, 0.7f, 0.7f, 1)); },
       false},
  };
  for (const Case& c : cases) {
    Scene direct, cached;
    build(direct, false);
    build(cached, true);
    auto both = [&](const std::function<void(Scene&)>& change, const char* when) {
      expect_alike(direct, cached, change, std::string(c.name) + ", " + when);
    };
    for (int f = 0; f < PictureCache::kQuietFramesBeforePicture + 2; ++f)
      both([](Scene&) {}, "rest");
    ASSERT_EQ(renderer->stats().pictures_drawn, 1) << c.name;
    // Out and about by fractions of a pixel, as a shake goes.
    both([](Scene& s) { s.stage->set_position({6.3f, 0}); }, "away");
    both(c.while_away, "away");
    both([](Scene& s) { s.stage->set_position({-3.6f, 0.5f}); }, "away");
    both([](Scene& s) { s.stage->set_position({0, 0}); }, "back");
    EXPECT_EQ(renderer->stats().pictures_drawn, c.reused ? 1 : 0) << c.name;
    EXPECT_EQ(renderer->stats().pictures_made, 0) << c.name;
  }
}

// A cached item whose content is shaken and recoloured for a few frames (a tile in a drop's
// shock) and comes back to just what its picture shows draws that picture again in the frame
// it is back, neither resting first nor made anew; content that comes back otherwise is not.
TEST_F(ClipsAndPictures, APictureComesBackWithWhatItShows) {
  auto texture = Texture::from_image(Image::filled(8, 8, 0x3366CCFFu));
  struct Scene {
    Node root;
    Sketch* cell = nullptr;
    Sketch* tile = nullptr;
  };
  auto build = [&](Scene& scene, bool cached) {
    scene.cell = scene.root.make_child<Sketch>([](Sketch& s) {
      s.draw_rect({5, 5, 150, 150}, Color(0.85f, 0.9f, 0.95f, 1));
    });
    scene.cell->set_position({10.4f, 20.7f});  // off the pixel grid
    scene.cell->set_cached(cached);
    scene.tile =
        scene.cell->make_child<Sketch>([](Sketch& s) { paint_tile(s, Color(0.2f, 0.7f, 0.4f)); });
    scene.tile->make_child<Sketch>([texture](Sketch& s) {
      s.draw_texture_rect(texture, {60, 40, 50, 30});
    });
  };
  auto paint = [](Color c) { return [c](Sketch& k) { paint_tile(k, c); }; };
  struct Case {
    const char* name;
    std::function<void(Scene&)> back;  // how the frame of the return leaves the tile
    bool reused;
  };
  const std::vector<Case> cases = {
      {"back as it was",
       [&](Scene& s) {
         s.tile->set_position({-0.0f, 0.0f});
         s.tile->set_paint(paint(Color(0.2f, 0.7f, 0.4f)));
       },
       true},
      {"left elsewhere",
       [&](Scene& s) {
         s.tile->set_position({0.25f, 0.0f});
         s.tile->set_paint(paint(Color(0.2f, 0.7f, 0.4f)));
       },
       false},
      {"left in another colour",
       [&](Scene& s) {
         s.tile->set_position({0, 0});
         s.tile->set_paint(paint(Color(0.2f, 0.7f, 0.41f)));
       },
       false},
      {"back, but a texture it shows was edited",
       [&](Scene& s) {
         s.tile->set_position({0, 0});
         s.tile->set_paint(paint(Color(0.2f, 0.7f, 0.4f)));
         if (s.cell->is_cached())
           for (auto& p : texture->edit_image().pixels) p = static_cast<std::uint8_t>(p ^ 0x5A);
       },
       false},
  };
  for (const Case& c : cases) {
    Scene direct, cached;
    build(direct, false);
    build(cached, true);
    auto both = [&](const std::function<void(Scene&)>& change, const char* when) {
      expect_alike(direct, cached, change, std::string(c.name) + ", " + when);
    };
    for (int f = 0; f < PictureCache::kQuietFramesBeforePicture + 2; ++f)
      both([](Scene&) {}, "rest");
    ASSERT_EQ(renderer->stats().pictures_drawn, 1) << c.name;
    for (int f = 1; f <= 3; ++f) {
      both(
          [&](Scene& s) {
            s.tile->set_position({0.3f * float(f), -0.45f * float(f)});
            s.tile->set_paint(paint(Color(0.2f, 0.7f - 0.1f * float(f), 0.4f)));
          },
          "shaken");
      EXPECT_EQ(renderer->stats().pictures_drawn, 0) << c.name;
    }
    both(c.back, "back");
    EXPECT_EQ(renderer->stats().pictures_drawn, c.reused ? 1 : 0) << c.name;
    EXPECT_EQ(renderer->stats().pictures_made, 0) << c.name;
  }
}

// A picture made again in a frame whose other pictures are reused is drawn with them: one draw
// for the row in the frame of the remake as at rest, and the same pixels.
TEST_F(ClipsAndPictures, APictureMadeAgainJoinsTheDrawOfThePicturesBeside) {
  struct Scene {
    Node root;
    std::vector<Sketch*> spots;
  };
  auto spot = [](Color c) {
    return [c](Sketch& s) { s.draw_circle({30, 30}, 25, c); };
  };
  auto build = [&](Scene& scene, bool cached) {
    for (int i = 0; i < 3; ++i) {
      auto* s = scene.root.make_child<Sketch>(spot(Color(0.2f, 0.3f * float(i), 0.8f, 1)));
      s->set_position({float(i) * 64, 20});
      s->set_cached(cached);
      scene.spots.push_back(s);
    }
  };
  Scene direct, cached;
  build(direct, false);
  build(cached, true);
  for (int f = 0; f < PictureCache::kQuietFramesBeforePicture + 2; ++f) frame(cached.root);
  ASSERT_EQ(renderer->stats().pictures_drawn, 3);
  EXPECT_EQ(renderer->stats().draw_calls, 1);
  for (Scene* s : {&direct, &cached}) s->spots[1]->set_paint(spot(Color(0.9f, 0.5f, 0.1f, 1)));
  bool remade = false;
  for (int f = 0; f < PictureCache::kQuietFramesBeforePicture + 2 && !remade; ++f) {
    const Image b = frame(cached.root);
    if (renderer->stats().pictures_made != 1) continue;
    remade = true;
    EXPECT_EQ(renderer->stats().pictures_drawn, 3);
    EXPECT_EQ(renderer->stats().draw_calls, 2);  // its content into the atlas, and the row
    const Difference d = difference(frame(direct.root), b);
    EXPECT_LE(d.pixels, kSide * kSide / 1000) << "worst " << d.worst;
  }
  EXPECT_TRUE(remade);
}

// A whole board of cached cells coming to rest at once makes its pictures a frame's allowance
// at a time, the others drawn directly meanwhile: every frame looks like the uncached board.
TEST_F(ClipsAndPictures, ABoardComingToRestMakesItsPicturesAFewAFrame) {
  constexpr int kCells = 3 * PictureAtlas::kPicturesPerFrame - 4;
  auto build = [](Node& root, bool cached) {
    for (int i = 0; i < kCells; ++i) {
      auto* cell = root.make_child<Sketch>([i](Sketch& s) {
        s.draw_circle({10, 10}, 9, Color(0.1f + 0.02f * float(i), 0.4f, 0.8f, 1));
        s.draw_circle({10, 10}, 5, Color(1, 1, 1, 0.6f));
      });
      cell->set_position({float(i % 8) * 24 + 2, float(i / 8) * 24 + 2});
      cell->set_cached(cached);
    }
  };
  Node direct, cached;
  build(direct, false);
  build(cached, true);
  int made = 0;
  for (int f = 0; f < PictureCache::kQuietFramesBeforePicture + 5; ++f) {
    const Image b = frame(cached);
    EXPECT_LE(renderer->stats().pictures_made, PictureAtlas::kPicturesPerFrame) << "frame " << f;
    made += renderer->stats().pictures_made;
    const Difference d = difference(frame(direct), b);
    EXPECT_LE(d.pixels, kSide * kSide / 1000) << "frame " << f << ": worst " << d.worst;
  }
  EXPECT_EQ(made, kCells);
  frame(cached);
  EXPECT_EQ(renderer->stats().pictures_drawn, kCells);
  EXPECT_EQ(renderer->stats().pictures_made, 0);
}

// A shake on whole pixels shows the pictures of what it moves, moved: the same pixels as drawing
// the items there. Off the grid, or with content the viewport's edge cut when the picture was
// made, the items are drawn directly.
TEST_F(ClipsAndPictures, APictureMovedByWholePixelsIsDrawnMoved) {
  struct Scene {
    Node root;
    Node2D* stage = nullptr;
  };
  auto build = [](Scene& scene, bool cached, Vector2 board_at, bool canvas_place) {
    scene.stage = scene.root.make_child<Node2D>();
    auto* board = scene.stage->make_child<Sketch>([](Sketch& s) {
      s.draw_rect({5, 5, 150, 150}, Color(0.85f, 0.9f, 0.95f, 1));
      paint_tile(s, Color(0.2f, 0.7f, 0.4f));
    });
    board->set_position(board_at);
    board->set_cached(cached);
    if (canvas_place) {
      // Stripes fixed to the canvas: drawn moved, the picture would carry them along.
      auto material = std::make_shared<ShaderMaterial>(Shader::from_source(
          "void fragment() { COLOR.rgb *= 0.6 + 0.4 * fract(CANVAS_POSITION.y / 9.0); }",
          "canvas stripes"));
      material->set_still_in_place(true);
      board->set_material(material);
    }
  };
  struct Case {
    const char* name;
    Vector2 board_at;
    Vector2 moved_to;
    int pictures_drawn;  // in the moved frame
    bool canvas_place = false;
  };
  const Case cases[] = {
      {"whole pixels", {10.4f, 20.7f}, {-7, 3}, 1},
      {"off the grid", {10.4f, 20.7f}, {-6.6f, 3}, 0},
      {"cut at the edge", {-12.0f, 20.7f}, {5, 0}, 0},
      {"reading its canvas place", {10.4f, 20.7f}, {-7, 3}, 0, true},
  };
  for (const Case& c : cases) {
    Scene direct, cached;
    build(direct, false, c.board_at, c.canvas_place);
    build(cached, true, c.board_at, c.canvas_place);
    for (int f = 0; f < PictureCache::kQuietFramesBeforePicture + 2; ++f) {
      frame(direct.root);
      frame(cached.root);
    }
    ASSERT_EQ(renderer->stats().pictures_drawn, 1) << c.name;
    direct.stage->set_position(c.moved_to);
    cached.stage->set_position(c.moved_to);
    const Image a = frame(direct.root);
    const Image b = frame(cached.root);
    EXPECT_EQ(renderer->stats().pictures_drawn, c.pictures_drawn) << c.name;
    EXPECT_EQ(renderer->stats().pictures_made, 0) << c.name;
    const Difference d = difference(a, b);
    EXPECT_LE(d.pixels, kSide * kSide / 1000) << c.name << ": worst " << d.worst;
  }
}

// A box's shadow under its own opaque fill: the shadow's core is hidden, so it is not drawn,
// and the pixels are those of drawing it. Under a see-through border the fill still reaches the
// box's edge and hides the core, which the style is told (the board frame of Neon); a
// see-through fill hides nothing.
TEST_F(ClipsAndPictures, AShadowUnderAnOpaqueBoxLeavesOutOnlyWhatTheBoxHides) {
  struct Case {
    const char* name;
    float fill_alpha, border_alpha;
    bool told, hides_core;
  };
  const Case cases[] = {
      {"opaque border", 1, 1, false, true},
      {"see-through border, told", 1, 0.65f, true, true},
      {"see-through border", 1, 0.65f, false, false},
      {"see-through fill", 0.8f, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sketch box([&](Sketch& s) {
      StyleBoxFlat style;
      style.bg_color = Color(0.95f, 0.9f, 0.8f, c.fill_alpha);
      style.set_corner_radius_all(12);
      style.set_border_width_all(2);
      style.border_color = Color(0.6f, 0.4f, 0.3f, c.border_alpha);
      style.shadow_color = Color(0.1f, 0, 0.2f, 0.35f);
      style.shadow_size = 30;
      style.shadow_offset = {0, 4};
      style.shadow_core_covered = c.told;
      s.draw_style_box(style, {40, 40, 120, 110});
    });
    box.update_draw_commands();
    auto draw = [&](bool leave_out) {
      CanvasBatcher batcher;
      ItemDrawState item;
      for (DrawCommand d : box.draw_commands()) {
        if (auto* r = std::get_if<RoundedRectCommand>(&d.body); r && !leave_out)
          r->core_covered = false;
        batcher.add_command(d, item);
      }
      target->bind();
      renderer->clear(kSide, kSide);
      renderer->draw(batcher, kSide, kSide);
      return std::make_pair(target->read_pixels(), batcher.indices().size());
    };
    const auto [drawn, all] = draw(false);
    const auto [left_out, fewer] = draw(true);
    if (c.hides_core) {
      EXPECT_LT(fewer, all);
    } else {
      EXPECT_EQ(fewer, all);
    }
    EXPECT_EQ(difference(drawn, left_out).pixels, 0);
  }
}

// A fill told what opaque drawing covers inside it leaves that out of its core: fewer pixels
// coloured, the same pixels shown, scaled, off the pixel grid and with rounded covers. Under a
// translucent item the cover is not opaque, and the fill is drawn whole.
TEST_F(ClipsAndPictures, AFillLeavesOutWhatOpaqueDrawingCoversInside) {
  struct Case {
    const char* name;
    Transform2D transform;
    std::array<float, 4> radii, cover_radii;
    float alpha;
  };
  const Case cases[] = {
      {"on the grid", Transform2D(), {8, 8, 8, 8}, {6, 6, 6, 6}, 1},
      {"off the grid", Transform2D::from_translation({0.37f, 0.61f}), {8, 0, 8, 0}, {}, 1},
      {"scaled down", Transform2D(Vector2(0.55f, 0), Vector2(0, 0.55f), {3.3f, 5.2f}), {5, 5, 5, 5},
       {6, 6, 6, 6}, 1},
      {"scaled up", Transform2D(Vector2(1.3f, 0), Vector2(0, 1.3f), {-20.4f, -10.7f}), {}, {}, 1},
      {"translucent", Transform2D(), {8, 8, 8, 8}, {6, 6, 6, 6}, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoundedRectCommand plate;
    plate.rect = {40, 40, 120, 110};
    plate.radii = c.radii;
    plate.color = Color(0.55f, 0.2f, 0.3f, 1);
    const Rect2 face{54, 54, 92, 82};
    // The cover: an opaque face drawn next, cut to its rounded rect by its own clip.
    const std::shared_ptr<Texture> texture = Texture::from_image(Image::filled(4, 4, 0x30C0E0FFu));
    auto draw = [&](bool told) {
      CanvasBatcher batcher;
      ItemDrawState item;
      item.transform = c.transform;
      item.modulate = Color(1, 1, 1, c.alpha);
      RoundedRectCommand fill = plate;
      if (told) {
        fill.covered_inside = face;
        fill.covered_inside_radii = c.cover_radii;
      }
      batcher.add_command({{}, fill}, item);
      const double fill_area = batcher.triangle_area(1);
      batcher.push_clip(face, c.cover_radii, c.transform, true);
      TextureRectCommand cover;
      cover.texture = texture;
      cover.rect = face;
      batcher.add_command({{}, cover}, item);
      batcher.pop_clip();
      target->bind();
      renderer->clear(kSide, kSide);
      renderer->draw(batcher, kSide, kSide);
      return std::make_pair(target->read_pixels(), fill_area);
    };
    const auto [whole, whole_area] = draw(false);
    const auto [left_out, left_out_area] = draw(true);
    EXPECT_EQ(difference(whole, left_out).worst, 0);
    if (c.alpha >= 1) {
      EXPECT_LT(left_out_area, 0.5 * whole_area);
    } else {
      EXPECT_DOUBLE_EQ(left_out_area, whole_area);
    }
  }
}

// Small textures are read from their copy in the glyph atlas; a material draws them from the
// texture itself. Both must give the same pixels, also after the texture changes.
TEST_F(ClipsAndPictures, SmallTexturesDrawnFromTheAtlasMatchTheirOwnTexture) {
  Image gradient = Image::filled(8, 32, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = &gradient.pixels[static_cast<std::size_t>((y * 8 + x) * 4)];
      p[0] = static_cast<std::uint8_t>(y * 8);
      p[1] = static_cast<std::uint8_t>(255 - x * 30);
      p[2] = 90;
      p[3] = static_cast<std::uint8_t>(120 + y * 4);
    }
  auto texture = Texture::from_image(gradient);
  auto own = std::make_shared<ShaderMaterial>(Shader::from_source("void fragment() {}", "own"));
  auto scene = [&](bool from_atlas) {
    auto root = std::make_unique<Node>();
    auto* item = root->make_child<Sketch>([texture](Sketch& s) {
      s.draw_texture_rect(texture, {10.3f, 20.6f, 150, 120});
      s.draw_texture_rect_region(texture, {20, 150, 60, 40}, {2, 4, 4, 20});
    });
    if (!from_atlas) item->set_material(own);
    return root;
  };
  for (int round = 0; round < 2; ++round) {
    auto atlas = scene(true), standalone = scene(false);
    const Image a = frame(*atlas), b = frame(*standalone);
    const Difference d = difference(a, b);
    EXPECT_EQ(d.pixels, 0) << "round " << round << ": worst " << d.worst << "/255";
    texture->edit_image().pixels[4 * 8 * 10 + 1] = 0;  // then again, changed
  }
  EXPECT_EQ(drawn_from(texture), GlyphAtlas::instance().texture());
}

// A larger texture marked to share the atlas (a glow drawn between flat shapes) is drawn from
// it, stretched, with its own texture's pixels; unmarked, the same size stays on its own.
TEST_F(ClipsAndPictures, ATextureSharingTheAtlasIsDrawnFromItWithItsOwnPixels) {
  const int side = 168;
  Image glow = Image::filled(side, side, 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      std::uint8_t* p = &glow.pixels[static_cast<std::size_t>((y * side + x) * 4)];
      const float dx = float(x) - 84.0f, dy = float(y) - 84.0f;
      p[0] = p[1] = p[2] = 255;
      p[3] =
          static_cast<std::uint8_t>(std::max(0.0f, 255.0f - std::sqrt(dx * dx + dy * dy) * 3.0f));
    }
  for (const bool shares : {true, false}) {
    auto texture = Texture::from_image(glow);
    texture->set_shares_atlas(shares);
    EXPECT_EQ(drawn_from(texture) == GlyphAtlas::instance().texture(), shares);
    if (!shares) continue;
    auto own = std::make_shared<ShaderMaterial>(Shader::from_source("void fragment() {}", "own"));
    auto scene = [&](bool from_atlas) {
      auto root = std::make_unique<Node>();
      auto* sketch = root->make_child<Sketch>([texture](Sketch& s) {
        s.draw_rect({30, 30, 60, 60}, {0.2f, 0.4f, 0.9f, 1});
        s.draw_texture_rect(texture, {12.4f, 8.7f, 230, 190}, false, {1.0f, 0.6f, 0.2f, 0.8f});
        s.draw_rect({120, 120, 30, 30}, {0.9f, 0.1f, 0.3f, 1});
      });
      if (!from_atlas) sketch->set_material(own);
      return root;
    };
    auto atlas = scene(true), standalone = scene(false);
    const Difference d = difference(frame(*atlas), frame(*standalone));
    EXPECT_EQ(d.pixels, 0) << "worst " << d.worst << "/255";
  }
}

// A cached item drawn with a shader is held in a picture only while the shader draws still:
// one that reads the time or its place on screen is drawn directly every frame, as is one that
// reads its canvas place unless its material is kept in place. A change of
// the material's values makes the picture again; every frame looks like the uncached item.
TEST_F(ClipsAndPictures, AShadedCachedItemIsPicturedOnlyWhileItsShaderDrawsStill) {
  struct Case {
    const char* name;
    const char* shader;
    bool pictured;
    bool still_in_place = false;
  };
  const char* canvas_place =
      "uniform vec4 tint;\n"
      "void fragment() { COLOR = vec4(fract(CANVAS_POSITION / 37.0), UV.x, 1.0) * tint; }";
  const Case cases[] = {
      {"local position and values",
       "uniform vec4 tint;\n"
       "void fragment() { COLOR = vec4(fract(LOCAL_POSITION / 37.0), UV.x, 1.0) * tint; }",
       true},
      {"canvas place", canvas_place, false},
      {"canvas place, the item kept in place", canvas_place, true, true},
      {"time",
       "uniform vec4 tint;\n"
       "void fragment() { COLOR = tint * (0.5 + 0.5 * fract(TIME)); }",
       false},
      {"screen place",
       "uniform vec4 tint;\n"
       "void fragment() { COLOR = vec4(SCREEN_UV, 0.5, 1.0) * tint; }",
       false},
      {"fragment coordinate",
       "uniform vec4 tint;\n"
       "void fragment() { COLOR = vec4(fract(FRAGCOORD.xy / 9.0), 0.5, 1.0) * tint; }",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Scene {
      Node root;
      std::shared_ptr<ShaderMaterial> material;
    };
    auto build = [&](Scene& scene, bool cached) {
      scene.material = std::make_shared<ShaderMaterial>(Shader::from_source(c.shader, c.name));
      scene.material->set_shader_parameter("tint", Color(0.9f, 0.8f, 0.7f, 0.9f));
      scene.material->set_still_in_place(c.still_in_place);
      auto* cell = scene.root.make_child<Sketch>([](Sketch& s) {
        s.draw_rect({0, 0, 120, 90}, Color(1, 1, 1, 1));
        s.draw_circle({60, 45}, 30, Color(0.2f, 0.4f, 0.9f, 0.8f));
      });
      cell->set_position({20.4f, 30.7f});  // off the pixel grid
      cell->set_material(scene.material);
      cell->set_cached(cached);
    };
    Scene direct, cached;
    build(direct, false);
    build(cached, true);
    auto rest = [&](const char* when) {
      for (int f = 0; f < PictureCache::kQuietFramesBeforePicture + 2; ++f) {
        const Image a = frame(direct.root);
        const Image b = frame(cached.root);
        const Difference d = difference(a, b);
        EXPECT_LE(d.pixels, kSide * kSide / 1000) << when << ", frame " << f << ": worst "
                                                  << d.worst << "/255";
      }
      EXPECT_EQ(renderer->stats().pictures_drawn, c.pictured ? 1 : 0) << when;
      EXPECT_EQ(renderer->stats().pictures_made, 0) << when;
    };
    rest("at rest");
    for (Scene* s : {&direct, &cached})
      s->material->set_shader_parameter("tint", Color(0.3f, 0.9f, 0.5f, 1));
    frame(cached.root);
    EXPECT_EQ(renderer->stats().pictures_drawn, 0) << "the frame of the change";
    rest("after the change");
  }
}

// Derivatives come from blocks of 2 x 2 pixels: wherever a picture lies in the atlas, its
// pixels fall on the blocks they fall on on screen, so a shader's fwidth (here of a square of
// the position, different on every block) comes out as drawn directly.
TEST_F(ClipsAndPictures, APictureWorksOutDerivativesAsTheScreenDoes) {
  const char* shader =
      "void fragment() {\n"
      "  vec2 p = LOCAL_POSITION;\n"
      "  COLOR = vec4(fract(fwidth(p.x * p.x * 0.25)), fract(fwidth(p.y * p.y * 0.25)), 0.5, 1.0);\n"
      "}";
  for (const Vector2 at : {Vector2(20.4f, 30.7f), Vector2(21.4f, 30.7f), Vector2(20.4f, 31.7f),
                           Vector2(21.4f, 31.7f)}) {
    SCOPED_TRACE(::testing::Message() << at.x << ", " << at.y);
    Node direct, cached;
    for (Node* root : {&direct, &cached}) {
      auto* cell = root->make_child<Sketch>(
          [](Sketch& s) { s.draw_rect({0, 0, 120, 90}, Color(1, 1, 1, 1)); });
      cell->set_position(at);
      cell->set_material(std::make_shared<ShaderMaterial>(Shader::from_source(shader, "slopes")));
      cell->set_cached(root == &cached);
    }
    Difference d;
    for (int f = 0; f < PictureCache::kQuietFramesBeforePicture + 2; ++f) {
      const Image a = frame(direct);
      d = difference(a, frame(cached));
    }
    EXPECT_EQ(renderer->stats().pictures_drawn, 1);
    EXPECT_EQ(d.pixels, 0) << "worst " << d.worst;
  }
}

// A warm-up frame makes the program the pictures are drawn with: the frame that first shows a
// cached item's picture then links none, and the warm-up's frame shows what it would without.
TEST_F(ClipsAndPictures, AWarmUpFrameMakesThePictureProgramAhead) {
  struct Case {
    const char* name;
    bool warm;
  };
  Image unwarmed;
  for (const Case& c : {Case{"no warm-up", false}, Case{"warm-up first", true}}) {
    SCOPED_TRACE(c.name);
    renderer = CanvasRenderer::create(testing::shared_gl_window()->shader_version_line());
    renderer->set_clear_color({1, 1, 1, 1});
    Node root;
    auto* board = root.make_child<Sketch>([](Sketch& s) {
      s.draw_rect({5, 5, 150, 150}, Color(0.85f, 0.9f, 0.95f, 1));
      s.draw_rect({8, 8, 144, 144}, Color(0.8f, 0.85f, 0.9f, 1));
    });
    board->set_cached(true);
    ShaderWarmCanvas* canvas = nullptr;
    if (c.warm) {
      canvas = root.make_child<ShaderWarmCanvas>();
      canvas->request_update();
    }
    const Image first = frame(root);
    if (c.warm) {
      EXPECT_EQ(first.pixels, unwarmed.pixels);
      const std::unique_ptr<Node> removed = root.remove_child(canvas);
    } else {
      unwarmed = first;
    }
    const std::uint64_t linked = gl_work_counts().programs_linked;
    for (int f = 0; f < PictureCache::kQuietFramesBeforePicture + 2; ++f) frame(root);
    EXPECT_EQ(renderer->stats().pictures_drawn, 1);
    EXPECT_EQ(gl_work_counts().programs_linked > linked, !c.warm);
  }
}

}  // namespace
}  // namespace engine

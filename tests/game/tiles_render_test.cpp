// Draws real tiles offscreen and reads pixels back: the sub-parts must land where the shading
// says (facets outside, face inside, joins bridging the gap). Skips without a GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/window.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/image.hpp"
#include "engine/render/shader_material.hpp"
#include "game/tiles/board_tile.hpp"
#include "game/tiles/tile_face.hpp"

#if defined(__SANITIZE_THREAD__)
#define TILES_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TILES_UNDER_TSAN 1
#endif
#endif

namespace game {
namespace {

using engine::Color;

const Color ORANGE = Color::hex_rgb(0xE08030);
const Color BACKDROP{0, 0, 0, 1};

Color pixel(const engine::Image& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return Color::from_rgba8(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2],
                           image.pixels[i + 3]);
}

// One context for every test here: the glyph atlas, which holds the face gradient's copy, is
// uploaded once per process and would read empty in a second context.
engine::Window* gl_window(std::string* error) {
  static std::string failure;
  static std::unique_ptr<engine::Window> window = [] {
    return engine::create_offscreen_gl_context({64, 64}, &failure);
  }();
  if (!window && error) *error = failure;
  if (window) window->make_current();
  return window.get();
}

void expect_near(Color actual, Color expected, float tolerance = 0.025f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

// Each test's renderer, in the one context; skipped without GL and under ThreadSanitizer.
class TileRender : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef TILES_UNDER_TSAN
    // The software GL driver's own threads are not instrumented.
    GTEST_SKIP() << "no GL under ThreadSanitizer";
#endif
    std::string error;
    engine::Window* window = gl_window(&error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    renderer = engine::CanvasRenderer::create(window->shader_version_line());
  }

  std::unique_ptr<engine::CanvasRenderer> renderer;
};

TEST_F(TileRender, SubPartsLandWhereTheShadingSays) {
  auto target = engine::RenderTarget::create(160, 80);
  ASSERT_TRUE(renderer && target);

  TileLook look;
  look.look_id = 2;
  engine::SceneTree tree;
  tree.set_viewport_size({160, 80});
  auto* root = tree.get_root()->add_child(std::make_unique<engine::Control>("Root"));
  // Two solid tiles joined left to right, then an empty one.
  auto* left = root->add_child(make_square(ORANGE, true, look));
  left->set_position({0, 4});
  set_square_geometry(*left, true, NEIGHBOR_RIGHT, look);
  auto* right = root->add_child(make_square(ORANGE, true, look));
  right->set_position({74, 4});
  set_square_geometry(*right, true, NEIGHBOR_LEFT, look);
  tree.process_frame(0.0);

  target->bind();
  renderer->set_clear_color(BACKDROP);
  renderer->render(*tree.get_root(), 160, 80);
  const engine::Image image = target->read_pixels();
  ASSERT_EQ(image.width, 160);

  expect_near(pixel(image, 36, 6), ORANGE.lightened(0.31f));  // top facet
  expect_near(pixel(image, 36, 73), ORANGE.darkened(0.28f));  // bottom facet
  expect_near(pixel(image, 2, 40), ORANGE.lightened(0.13f));  // left facet
  // The face: tinted gradient, white at the top to 0.92 grey at the bottom.
  const Color face = ORANGE.lightened(0.085f);
  expect_near(pixel(image, 36, 14), face, 0.04f);
  expect_near(pixel(image, 36, 66), face * Color(0.92f, 0.92f, 0.92f, 1), 0.04f);
  // The join fills the grid gap between the two tiles.
  EXPECT_GT(pixel(image, 72, 40).r, 0.3f);
  EXPECT_GT(pixel(image, 73, 40).r, 0.3f);
  // Outside the tiles the backdrop shows.
  expect_near(pixel(image, 155, 40), BACKDROP);
}

// Draws one plain tile of look `look_id` at `at` in a 80 x 80 target; `change` runs after
// `frames_before` frames.
engine::Image draw_tile(engine::CanvasRenderer& renderer, engine::RenderTarget& target,
                        int look_id, const std::function<void(BoardTile&)>& change,
                        int frames_before, bool* fill_covered = nullptr,
                        engine::Vector2 at = {4, 4}) {
  TileLook look;
  look.look_id = look_id;
  engine::SceneTree tree;
  tree.set_viewport_size({80, 80});
  auto* root = tree.get_root()->add_child(std::make_unique<engine::Control>("Root"));
  auto* tile = root->add_child(make_square(ORANGE, true, look));
  tile->set_position(at);
  target.bind();
  renderer.set_clear_color(BACKDROP);
  for (int i = 0; i < frames_before; ++i) {
    tree.process_frame(0.0);
    renderer.render(*tree.get_root(), 80, 80);
  }
  if (change) change(*tile);
  tree.process_frame(0.0);
  renderer.render(*tree.get_root(), 80, 80);
  if (fill_covered) {
    auto* face = dynamic_cast<TileFace*>(tile->face());
    *fill_covered = face != nullptr && face->fill_covered();
  }
  return target.read_pixels();
}

// The face's own fill lies under its opaque gradient and is left out without a pixel changing;
// the frame anything stops the gradient covering it, the fill is drawn again, just as for a
// tile built that way.
TEST_F(TileRender, FaceFillIsLeftOutOnlyWhileTheGradientCoversIt) {
  auto target = engine::RenderTarget::create(80, 80);
  ASSERT_TRUE(renderer && target);

  // Porzellan's face is rounded and clipped, Apricot's square and unclipped.
  for (const int look_id : {0, 2}) {
  SCOPED_TRACE("look " + std::to_string(look_id));
  bool covered = false;
  const engine::Image plain = draw_tile(*renderer, *target, look_id, {}, 0, &covered);
  EXPECT_TRUE(covered);
  // An alpha a hair under one still packs to 255: the gradient stays opaque while the face
  // draws its whole fill under it. On the pixel grid and off it (a tile being dragged).
  const auto opaque_over_fill = [](BoardTile& t) {
    t.gradient_face()->set_modulate(engine::Color(1, 1, 1, 0.9995f));
  };
  for (const engine::Vector2 at : {engine::Vector2(4, 4), engine::Vector2(4.37f, 3.61f)}) {
    const engine::Image edge = draw_tile(*renderer, *target, look_id, {}, 0, nullptr, at);
    const engine::Image whole = draw_tile(*renderer, *target, look_id, opaque_over_fill, 0, nullptr, at);
    EXPECT_EQ(edge.pixels, whole.pixels);
  }

  struct Case {
    std::string what;
    std::function<void(BoardTile&)> change;
  };
  const Case cases[] = {
      {"gradient hidden", [](BoardTile& t) { t.gradient_face()->hide(); }},
      {"gradient faded", [](BoardTile& t) { t.gradient_face()->set_modulate_color(
                              engine::Color(1, 1, 1, 0.5f)); }},
      {"gradient moved aside", [](BoardTile& t) { t.gradient_face()->set_position({20, 0}); }},
      {"another picture", [](BoardTile& t) {
         t.gradient_face()->set_texture(engine::Texture::from_image(
             engine::Image::filled(4, 4, 0x80FFFFFFu)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Image changed = draw_tile(*renderer, *target, look_id, c.change, 1, &covered);
    EXPECT_FALSE(covered);
    const engine::Image built = draw_tile(*renderer, *target, look_id, c.change, 0);
    EXPECT_EQ(changed.pixels, built.pixels);
    EXPECT_NE(changed.pixels, plain.pixels);
  }
  }
}

// The shared face gradient is drawn as a ramp of vertex colours: the shades the texture gave to
// within a level, with no texel read. Any other picture, part of it or a material on it is
// drawn as a texture again.
TEST_F(TileRender, SharedFaceGradientIsAVertexRampOfTheTexturesShades) {
  auto target = engine::RenderTarget::create(80, 80);
  ASSERT_TRUE(renderer && target);

  const auto same_texels = [](BoardTile& t) {
    t.gradient_face()->set_texture(engine::Texture::from_image(face_gradient_texture()->image()));
  };
  for (const int look_id : {0, 1, 2}) {
    SCOPED_TRACE("look " + std::to_string(look_id));
    const engine::Image ramp = draw_tile(*renderer, *target, look_id, {}, 0);
    const engine::Image texture = draw_tile(*renderer, *target, look_id, same_texels, 0);
    int largest = 0, differing = 0;
    for (std::size_t i = 0; i < ramp.pixels.size(); ++i) {
      const int d = std::abs(int(ramp.pixels[i]) - int(texture.pixels[i]));
      largest = std::max(largest, d);
      differing += d != 0;
    }
    EXPECT_LE(largest, 1);
    EXPECT_GT(differing, 0);  // the texture path was really drawn
  }

  TileLook look;
  look.look_id = 0;
  auto tile = make_square(ORANGE, true, look);
  auto* gradient = dynamic_cast<TileFaceGradient*>(tile->gradient_face());
  ASSERT_NE(gradient, nullptr);
  EXPECT_TRUE(gradient->draws_shared_ramp());
  gradient->set_material(std::make_shared<engine::ShaderMaterial>());
  EXPECT_FALSE(gradient->draws_shared_ramp());
  gradient->set_material(nullptr);
  gradient->set_region(engine::Rect2(0, 0, 8, 16));
  EXPECT_FALSE(gradient->draws_shared_ramp());
}

// The plate leaves out of its core what the face's opaque gradient paints over, without a
// pixel changing: on the grid and off it (a shaken tile), scaled as in the tray, joined or not.
// Under a face a hair under full opacity (which still packs to 255) the plate is drawn whole.
TEST_F(TileRender, PlateLeavesOutWhatTheFaceCovers) {
  constexpr int SIDE = 112;
  auto target = engine::RenderTarget::create(SIDE, SIDE);
  ASSERT_TRUE(renderer && target);

  struct Placement {
    engine::Vector2 at;
    float scale;
  };
  const Placement placements[] = {{{4, 4}, 1.0f}, {{6.37f, 3.61f}, 1.0f}, {{5.3f, 7.45f}, 0.55f},
                                  {{2.2f, 1.7f}, 1.3f}};
  auto draw = [&](int look_id, int neighbors, const Placement& p, float face_alpha,
                  bool* covered) {
    TileLook look;
    look.look_id = look_id;
    engine::SceneTree tree;
    tree.set_viewport_size({SIDE, SIDE});
    auto* root = tree.get_root()->add_child(std::make_unique<engine::Control>("Root"));
    auto* tile = root->add_child(make_square(ORANGE, true, look));
    set_square_geometry(*tile, true, neighbors, look);
    tile->face()->set_modulate(engine::Color(1, 1, 1, face_alpha));
    tile->set_position(p.at);
    tile->set_scale({p.scale, p.scale});
    tree.process_frame(0.0);
    target->bind();
    renderer->set_clear_color(BACKDROP);
    renderer->render(*tree.get_root(), SIDE, SIDE);
    if (covered) *covered = tile->plate_cover().has_value();
    return target->read_pixels();
  };
  for (const int look_id : {0, 1, 2}) {
    for (const int neighbors : {0, NEIGHBOR_RIGHT | NEIGHBOR_DOWN, 15}) {
      for (const Placement& p : placements) {
        SCOPED_TRACE("look " + std::to_string(look_id) + ", joins " + std::to_string(neighbors) +
                     ", at " + std::to_string(p.at.x) + " scale " + std::to_string(p.scale));
        bool covered = false;
        const engine::Image left_out = draw(look_id, neighbors, p, 1.0f, &covered);
        EXPECT_TRUE(covered);
        const engine::Image whole = draw(look_id, neighbors, p, 0.9995f, nullptr);
        EXPECT_EQ(left_out.pixels, whole.pixels);
      }
    }
  }
}

}  // namespace
}  // namespace game

// The Vezodarer floor shown from its picture on the GPU (Mesa's software rasteriser): once the
// floor has rested, the copy paints its opaque core and the floor itself only its soft rim over
// the board frame, with the pixels the floor alone draws; a shake of the board draws the floor
// whole and brings the same picture back when the board returns; a change of the material draws
// it whole until it rests, then pictures it anew; another look lets the picture go.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/render/canvas_renderer.hpp"
#include "engine/render/simple_controls.hpp"
#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/stage/still_floor_picture.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"

namespace themes::testing {
namespace {

using engine::Color;
using engine::Vector2;

constexpr int kW = 240, kH = 320;
const Color kClear(0.1f, 0.2f, 0.6f, 1);

struct Scene {
  engine::Node2D host;
  engine::Control* board = nullptr;
  engine::TextureRect* floor = nullptr;
  std::unique_ptr<StillFloorPicture> still;

  explicit Scene(bool pictured) {
    ButterArt::prepare();
    // The board frame the floor's rim fades into.
    auto* frame = host.add_child(std::make_unique<engine::ColorRect>());
    frame->set_color(Color(0.85f, 0.30f, 0.20f, 1));
    frame->set_position({6.0f, 40.0f});
    frame->set_size({228.0f, 236.0f});
    board = host.add_child(std::make_unique<engine::Control>());
    // Off the pixel grid and scaled, as the board stands on a phone.
    board->set_position({12.3f, 50.6f});
    board->set_scale({0.3665f, 0.3665f});
    auto underlay = std::make_unique<engine::TextureRect>();
    underlay->set_texture(engine::white_texture());
    underlay->set_stretch_mode(engine::StretchMode::Scale);
    underlay->set_size({590.0f, 590.0f});
    underlay->set_material(ButterArt::floor_material());
    floor = board->add_child(std::move(underlay));
    if (pictured) still = std::make_unique<StillFloorPicture>(host, *board, *floor);
  }

  std::optional<Vector2> margin() const {
    return ButterArt::floor_material()->opaque_inset()->margin;
  }

  engine::Image frame(bool floor_look = true) {
    if (still) still->sync(floor_look ? margin() : std::nullopt, {kW, kH});
    return plinvor_test::render_offscreen(host, kW, kH, kClear);
  }
};

// In how many pixels the two differ, and by how many levels at most.
struct Difference {
  int pixels = 0;
  int levels = 0;
};

Difference difference(const engine::Image& a, const engine::Image& b) {
  Difference d;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Color p = plinvor_test::pixel_at(a, x, y), q = plinvor_test::pixel_at(b, x, y);
      const float most =
          std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
      const int levels = int(std::lround(255.0f * most));
      d.pixels += levels > 0;
      d.levels = std::max(d.levels, levels);
    }
  }
  return d;
}

// The copy holds the floor's own pixels; the rim, drawn from the triangles left round the
// core, may round a rare pixel the other way by a level.
void expect_same(const engine::Image& shown, const engine::Image& floor) {
  const Difference d = difference(shown, floor);
  EXPECT_LE(d.levels, 1);
  EXPECT_LE(d.pixels, kW * kH / 5000);
}

TEST(StillFloorPictureOnGpu, TheRestingFloorShowsItsCoreFromItsPicture) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  ButterArt::prepare();
  ButterArt::floor_material()->set_shader_parameter("clay_tint", Color(1.0f, 0.92f, 0.63f, 1));
  Scene pictured(true), direct(false);
  const engine::Image first = direct.frame();

  // Drawn whole until it has rested; then the copy, with the floor's pixels.
  for (int i = 1; i < StillFloorPicture::kQuietFrames; ++i) {
    EXPECT_EQ(pictured.frame().pixels, first.pixels);
    EXPECT_FALSE(pictured.still->showing());
  }
  expect_same(pictured.frame(), first);
  ASSERT_TRUE(pictured.still->showing());
  expect_same(pictured.frame(), first);
  EXPECT_EQ(pictured.still->pictures_made(), 1);
  // Copied texel for pixel into the frame, not drawn: a drawn copy costs the rasteriser about
  // what the floor's shader does.
  EXPECT_EQ(plinvor_test::shared_canvas_renderer()->stats().texel_copies, 1);

  // A shake moves the board by whole pixels: drawn whole there, the same picture back after.
  for (const Vector2 shake : {Vector2(2.0f, 0.0f), Vector2(-1.0f, 1.0f)}) {
    pictured.board->set_position(Vector2(12.3f, 50.6f) + shake);
    direct.board->set_position(pictured.board->get_position());
    EXPECT_EQ(pictured.frame().pixels, direct.frame().pixels);
    EXPECT_FALSE(pictured.still->showing());
  }
  pictured.board->set_position({12.3f, 50.6f});
  expect_same(pictured.frame(), first);
  EXPECT_TRUE(pictured.still->showing());
  EXPECT_EQ(pictured.still->pictures_made(), 1);

  // Another tint: drawn whole at once, pictured anew once it rests.
  ButterArt::floor_material()->set_shader_parameter("clay_tint", Color(0.96f, 0.80f, 0.55f, 1));
  direct.board->set_position({12.3f, 50.6f});
  const engine::Image tinted = direct.frame();
  EXPECT_GT(difference(tinted, first).pixels, 10000) << "the tint shows";
  for (int i = 1; i < StillFloorPicture::kQuietFrames; ++i) {
    EXPECT_EQ(pictured.frame().pixels, tinted.pixels);
    EXPECT_FALSE(pictured.still->showing());
  }
  expect_same(pictured.frame(), tinted);
  EXPECT_TRUE(pictured.still->showing());
  EXPECT_EQ(pictured.still->pictures_made(), 2);

  // Another look: the floor is drawn whole, and its picture let go.
  EXPECT_EQ(pictured.frame(false).pixels, tinted.pixels);
  EXPECT_FALSE(pictured.still->showing());
  EXPECT_EQ(errors.shader_errors(), 0);
  ButterArt::floor_material()->set_shader_parameter("clay_tint", Color(1.0f, 0.92f, 0.63f, 1));
}

}  // namespace
}  // namespace themes::testing

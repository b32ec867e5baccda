// The Vezodarer tile and floor programs on the GPU (Mesa's software rasteriser) against CPU
// steps of the same formulas, at sampled pixels; the materials are built once; a candy tile
// wears the shared tile material on its oversized face.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/render/canvas_renderer.hpp"
#include "engine/render/simple_controls.hpp"
#include "game/tiles/board_tile.hpp"
#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/stage/look_tile_stylers.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"

namespace themes {
namespace {

using engine::Color;

// Leaves room for rounding to 8 bits and for small differences between the GPU's and the CPU's
// float arithmetic.
constexpr int kTolerance = 2;  // of 255

struct V3 {
  float x, y, z;
  V3 operator+(V3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  V3 operator-(V3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  V3 operator*(float s) const { return {x * s, y * s, z * s}; }
  V3 operator*(V3 o) const { return {x * o.x, y * o.y, z * o.z}; }
};
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Needs a vector of non-zero length. The callers here pass a positive z, so the division holds.
V3 unit(V3 v) { return v * (1.0f / std::sqrt(dot(v, v))); }
V3 mix(V3 a, V3 b, float t) { return a + (b - a) * t; }
// The edges must differ, with e0 below e1; the clamp keeps the result between 0 and 1 outside
// them.
float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
float sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// Signed distance to a rounded box centred on the origin: negative inside, zero on the outline,
// positive outside. hx and hy are half sizes that already include the corner radius r. At the
// centre of the candy body (37.1, 37.1, 9.3) both q values are -27.8, and the result is -27.8 -
// 9.3 = -37.1.
float rounded_box(float px, float py, float hx, float hy, float r) {
  const float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Colour (straight) and alpha of one fragment.
struct Rgba {
  V3 c;
  float a;
};

// Works in units of an 88 by 88 square with y pointing down. It shades the face, puts plain shade
// where the body shows beyond the face, adds the drop shadow outside the body, and returns
// straight colour with the combined alpha. The order matters: the highlights are added before the
// mix with the face mask, so they cannot spill onto the lower side.
Rgba candy(float ux, float uy, Color tint_in) {
  const V3 tint{tint_in.r, tint_in.g, tint_in.b};
  const float px = (ux - 0.5f) * 88.0f, py = (uy - 0.5f) * 88.0f;
  const float body = 1.0f - smoothstep(-0.6f, 0.65f, rounded_box(px, py, 37.1f, 37.1f, 9.3f));
  // The face sits 3 units higher than the body and is less tall. Its lower edge is at 30.9 while
  // the body reaches 37.1, which leaves the thick strip of plain shade that pixel (44, 77)
  // samples.
  const float fx = px + 0.1f, fy = py + 3.0f;
  const float d_f = rounded_box(fx, fy, 35.9f, 33.9f, 9.0f);
  const float face = 1.0f - smoothstep(-0.6f, 0.5f, d_f);
  const float nx = fx / 34.3f, ny = fy / 32.5f;
  // The cube keeps the middle nearly flat and bends the normal close to the edges: halfway out the
  // tilt is 0.85 * 0.125 = 0.11, at the edge 0.85. sign() restores the side that fabs() drops.
  const V3 normal = unit({0.85f * sign(nx) * std::pow(std::fabs(nx), 3.0f),
                          0.85f * sign(ny) * std::pow(std::fabs(ny), 3.0f), 1.0f});
  const V3 l = unit({-0.55f, -0.75f, 1.2f});
  const float diffuse = std::max(dot(normal, l), 0.0f);
  // Scales the tint so that its strongest channel becomes 1: (0.5, 0.25, 0) turns into (1, 0.5,
  // 0). The lower bound keeps black from dividing by zero.
  const float top = std::max({tint.x, tint.y, tint.z, 0.001f});
  const V3 pigment = tint * (1.0f / top);
  // The tint is multiplied by a warm brown that leans 38 % towards the pigment. The orange (1,
  // 0.73, 0) becomes about (0.74, 0.40, 0).
  const V3 shade = tint * mix(V3{0.58f, 0.43f, 0.35f}, pigment, 0.38f);
  V3 c = mix(shade, tint, std::clamp(0.24f + 0.79f * diffuse, 0.0f, 1.0f));
  // Highlight from the half vector between the light and a viewer straight in front; the power of
  // 32 keeps it narrow.
  const float sigma = std::pow(std::max(dot(normal, unit(l + V3{0, 0, 1})), 0.0f), 32.0f);
  c = c + mix(tint, V3{1.0f, 0.96f, 0.76f}, 0.45f) * (sigma * 0.17f);
  // A thin bright line that peaks 1.7 units inside the face's outline. The factor below favours
  // the upper left, where nx and ny are negative.
  const float rim = (d_f + 1.7f) / 1.7f;
  c = c + V3{1.0f, 0.95f, 0.83f} *
              (std::exp(-rim * rim) * std::clamp(0.7f * (-0.6f * nx - 0.8f * ny) + 0.1f, 0.0f, 1.0f) *
               0.24f);
  const float g = (d_f + 4.0f) / 3.5f;
  const float gloss = std::exp(-g * g) * std::clamp(0.65f * (-nx - ny - 0.55f), 0.0f, 1.0f);
  const float sx = (fx + 14.0f) / 20.0f, sy = (fy + 22.0f) / 9.0f;
  const float soft = std::exp(-sx * sx - sy * sy);
  c = c + V3{1.0f, 0.96f, 0.87f} * (0.21f * gloss + 0.10f * soft);
  c = mix(shade, c, face);
  // The shadow is the body's shape moved 1 right and 4 down with a soft edge. The factor (1 -
  // body) removes it beneath the body, so the two alphas can simply be added.
  const float d_s = rounded_box(px - 1.0f, py - 4.0f, 34.0f, 34.0f, 11.0f);
  const float shadow = (1.0f - smoothstep(-0.8f, 7.0f, d_s)) * 0.24f * (1.0f - body);
  const float alpha = body + shadow;
  // Body and shadow are summed already weighted by their alphas, then divided by the total to get
  // straight colour again; the lower bound covers pixels where both are zero. The tint's alpha
  // scales only the final alpha, so body and shadow fade together.
  return {(c * body + shade * (0.80f * shadow)) * (1.0f / std::max(alpha, 0.001f)),
          alpha * tint_in.a};
}

// Eight cells of 72 units with gaps of 2 make 8 * 74 - 2 = 590, the side of the square. Each
// position is folded into one cell, whose middle lies at 36, so a single set of formulas draws all
// the wells.
Rgba floor(float ux, float uy, V3 tint) {
  const float bx = ux * 590.0f, by = uy * 590.0f;
  const float px = std::fmod(bx, 74.0f) - 36.0f, py = std::fmod(by, 74.0f) - 36.0f;
  const float d = rounded_box(px, py, 34.5f, 34.5f, 10.0f);
  const float recess = 1.0f - smoothstep(-3.0f, 1.0f, d);
  // Positive towards the upper left. On the wall itself this gives -0.025 - 0.080 = -0.105 there
  // and -0.025 + 0.080 = +0.055 at the lower right, so the well looks sunk under light from the
  // upper left.
  const float facing = std::clamp((-px - py) / 50.0f, -1.0f, 1.0f);
  const float edge = std::exp(-0.32f * std::fabs(d + 1.0f));
  // The light ridge peaks 1.5 units outside the well's outline.
  const float ridge = 0.5f * (d - 1.5f);
  const float add = edge * (-0.025f - 0.080f * facing) + 0.042f * std::exp(-ridge * ridge);
  const V3 c = tint * (1.0f - 0.045f * recess) + V3{add, add, add};
  const float outer = rounded_box((ux - 0.5f) * 590.0f, (uy - 0.5f) * 590.0f, 295.0f, 295.0f, 20.0f);
  return {c, 1.0f - smoothstep(-1.0f, 1.0f, outer)};
}

int byte_of(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Drawn over a transparent target with straight alpha: colour times alpha, and alpha.
void expect_pixel(const engine::Image& image, int x, int y, Rgba want) {
  const std::uint8_t* p = &image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
  const float a = std::clamp(want.a, 0.0f, 1.0f);
  // Highlights can lift a channel above 1, so the colour is clamped before the multiplication;
  // clamping only the product would let a half-transparent pixel come out too bright.
  const std::array<float, 4> expected{std::clamp(want.c.x, 0.0f, 1.0f) * a,
                                      std::clamp(want.c.y, 0.0f, 1.0f) * a,
                                      std::clamp(want.c.z, 0.0f, 1.0f) * a, a};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(int(p[k]), byte_of(expected[std::size_t(k)]), kTolerance)
        << "pixel (" << x << ", " << y << ") channel " << k;
  }
}

// As the game draws these: on a textured rectangle, the tint as its colour.
engine::Image draw(const std::shared_ptr<engine::ShaderMaterial>& material, Color tint, int size) {
  engine::Control root;
  auto* rect = root.add_child(std::make_unique<engine::TextureRect>());
  rect->set_texture(game::face_gradient_texture());
  rect->set_stretch_mode(engine::StretchMode::Scale);
  rect->set_self_modulate(tint);
  rect->set_size({float(size), float(size)});
  rect->set_material(material);
  return plinvor_test::render_offscreen(root, size, size, Color(0, 0, 0, 0));
}

TEST(ButterArt, PreparesEverythingOnceAndUnlit) {
  ButterArt::prepare();
  const auto tile = ButterArt::tile_material();
  const auto floor_material = ButterArt::floor_material();
  const auto backdrop = ButterArt::backdrop();
  // Further calls must keep the same objects, because tiles compare and share these materials by
  // pointer.
  for (int i = 0; i < 3; ++i) ButterArt::prepare();
  EXPECT_EQ(ButterArt::tile_material(), tile);
  EXPECT_EQ(ButterArt::floor_material(), floor_material);
  EXPECT_EQ(ButterArt::backdrop(), backdrop);
  ASSERT_NE(ButterArt::ui_shader(), nullptr);
  for (const auto& m : {tile, floor_material, backdrop}) {
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->is_unshaded());
  }
}

// Centre, the lit upper-left rim, the plain shade of the thicker lower side, the drop shadow
// below and right of the body, and a corner outside everything.
constexpr std::array<std::array<int, 2>, 7> kCandyPixels{
    {{44, 44}, {10, 9}, {20, 14}, {44, 77}, {70, 78}, {46, 86}, {1, 1}}};

TEST(ButterArtOnGpu, CandyBodyShadeAndShadowMatchTheirSteps) {
  // The comparison needs a real rendering context; without one the test is skipped instead of
  // failing.
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  ButterArt::prepare();
  plinvor::test::LogCounter errors;
  // A warm orange, a fading pink (body and shadow fade together), and pure black, whose
  // pigment divisor stays at 0.001 so only the light shows.
  for (const Color tint : {Color(1.0f, 0.73f, 0.0f, 1.0f), Color(1.0f, 0.36f, 0.27f, 0.5f),
                           Color(0.0f, 0.0f, 0.0f, 1.0f)}) {
    SCOPED_TRACE(testing::Message() << "tint " << tint.r << " " << tint.g << " " << tint.b
                                    << " " << tint.a);
    const engine::Image image = draw(ButterArt::tile_material(), tint, 88);
    ASSERT_EQ(image.width, 88);
    for (const auto& [x, y] : kCandyPixels) {
      // The shader runs at pixel centres, hence the half: pixel 44 is evaluated at 44.5 / 88.
      expect_pixel(image, x, y, candy((float(x) + 0.5f) / 88.0f, (float(y) + 0.5f) / 88.0f, tint));
    }
  }
  EXPECT_EQ(errors.all(), 0);
}

TEST(ButterArtOnGpu, FloorWellsAndTransparentRoundedCornersMatchTheirSteps) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  ButterArt::prepare();
  const Color empty = VezodarerTheme::LOOK.empty;
  // The floor takes its colour from this parameter, not from the rectangle, which is drawn in
  // plain white below. The CPU step gets the same colour as its tint.
  ButterArt::floor_material()->set_shader_parameter("clay_tint", empty);
  const engine::Image image = draw(ButterArt::floor_material(), Color(1, 1, 1, 1), 590);
  ASSERT_EQ(image.width, 590);
  // A well's middle, its darker upper-left wall, its lighter lower-right wall, the ridge just
  // outside it, the gap between two cells, a rounded corner (transparent) and just inside it.
  constexpr std::array<std::array<int, 2>, 9> kPixels{{{36, 36},
                                                       {112, 76},
                                                       {4, 36},
                                                       {69, 36},
                                                       {36, 70},
                                                       {72, 200},
                                                       {0, 0},
                                                       {3, 3},
                                                       {586, 586}}};
  const V3 tint{empty.r, empty.g, empty.b};
  for (const auto& [x, y] : kPixels) {
    expect_pixel(image, x, y, floor((float(x) + 0.5f) / 590.0f, (float(y) + 0.5f) / 590.0f, tint));
  }
  // The backdrop shows through at every corner.
  for (const auto& [x, y] : {std::array<int, 2>{0, 0}, {589, 0}, {0, 589}, {589, 589}}) {
    // Offset 3 is the alpha byte. It has to be exactly 0, without the tolerance used for the other
    // pixels.
    EXPECT_EQ(image.pixels[(std::size_t(y) * 590 + std::size_t(x)) * 4 + 3], 0) << x << ", " << y;
  }
}

TEST(ButterArt, ACandyTileWearsTheSharedMaterialOnItsOversizedFace) {
  // The stylers have to be installed before the tile is made and styled, since they supply the
  // look's own material.
  install_look_tile_stylers();
  const game::TileLook look = game::TileLook::from(VezodarerTheme::LOOK, VezodarerTheme::ID);
  const Color tint = VezodarerTheme::LOOK.palette[1];
  std::unique_ptr<game::BoardTile> tile = game::make_square(tint, true, look);
  game::set_square_geometry(*tile, true, 0, look);
  game::set_square_visual(*tile, tint, true, look);
  EXPECT_EQ(tile->get_size(), engine::Vector2(72, 72));
  // 8 extra units on each side turn the 72 unit tile into the 88 unit square the candy formulas
  // expect, with room for the shadow.
  EXPECT_EQ(tile->face()->get_position(), engine::Vector2(-8, -8));
  EXPECT_EQ(tile->face()->get_size(), engine::Vector2(88, 88));
  // The colour travels in the self-modulate, not in the material, so tiles of different colours
  // can share this one object.
  EXPECT_EQ(tile->gradient_face()->get_material(), ButterArt::tile_material());
  EXPECT_EQ(tile->gradient_face()->get_self_modulate(), tint);
  // The candy program paints its own rim, gloss and shadow, so the ordinary decorations are hidden
  // and the plate below is fully transparent.
  EXPECT_FALSE(tile->top_bevel()->is_visible());
  EXPECT_FALSE(tile->outline()->is_visible());
  EXPECT_FALSE(tile->gleam()->is_visible());
  EXPECT_EQ(tile->plate_style().bg_color.a, 0.0f);
}

}  // namespace
}  // namespace themes

// The clay tile and wall programs on the GPU against their CPU steps (clay_reference), with the
// textures replaced by constant texels so every pixel can be worked out here. Mesa's software
// rasteriser differs from the CPU by rounding and by its 2x2 derivatives, hence a tolerance.
// A tile's lump is opaque throughout the core its material declares.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>

#include "clay_reference.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "material_canvas.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"
#include "themes/zudev/materials_2d/clay_crumbs.hpp"

namespace themes {
namespace {

namespace ref = clay_reference;
using engine::Color;
using engine::Vector2;

constexpr int kTolerance = 2;  // of 255

int to_byte(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// A 4 x 4 texture of one texel value, mipmapped like the real ones.
engine::ShaderTexture constant_texture(ref::Vec3 rgb, engine::TextureRepeat repeat) {
  engine::Image image;
  image.width = image.height = 4;
  image.pixels.resize(64);
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) image.pixels[std::size_t(i * 4 + c)] = std::uint8_t(to_byte(rgb[std::size_t(c)]));
    image.pixels[std::size_t(i * 4 + 3)] = 255;
  }
  return {engine::Texture::from_image(std::move(image), true), engine::TextureFilter::LinearMipmap,
          repeat};
}

// What an 8-bit texel of `v` samples as.
float texel(float v) {
  return float(to_byte(v)) / 255.0f;
}

engine::Image render(engine::Node2D& root, int width, int height) {
  return plinvor_test::render_offscreen(root, width, height, Color(0, 0, 0, 0));
}

const std::uint8_t* pixel(const engine::Image& image, int x, int y) {
  return &image.pixels[(static_cast<std::size_t>(y) * std::size_t(image.width) + std::size_t(x)) * 4];
}

// How many pixels of two same-sized images differ in any byte.
int differing_pixels(const engine::Image& a, const engine::Image& b) {
  int count = 0;
  for (std::size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
    count += std::memcmp(&a.pixels[i], &b.pixels[i], 4) != 0;
  }
  return a.pixels.size() == b.pixels.size() ? count : -1;
}

// ---------------------------------------------------------------- tile program

constexpr int kTileTarget = 200;
constexpr float kQuadPixels = 176;  // the 88-unit quad at twice its size
constexpr float kQuadLeft = (kTileTarget - kQuadPixels) / 2;

struct TileCase {
  const char* name;
  ref::TileInputs in;
  bool instanced;
};

void PrintTo(const TileCase& c, std::ostream* os) {
  *os << c.name;
}

struct TileResult {
  engine::Image image;
  ref::TileInputs sampled;  // the inputs with the texels as the GPU reads them
};

// One instance of the clay quad at twice its size in the middle of the target, as the pools
// draw theirs.
engine::Image draw_lump(const std::shared_ptr<engine::ShaderMaterial>& material, Color ink, Color custom) {
  engine::Node2D root;
  auto* quads = root.make_child<engine::InstancedQuads>();
  quads->set_quad_size({ClayArt::QUAD, ClayArt::QUAD});
  quads->set_texture(clay_quad_texture());
  quads->set_instance_count(1);
  quads->set_instance_transform(
      0, engine::Transform2D::from_components(0, {2, 2}, {kTileTarget / 2.0f, kTileTarget / 2.0f}));
  quads->set_instance_color(0, ink);
  quads->set_instance_custom_data(0, custom);
  quads->set_material(material);
  return render(root, kTileTarget, kTileTarget);
}

// One lump drawn like the pools draw theirs: one instance of the clay quad. Non-instanced cases
// put their identity and pressure in `seed` and `press` and a decoy in the instance values.
TileResult draw_tile(const TileCase& c) {
  ClayArt::prepare();
  TileResult out;
  out.sampled = c.in;
  out.sampled.grain = texel(c.in.grain);
  out.sampled.relief = texel(c.in.relief);
  for (float& v : out.sampled.normal) v = texel(v);
  for (float& v : out.sampled.ink) v = texel(v);
  for (float& v : out.sampled.receiver) v = texel(v);

  auto material = std::make_shared<engine::ShaderMaterial>(ClayArt::shader());
  material->set_unshaded(true);
  material->set_shader_parameter("grain_tex", constant_texture({c.in.grain, c.in.grain, c.in.grain},
                                                               engine::TextureRepeat::Repeat));
  material->set_shader_parameter("relief_tex", constant_texture({c.in.relief, c.in.relief, c.in.relief},
                                                                engine::TextureRepeat::Clamp));
  material->set_shader_parameter("grain_normal", constant_texture(c.in.normal, engine::TextureRepeat::Clamp));
  material->set_shader_parameter("airborne", c.in.airborne);
  material->set_shader_parameter("receiver_shadow",
                                 Color(c.in.receiver[0], c.in.receiver[1], c.in.receiver[2], 1));
  float custom_identity = 0.0f, custom_pressure = 0.0f;
  if (c.instanced) {
    material->set_shader_parameter("instanced", 1);
    material->set_shader_parameter("press", 0.9f);  // ignored when instanced
    custom_identity = c.in.identity / 23.0f;
    custom_pressure = c.in.pressure;
  } else {
    ClayArt::set_identity(*material, c.in.identity);
    material->set_shader_parameter("press", c.in.pressure);
    custom_identity = 0.5f;  // ignored when not instanced
    custom_pressure = 1.0f;
  }

  out.image = draw_lump(material, Color(c.in.ink[0], c.in.ink[1], c.in.ink[2], c.in.ink[3]),
                        Color(custom_identity, custom_pressure, 0, 0));
  return out;
}

ref::Vec2 quad_uv(int x, int y) {
  return {(x + 0.5f - kQuadLeft) / kQuadPixels, (y + 0.5f - kQuadLeft) / kQuadPixels};
}

bool in_quad(int x, int y) {
  return x >= int(kQuadLeft) + 1 && x < int(kQuadLeft + kQuadPixels) - 1 && y >= int(kQuadLeft) + 1 &&
         y < int(kQuadLeft + kQuadPixels) - 1;
}

// The rim direction turns abruptly where the inside distance creases (the box's diagonals):
// there the colour follows whichever pixels the rasteriser takes its derivatives from.
bool derivative_sensitive(const ref::TileInputs& in, int x, int y) {
  const ref::Vec2 e = ref::tile_pixel(in, quad_uv(x, y), kQuadPixels).rim_direction;
  // Two pixels either way: a 2 x 2 block's derivatives may come from its other row or column.
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const ref::Vec2 n = ref::tile_pixel(in, quad_uv(x + dx, y + dy), kQuadPixels).rim_direction;
      if (e[0] * n[0] + e[1] * n[1] < 0.95f) return true;
    }
  }
  return false;
}

class ClayTileProgram : public ::testing::TestWithParam<TileCase> {};

// Every pixel of the quad against the reference, stored premultiplied as blending over a clear
// target leaves it. Along the outline and on the creases the result depends on the rasteriser's
// derivatives, which llvmpipe takes per 2 x 2 block: those pixels are held to the coverage only.
TEST_P(ClayTileProgram, MatchesTheCpuSteps) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const TileCase& c = GetParam();
  const TileResult drawn = draw_tile(c);
  int worst = 0, worst_edge = 0;
  for (int y = 0; y < kTileTarget; ++y) {
    for (int x = 0; x < kTileTarget; ++x) {
      const std::uint8_t* got = pixel(drawn.image, x, y);
      if (!in_quad(x, y)) {
        if (x < int(kQuadLeft) - 1 || x > int(kQuadLeft + kQuadPixels) + 1 || y < int(kQuadLeft) - 1 ||
            y > int(kQuadLeft + kQuadPixels) + 1) {
          worst = std::max(worst, int(got[3]));
        }
        continue;
      }
      const ref::TilePixel want = ref::tile_pixel(drawn.sampled, quad_uv(x, y), kQuadPixels);
      const float a = want.colour[3];
      if (std::fabs(want.distance) < 3 * want.aa_width || derivative_sensitive(drawn.sampled, x, y)) {
        worst_edge = std::max(worst_edge, std::abs(to_byte(a) - got[3]));
        continue;
      }
      for (int k = 0; k < 3; ++k) {
        worst = std::max(worst, std::abs(to_byte(want.colour[std::size_t(k)] * a) - got[k]));
      }
      worst = std::max(worst, std::abs(to_byte(a) - got[3]));
    }
  }
  EXPECT_LE(worst, kTolerance) << c.name;
  EXPECT_LE(worst_edge, 24) << c.name << ": coverage across the outline";
}

ref::TileInputs tile(float identity, float pressure, ref::Vec4 ink) {
  ref::TileInputs in;
  in.identity = identity;
  in.pressure = pressure;
  in.ink = ink;
  in.grain = 0.62f;
  in.relief = 0.7f;
  in.normal = {0.58f, 0.44f, 0.95f};
  return in;
}

ref::TileInputs airborne(ref::TileInputs in) {
  in.airborne = 1;
  return in;
}

INSTANTIATE_TEST_SUITE_P(
    Lumps, ClayTileProgram,
    ::testing::Values(
        TileCase{"PinkAtRest", tile(0, 0, {0.937f, 0.251f, 0.545f, 1}), false},
        TileCase{"PressedIdentity13", tile(13, 1, {0.3f, 0.6f, 0.9f, 1}), false},
        TileCase{"InstancedCrumbFading", tile(7, 0.4f, {0.95f, 0.8f, 0.2f, 0.5f}), true},
        TileCase{"AirborneNoShadow", airborne(tile(22, 0, {0.5f, 0.8f, 0.4f, 1})), false},
        TileCase{"BlackInk", tile(3, 0, {0, 0, 0, 1}), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClayTileProgram, AFlatLitPointMixesTowardsTheInkByTheLightsShare) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  // The thumb's centre of identity 0 at (0, 0.24): no dent slope, far from the rim, and with
  // the normal map flat and the height 0.55 nothing else tilts or shifts it.
  TileCase c{"Flat", tile(0, 0, {0.2f, 0.5f, 0.8f, 1}), false};
  c.in.normal = {0.5f, 0.5f, 1};
  c.in.relief = 0.55f;
  const TileResult drawn = draw_tile(c);
  // The flat normal texel is 128/255, a hair off straight up; the weight stays at 0.825.
  const ref::Vec2 u{0.5f, 0.62f};
  const ref::TilePixel want = ref::tile_pixel(drawn.sampled, u, kQuadPixels);
  EXPECT_NEAR(want.mix_weight, 0.18f + 0.88f * 0.7327f, 0.003f);
  EXPECT_NEAR(want.mix_weight, 0.825f, 0.002f);
  const int x = int(kQuadLeft + u[0] * kQuadPixels), y = int(kQuadLeft + u[1] * kQuadPixels);
  const ref::TilePixel at = ref::tile_pixel(drawn.sampled, quad_uv(x, y), kQuadPixels);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(pixel(drawn.image, x, y)[k], to_byte(at.colour[std::size_t(k)]), kTolerance);
  }
}

TEST(ClayTileProgram, EdgeCasesOfInkAndLift) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  // Ink alpha 0 draws nothing, shadow included.
  const TileResult clear = draw_tile({"Clear", tile(5, 0, {0.9f, 0.4f, 0.3f, 0}), false});
  int most = 0;
  for (std::size_t i = 3; i < clear.image.pixels.size(); i += 4) most = std::max(most, int(clear.image.pixels[i]));
  EXPECT_EQ(most, 0);

  // Lifted: nothing beyond the anti-aliasing width outside the outline, while at rest the
  // shadow shows there, below and right of the lump.
  const ref::TileInputs lump = tile(9, 0, {0.4f, 0.7f, 0.5f, 1});
  const TileResult lifted = draw_tile({"Lifted", airborne(lump), false});
  const TileResult resting = draw_tile({"Resting", lump, false});
  int beyond = 0, shadowed = 0;
  for (int y = 0; y < kTileTarget; ++y) {
    for (int x = 0; x < kTileTarget; ++x) {
      if (!in_quad(x, y)) continue;
      const ref::TilePixel want = ref::tile_pixel(lifted.sampled, quad_uv(x, y), kQuadPixels);
      if (want.distance > 2 * want.aa_width) {
        beyond = std::max(beyond, int(pixel(lifted.image, x, y)[3]));
        shadowed = std::max(shadowed, int(pixel(resting.image, x, y)[3]));
      }
    }
  }
  EXPECT_EQ(beyond, 0);
  EXPECT_GE(shadowed, 40) << "the resting lump throws its shadow";

  // Black ink: finite, black apart from the warm broad highlight.
  const TileResult black = draw_tile({"Black", tile(3, 0, {0, 0, 0, 1}), false});
  const int cx = kTileTarget / 2, cy = kTileTarget / 2;
  const ref::TilePixel want = ref::tile_pixel(black.sampled, quad_uv(cx, cy), kQuadPixels);
  for (float v : want.colour) EXPECT_TRUE(std::isfinite(v));
  EXPECT_LT(want.colour[0], 0.06f);
  EXPECT_NEAR(pixel(black.image, cx, cy)[0], to_byte(want.colour[0]), kTolerance);
  EXPECT_EQ(pixel(black.image, cx, cy)[3], 255);
}

// The renderer draws nothing under a tile's declared core, so the lump must be opaque in every
// pixel of it: over magenta and over green it shows the same, for every identity pressed or
// not, lifted or not, from twice the quad's size down to a quarter.
TEST(ClayTileProgram, NothingUnderATilesCoreShows) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  const std::shared_ptr<engine::ShaderMaterial> material = ClayArt::paint(0.0f);
  ASSERT_TRUE(material->opaque_inset().has_value());
  const Vector2 margin = material->opaque_inset()->margin;
  EXPECT_FALSE(ClayArt::paint(0.0f, true)->opaque_inset().has_value()) << "the pools declare none";
  const auto draw = [&](int side, Color under) {
    engine::Control root;
    auto* face = root.make_child<engine::TextureRect>();
    face->set_texture(clay_quad_texture());
    face->set_stretch_mode(engine::StretchMode::Scale);
    face->set_self_modulate(Color(0.13f, 0.49f, 0.40f, 1));
    face->set_size({float(side), float(side)});
    face->set_material(material);
    return plinvor_test::render_offscreen(root, side, side, under);
  };
  for (const int side : {176, 88, 22}) {
    for (int identity = 0; identity < ClayArt::IDENTITIES; ++identity) {
      for (const float press : {0.0f, 1.0f}) {
        for (const float lifted : {0.0f, 1.0f}) {
          ClayArt::set_identity(*material, float(identity));
          material->set_shader_parameter("press", press);
          material->set_shader_parameter("airborne", lifted);
          const engine::Image magenta = draw(side, Color(1, 0, 1, 1)), green = draw(side, Color(0, 1, 0, 1));
          // The pixels whose centres lie in the core: the cut spares the others.
          const float s = float(side);
          const auto in_core = [s](int i, float share) { return i + 0.5f >= s * share && i + 0.5f <= s - s * share; };
          int showing = 0;
          for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
              if (!in_core(x, margin.x) || !in_core(y, margin.y)) continue;
              showing += std::memcmp(pixel(magenta, x, y), pixel(green, x, y), 4) != 0;
            }
          }
          EXPECT_EQ(showing, 0) << "side " << side << ", identity " << identity << ", press "
                                << press << ", lifted " << lifted;
        }
      }
    }
  }
}

// ---------------------------------------------------------------- wall program

struct WallCase {
  const char* name;
  ref::WallInputs in;
};

void PrintTo(const WallCase& c, std::ostream* os) {
  *os << c.name;
}

// The wall drawn at half size: its rectangle is `extent` (the floor's 618) units large, as the
// stage's backdrop and underlay are. `real_relief` reads the game's relief in place of the
// constant texels of `in`.
engine::Image draw_wall(const ref::WallInputs& in, const std::shared_ptr<engine::ShaderMaterial>& material,
                        int width, int height, bool real_relief = false) {
  const Vector2 size = in.floor_layer > 0 ? Vector2(618, 618) : Vector2(in.extent[0], in.extent[1]);
  if (real_relief) {
    for (const auto& [name, texture] : {std::pair{"relief_tex", ClayArt::relief()},
                                        std::pair{"grain_normal", ClayArt::grain_normal()}}) {
      material->set_shader_parameter(
          name, engine::ShaderTexture{texture, engine::TextureFilter::LinearMipmap, engine::TextureRepeat::Clamp});
    }
  } else {
    material->set_shader_parameter("relief_tex", constant_texture({in.relief, in.relief, in.relief},
                                                                  engine::TextureRepeat::Clamp));
    material->set_shader_parameter("grain_normal", constant_texture(in.normal, engine::TextureRepeat::Clamp));
  }
  material->set_shader_parameter("extent", Vector2(in.extent[0], in.extent[1]));
  material->set_shader_parameter("wall_offset", Vector2(in.wall_offset[0], in.wall_offset[1]));
  material->set_shader_parameter("board_rect", engine::ShaderVec4{in.board_rect[0], in.board_rect[1],
                                                                  in.board_rect[2], in.board_rect[3]});
  material->set_shader_parameter("board_visible", in.board_visible);
  material->set_shader_parameter("lamp", ClayArt::wall_lamp(in.clock, in.motion > 0, in.energy));
  material->set_shader_parameter("top_tint", Color(in.top[0], in.top[1], in.top[2], 1));
  material->set_shader_parameter("bottom_tint", Color(in.bottom[0], in.bottom[1], in.bottom[2], 1));
  engine::Node2D root;
  auto* wall = root.make_child<engine::Node2D>();
  wall->set_scale({float(width) / size.x, float(height) / size.y});
  wall->set_draw_delegate(
      [size](engine::CanvasItem& item) { item.draw_rect(engine::Rect2({0, 0}, size), Color(1, 1, 1, 1)); });
  wall->set_material(material);
  return render(root, width, height);
}

ref::WallInputs sampled(ref::WallInputs in) {
  in.relief = texel(in.relief);
  for (float& v : in.normal) v = texel(v);
  return in;
}

int worst_wall_difference(const ref::WallInputs& in, const engine::Image& image) {
  const ref::WallInputs s = sampled(in);
  int worst = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const ref::Vec3 want = ref::wall_colour(s, {(x + 0.5f) / image.width, (y + 0.5f) / image.height});
      const std::uint8_t* got = pixel(image, x, y);
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(to_byte(want[std::size_t(k)]) - got[k]));
      worst = std::max(worst, 255 - got[3]);
    }
  }
  return worst;
}

class ClayWallProgram : public ::testing::TestWithParam<WallCase> {};

TEST_P(ClayWallProgram, MatchesTheCpuSteps) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  ClayArt::prepare();
  const WallCase& c = GetParam();
  auto material = std::make_shared<engine::ShaderMaterial>(ClayArt::wall_shader());
  material->set_unshaded(true);
  material->set_shader_parameter("floor_layer", c.in.floor_layer);
  const bool floor = c.in.floor_layer > 0;
  const engine::Image image = draw_wall(c.in, material, floor ? 309 : 360, floor ? 309 : 640);
  EXPECT_LE(worst_wall_difference(c.in, image), kTolerance) << c.name;
}

ref::WallInputs wall(float clock, float motion, float energy) {
  ref::WallInputs in;
  in.clock = clock;
  in.motion = motion;
  in.energy = energy;
  in.board_rect = {68, 300, 590, 590};
  in.relief = 0.62f;
  in.normal = {0.56f, 0.47f, 0.97f};
  in.top = {0.93f, 0.76f, 0.62f};
  in.bottom = {0.70f, 0.52f, 0.45f};
  return in;
}

ref::WallInputs flat(ref::WallInputs in) {
  in.board_visible = 0;
  return in;
}

ref::WallInputs floor_under_board(ref::WallInputs in) {
  in.floor_layer = 1;
  in.wall_offset = {in.board_rect[0] - 14, in.board_rect[1] - 14};
  return in;
}

INSTANTIATE_TEST_SUITE_P(
    Walls, ClayWallProgram,
    ::testing::Values(WallCase{"MovingLampAtHighEnergy", wall(61, 1, 1.4f)},
                      WallCase{"StillLamp", wall(480, 0, 0.5f)}, WallCase{"FlatResultPage", flat(wall(12, 1, 0.12f))},
                      WallCase{"FloorUnderTheBoard", floor_under_board(wall(61, 1, 1.4f))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClayWallProgram, TheLampRestsWhileStillAndTheFlatWallHasNoHeight) {
  const ref::Vec3 rest = ref::lamp(wall(0, 0, 0));
  for (float clock : {0.0f, 77.0f, 5000.0f}) {
    const ref::Vec3 lamp = ref::lamp(wall(clock, 0, 1.85f));
    const float n = std::sqrt(0.68f * 0.68f + 0.755f * 0.755f + 0.95f * 0.95f);
    EXPECT_NEAR(lamp[0], -0.68f / n, 1e-5f);
    EXPECT_NEAR(lamp[1], -0.755f / n, 1e-5f);
    EXPECT_NEAR(lamp[2], 0.95f / n, 1e-5f);
    EXPECT_EQ(lamp, rest);
  }
  // The lamp the stage hands the program each frame is the reference's.
  for (const ref::WallInputs& in : {wall(0, 0, 0), wall(61, 1, 1.4f), wall(480, 0, 0.5f), wall(3000, 1, 0.2f)}) {
    const engine::ShaderVec3 fed = ClayArt::wall_lamp(in.clock, in.motion > 0, in.energy);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(fed[k], ref::lamp(in)[k], 1e-6f) << in.clock;
  }
  const ref::WallInputs still = flat(wall(0, 1, 0));
  for (float x = 0; x < 720; x += 13) {
    for (float y = 0; y < 1280; y += 17) EXPECT_EQ(ref::sculpt(still, {x, y}), 0.0f);
  }
}

// Heights in the well and the hollows, for the board at (68, 300): one cell is 74 units, its
// hollow 66 across at the cell's centre.
TEST(ClayWallProgram, WellAndHollowHeights) {
  const ref::WallInputs in = wall(0, 0, 0);
  const float left = in.board_rect[0], top = in.board_rect[1];
  // Where four cells meet, at least 5 units from every hollow: the well's floor.
  EXPECT_NEAR(ref::sculpt(in, {left + 74 * 3 - 1, top + 74 * 2 - 1}), -15.0f, 1e-3f);
  // A cell's centre: the hollow's floor.
  EXPECT_NEAR(ref::sculpt(in, {left + 74 * 4 + 36, top + 74 * 5 + 36}), -21.8f, 1e-3f);
  // No hollow outside the board: 2 units beyond its edge, beside a cell's centre, is the well.
  EXPECT_NEAR(ref::sculpt(in, {left - 2, top + 74 * 3 + 36}), -15.0f, 1e-3f);
  EXPECT_NEAR(ref::sculpt(in, {left + 74 * 2 + 36, top + 592}), -15.0f, 1e-3f);
  // The open wall 10 units outside the 614-unit frame, at the middle of each side.
  const float centre_y = top + 295, centre_x = left + 295;
  EXPECT_EQ(ref::sculpt(in, {left - 12 - 10, centre_y}), 0.0f);
  EXPECT_EQ(ref::sculpt(in, {left + 590 + 12 + 10, centre_y}), 0.0f);
  EXPECT_EQ(ref::sculpt(in, {centre_x, top - 12 - 10}), 0.0f);
  EXPECT_EQ(ref::sculpt(in, {centre_x, top + 590 + 12 + 10}), 0.0f);
}

// Over every hollow's floor, as far as its slopes tap, the wall is at the hollow's full depth:
// a well drawn for another board whose floors overlap these shows the same pixels there.
TEST(ClayWallProgram, TheHollowsFloorsAreFlatAsFarAsTheSlopesTap) {
  const ref::WallInputs in = wall(0, 0, 0);
  const auto floors = ClayArt::hollow_floors({in.board_rect[0], in.board_rect[1]});
  const float deepest = ref::sculpt(in, {floors[0].get_center().x, floors[0].get_center().y});
  EXPECT_NEAR(deepest, -21.8f, 1e-3f);
  constexpr float kTap = 1.5f;
  for (const engine::Rect2& floor : floors) {
    SCOPED_TRACE(testing::Message() << "floor at " << floor.position.x << ", " << floor.position.y);
    const engine::Rect2 tapped = floor.grow(kTap);
    int uneven = 0;
    for (float y = tapped.position.y; y <= tapped.end().y; y += 0.5f)
      for (float x = tapped.position.x; x <= tapped.end().x; x += 0.5f)
        uneven += ref::sculpt(in, {x, y}) != deepest;
    EXPECT_EQ(uneven, 0);
  }
}

// On the GPU: a hollow's floor is 5.5 % darker than the same point of the flat wall, and the
// open wall 10 units outside the frame is not darkened at all.
TEST(ClayWallProgram, TheHollowsFloorIsDarkerByTheCavityShare) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  ClayArt::prepare();
  ref::WallInputs in = wall(0, 0, 0);
  in.normal = {0.5f, 0.5f, 1};
  auto material = std::make_shared<engine::ShaderMaterial>(ClayArt::wall_shader());
  material->set_unshaded(true);
  // At full size: one pixel per wall unit.
  const engine::Image carved = draw_wall(in, material, 720, 1280);
  const engine::Image smooth = draw_wall(flat(in), material, 720, 1280);
  const int hx = int(in.board_rect[0]) + 74 * 4 + 36, hy = int(in.board_rect[1]) + 74 * 5 + 36;
  const int ox = int(in.board_rect[0]) - 12 - 11, oy = int(in.board_rect[1]) + 295;
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(pixel(carved, hx, hy)[k], 0.945f * pixel(smooth, hx, hy)[k], kTolerance);
    EXPECT_NEAR(pixel(carved, ox, oy)[k], pixel(smooth, ox, oy)[k], 1);
  }
}

// The open wall's program against the whole one, on the game's relief with the lamp moving:
// beyond WELL_REACH of the board both draw the same bits, so the stage may draw the open one
// there and the whole one over the well; over the well the open one lacks the hollows.
TEST(ClayWallProgram, TheOpenWallDrawsTheWholeWallsBitsBeyondTheWellsReach) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  ClayArt::prepare();
  const ref::WallInputs in = wall(61, 1, 1.4f);
  engine::Image images[2];
  for (int open = 0; open < 2; ++open) {
    auto material = std::make_shared<engine::ShaderMaterial>(ClayArt::wall_shader());
    material->set_unshaded(true);
    if (open == 1) material->set_shader_parameter("open_wall", 1);
    images[open] = draw_wall(in, material, 720, 1280, true);  // a pixel per wall unit
  }
  const float reach = ClayArt::WELL_REACH;
  const float left = in.board_rect[0] - reach, top = in.board_rect[1] - reach;
  const float right = in.board_rect[0] + 590 + reach, bottom = in.board_rect[1] + 590 + reach;
  int beyond = 0, over_well = 0;
  for (int y = 0; y < 1280; ++y) {
    for (int x = 0; x < 720; ++x) {
      const bool differs = std::memcmp(pixel(images[0], x, y), pixel(images[1], x, y), 4) != 0;
      const float px = x + 0.5f, py = y + 0.5f;
      if (px < left || px > right || py < top || py > bottom) {
        beyond += differs;
      } else {
        over_well += differs;
      }
    }
  }
  EXPECT_EQ(beyond, 0);
  EXPECT_GT(over_well, 590 * 590 / 2) << "the open wall sculpts no well";
}

// The game's materials read the relief's heights from the normal map's alpha: on the game's
// textures that draws the same bits as reading them from the relief, for a lump at rest and
// lifted, the wall over the well and the open wall.
TEST(ClayPrograms, TheHeightsInTheNormalMapsAlphaDrawTheReliefsBits) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  ClayArt::prepare();
  const auto apart = [](const std::shared_ptr<engine::ShaderMaterial>& m) {
    auto copy = m->duplicate();
    copy->set_shader_parameter("relief_in_alpha", 0);
    return copy;
  };
  for (const float airborne : {0.0f, 1.0f}) {
    const auto lump = ClayArt::paint(13);
    lump->set_shader_parameter("airborne", airborne);
    const Color ink(0.3f, 0.6f, 0.9f, 1), custom(0.5f, 1, 0, 0);
    const engine::Image packed = draw_lump(lump, ink, custom);
    EXPECT_EQ(differing_pixels(packed, draw_lump(apart(lump), ink, custom)), 0) << "airborne " << airborne;
  }
  const ref::WallInputs in = wall(61, 1, 1.4f);
  for (const auto& wall_material : {ClayArt::backdrop(), ClayArt::open_wall()}) {
    const engine::Image packed = draw_wall(in, wall_material->duplicate(), 720, 1280, true);
    EXPECT_EQ(differing_pixels(packed, draw_wall(in, apart(wall_material), 720, 1280, true)), 0);
  }
}

}  // namespace
}  // namespace themes

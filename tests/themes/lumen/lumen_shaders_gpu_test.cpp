// The Lumen shaders on the GPU (Mesa's software rasteriser): every one compiles, and with no
// parameter written draws a dry, still surface: the same picture at any time, the same as with
// the weather written dry (by the dry program and by the wet one), and another once the weather
// writes rain (so the parameter is read).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas_renderer.hpp"
#include "game/tiles/board_tile.hpp"
#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/lumen/art.hpp"
#include "themes/lumen/materials/lumen_art.hpp"
#include "themes/lumen/board_lamps.hpp"
#include "themes/lumen/stage/raised_shadows.hpp"
#include "themes/lumen/stage/falling_rain.hpp"
#include "themes/lumen/stage/lumen_clear.hpp"

namespace themes {
namespace {

namespace lumen = themes::lumen;
constexpr int kSize = 96;

// The material at a fixed shader time on what the game draws it on: a tile face (the face
// gradient in the tile's encoded colour), or for a backdrop a colour rectangle.
engine::Image draw(const std::shared_ptr<engine::ShaderMaterial>& material, engine::Color face,
                   float time, bool backdrop) {
  engine::Control root;
  engine::CanvasItem* item = nullptr;
  if (backdrop) {
    auto* rect = root.add_child(std::make_unique<engine::ColorRect>());
    rect->set_size({float(kSize), float(kSize)});
    rect->set_color(face);
    item = rect;
  } else {
    auto* rect = root.add_child(std::make_unique<engine::TextureRect>());
    rect->set_texture(game::face_gradient_texture());
    rect->set_expand_mode(engine::ExpandMode::IgnoreSize);
    rect->set_stretch_mode(engine::StretchMode::Scale);
    rect->set_size({float(kSize), float(kSize)});
    rect->set_self_modulate(face);
    item = rect;
  }
  item->set_material(material);
  plinvor_test::shared_canvas_renderer()->set_time(time);
  engine::Image image = plinvor_test::render_offscreen(root, kSize, kSize, engine::Color(0, 0, 0, 1));
  plinvor_test::shared_canvas_renderer()->set_time(std::nullopt);
  return image;
}

bool drew_something(const engine::Image& image) {
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    if (image.pixels[i] > 8 || image.pixels[i + 1] > 8 || image.pixels[i + 2] > 8) return true;
  }
  return false;
}

void write_dry(engine::ShaderMaterial& m) {
  m.set_shader_parameter("wetness", 0.0f);
  m.set_shader_parameter("rain_amount", 0.0f);
  m.set_shader_parameter("rain_clock", 0.0f);
}

void write_wet(engine::ShaderMaterial& m) {
  m.set_shader_parameter("wet", 1);
  m.set_shader_parameter("wetness", 1.0f);
  m.set_shader_parameter("rain_amount", 1.0f);
  m.set_shader_parameter("rain_clock", 2.5f);
}

TEST(LumenShadersOnGpu, UnwrittenParametersDrawADryStillSurface) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  const engine::Color grey = LumenTheme::encoded_tile_color(LumenTheme::LOOK.palette[1]);
  const engine::Color lamp = LumenTheme::encoded_tile_color({1, 1, 1, 1});
  struct Case {
    const char* name;
    std::shared_ptr<engine::Shader> shader;
    engine::Color face;
    bool weather;  // the weather writes into this shader's board material
    bool backdrop;
  };
  const Case cases[] = {
      {"matte", LumenArt::matte_material()->get_shader(), grey, true, false},
      {"lamp", LumenArt::lamp_material()->get_shader(), lamp, true, false},
      {"floor", LumenArt::floor_material()->get_shader(), LumenTheme::LOOK.empty, true, false},
      {"background", LumenArt::background_material()->get_shader(), {1, 1, 1, 1}, true, true},
      {"heart", LumenArt::heart_material()->get_shader(), {1, 1, 1, 1}, false, false},
      {"lettering", LumenArt::lettering_material()->get_shader(), LumenTheme::LOOK.ink, false, false},
      {"home background", LumenArt::home_background_shader(), {1, 1, 1, 1}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.shader->is_valid());
    // A material of its own, so the shared ones keep no test values.
    const auto unwritten = std::make_shared<engine::ShaderMaterial>(c.shader);
    const engine::Image at_start = draw(unwritten, c.face, 0.0f, c.backdrop);
    EXPECT_TRUE(drew_something(at_start));
    EXPECT_EQ(draw(unwritten, c.face, 7.3f, c.backdrop).pixels, at_start.pixels);
    if (!c.weather) continue;
    const auto dry = std::make_shared<engine::ShaderMaterial>(c.shader);
    write_dry(*dry);
    EXPECT_EQ(draw(dry, c.face, 7.3f, c.backdrop).pixels, at_start.pixels);
    dry->set_shader_parameter("wet", 1);
    EXPECT_EQ(draw(dry, c.face, 7.3f, c.backdrop).pixels, at_start.pixels);
    const auto wet = std::make_shared<engine::ShaderMaterial>(c.shader);
    write_wet(*wet);
    EXPECT_NE(draw(wet, c.face, 0.0f, c.backdrop).pixels, at_start.pixels);
  }
  EXPECT_EQ(errors.all(), 0);
}

// The wet room is a program per count of the lamps it reflects, its loop unrolled: each draws
// the bytes the loop counted at draw time drew over the same lamps, and every lamp shows; with
// the wetness at 0 (a dry frame's wet turn) each draws the dry room's bytes.
TEST(LumenShadersOnGpu, TheWetRoomsProgramPerLampCountDrawsWhatItsCountedLoopDrew) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  const std::shared_ptr<engine::Shader> room = LumenArt::background_material()->get_shader();
  ASSERT_EQ(room->specialised(), (std::vector<std::string>{"reflection_count", "wet"}));
  const std::shared_ptr<engine::Shader> counted =
      engine::Shader::from_source("#pragma specialise(wet)\n" + room->code(), "counted room");
  ASSERT_EQ(counted->specialised(), std::vector<std::string>{"wet"});
  // Five lamps over the 96-unit square, each a little apart, the weather's way round.
  const std::vector<lumen::LampSample> lamps{{20, 30, 0.9f, 40},
                                             {70, 60, 0.6f, 25},
                                             {50, 10, 1.3f, 60},
                                             {85, 90, 0.4f, 30},
                                             {10, 80, 1.0f, 35}};
  const auto wet_room = [&](const std::shared_ptr<engine::Shader>& shader, int count) {
    auto m = std::make_shared<engine::ShaderMaterial>(shader);
    write_wet(*m);
    m->set_shader_parameter("wetness", 0.7f);
    // The code carries no defaults (the file's initialisers are taken out): all are written.
    m->set_shader_parameter("world_to_board", 1.0f);
    m->set_shader_parameter("weather_origin", engine::Vector2(0, 0));
    m->set_shader_parameter("reflection_lamps", lamps);
    m->set_shader_parameter("reflection_count", count);
    return m;
  };
  const engine::Color white(1, 1, 1, 1);
  const std::vector<std::uint8_t> dry =
      draw(std::make_shared<engine::ShaderMaterial>(room), white, 0.0f, true).pixels;
  std::vector<std::uint8_t> fewer = draw(wet_room(room, 0), white, 0.0f, true).pixels;
  for (int count = 0; count <= 5; ++count) {
    SCOPED_TRACE(count);
    const engine::Image unrolled = draw(wet_room(room, count), white, 0.0f, true);
    EXPECT_EQ(unrolled.pixels, draw(wet_room(counted, count), white, 0.0f, true).pixels);
    if (count > 0) {
      EXPECT_NE(unrolled.pixels, fewer);
    }
    fewer = unrolled.pixels;
    const auto turn = wet_room(room, count);
    turn->set_shader_parameter("wetness", 0.0f);
    EXPECT_EQ(draw(turn, white, 0.0f, true).pixels, dry);
  }
  EXPECT_EQ(errors.all(), 0);
}

// The preview's halos and the rain's drops read their vertex colour as data: a line, a cell
// and a drop each draw light; a fully transparent drop draws none.
TEST(LumenShadersOnGpu, ThePreviewAndTheRainDrawFromTheirVertexData) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  const auto preview = engine::Shader::load("themes/lumen/clear_preview");
  const auto rain = engine::Shader::load("themes/lumen/falling_rain");
  ASSERT_TRUE(preview->is_valid());
  ASSERT_TRUE(rain->is_valid());
  const auto halo = std::make_shared<engine::ShaderMaterial>(preview);
  // On a textured quad, as the node draws them: the texture coordinates run across it.
  EXPECT_TRUE(drew_something(draw(halo, {0, 0, 1, 1}, 0.0f, false)));
  EXPECT_TRUE(drew_something(draw(halo, {0.25f, 0.375f, 0.75f, 1}, 0.0f, false)));
  const auto drop = std::make_shared<engine::ShaderMaterial>(rain);
  drop->set_shader_parameter("rain_amount", 1.0f);
  EXPECT_TRUE(drew_something(draw(drop, {1, 1, 1, 1}, 0.0f, false)));
  EXPECT_FALSE(drew_something(draw(drop, {1, 1, 1, 0}, 0.0f, false)));
  EXPECT_EQ(errors.all(), 0);
}

// Red of pixel (x, y).
int red(const engine::Image& image, int x, int y) {
  return image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
}

TEST(LumenShadersOnGpu, AnEdgeFillLightsTheFaceFromItsLampsSide) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  const auto shader = engine::Shader::load("themes/lumen/edge_fill");
  ASSERT_TRUE(shader->is_valid());
  struct Case {
    engine::Vector2 direction;
    int lit_x, lit_y, far_x, far_y;
  };
  const float d = 1.0f / std::sqrt(2.0f);
  // The fill covers one 72-unit face at the top-left of the picture.
  const int mid = 36;
  const int near = 64;
  const int far = 8;
  for (const Case& c : {Case{{1, 0}, near, mid, far, mid}, Case{{0, -1}, mid, far, mid, near},
                        Case{{-d, d}, 10, 62, 62, 10}}) {
    SCOPED_TRACE(testing::Message() << c.direction.x << ", " << c.direction.y);
    const auto fill = std::make_shared<engine::ShaderMaterial>(shader);
    fill->set_shader_parameter("lamp_direction", c.direction);
    const engine::Image image = draw(fill, {1, 1, 1, 1}, 0.0f, true);
    EXPECT_GT(red(image, c.lit_x, c.lit_y), red(image, c.far_x, c.far_y) + 40);
    EXPECT_LT(red(image, c.far_x, c.far_y), 8);
  }
  EXPECT_EQ(errors.all(), 0);
}

TEST(LumenShadersOnGpu, ARaisedShadowFallsAwayFromTheLightAndShrinksAsItLands) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  // The board's top-left corner at the canvas origin, cell 0 raised, the light 60 units left of
  // the board beside it: cell 0's shadow falls on cell 1, which stands lower.
  lumen::RaisedShadows shadows;
  shadows.configure(8, 74, 72);
  shadows.update_layout({1, 1}, lumen::cell_bit(0), 0);
  const auto& paint = shadows.paint();
  ASSERT_TRUE(paint->get_shader()->is_valid());
  paint->set_shader_parameter("board_origin", engine::Vector2(0, 0));
  paint->set_shader_parameter("board_extent", engine::Vector2(592, 592));
  paint->set_shader_parameter("canvas_scale", 1.0f);
  paint->set_shader_parameter("light_origin", engine::Vector2(-60, 37));
  auto render = [&](float opacity) {
    paint->set_shader_parameter("opacity", opacity);
    engine::Control root;
    auto* floor = root.add_child(std::make_unique<engine::ColorRect>());
    floor->set_size({float(kSize), float(kSize)});
    auto* quad = root.add_child(std::make_unique<engine::ColorRect>());
    quad->set_size({float(kSize), float(kSize)});
    quad->set_material(paint);
    return plinvor_test::render_offscreen(root, kSize, kSize, {0, 0, 0, 1});
  };
  const engine::Image held = render(0.42f);
  EXPECT_NEAR(red(held, 90, 37), 255 * (1 - 0.42), 6) << "cell 1, in the shadow";
  EXPECT_GT(red(held, 40, 37), 250) << "the raised cell stands above it";
  EXPECT_GT(red(held, 90, 92), 250) << "beside the shadow";
  const engine::Image landed = render(0.07f);
  EXPECT_GT(red(landed, 90, 37), 250) << "down, the shadow has shrunk back under the block";
  EXPECT_EQ(errors.all(), 0);
}

// The falling rain in heavy rain over a small view draws its falling drops, and nothing once the
// rain has stopped.
TEST(LumenShadersOnGpu, TheFallingRainDrawsItsDrops) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  engine::Node2D root;
  auto* rain = root.add_child(std::make_unique<lumen::FallingRain>());
  rain->_layout({0, 0, float(kSize), float(kSize)});
  const std::vector<lumen::LampSample> lamps(5, lumen::LampSample{0, 0, 0, 0});
  rain->sync(1.7, 1.0f, lamps);
  ASSERT_GT(rain->falling_drops(), 0);
  EXPECT_TRUE(drew_something(plinvor_test::render_offscreen(root, kSize, kSize, {0, 0, 0, 1})));
  rain->sync(1.7, 0.0f, lamps);
  EXPECT_EQ(rain->falling_drops(), 0);
  EXPECT_FALSE(drew_something(plinvor_test::render_offscreen(root, kSize, kSize, {0, 0, 0, 1})));
  EXPECT_EQ(errors.all(), 0);
}

// The clear's flash tile: a dark slab where the cleared block stood until its flash, then warm
// light filling the cell with a halo past it, all under the tile's own fading opacity.
TEST(LumenShadersOnGpu, TheFlashTileCoversItsCellDarkThenLightsItAndFades) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter errors;
  constexpr int kSide = 97;
  const auto shader = engine::Shader::load(lumen::CLEAR_TILE_SHADER);
  ASSERT_TRUE(shader->is_valid());
  const auto material = std::make_shared<engine::ShaderMaterial>(shader);
  const auto tile = [&](float flash, float alpha) {
    engine::Control root;
    auto* rect = root.add_child(std::make_unique<engine::ColorRect>());
    rect->set_size({lumen::LumenClear::TILE_SIDE, lumen::LumenClear::TILE_SIDE});
    rect->set_color({0.28f, flash, 0.0f, 1.0f});
    rect->set_self_modulate({1, 1, 1, alpha});
    rect->set_material(material);
    return plinvor_test::render_offscreen(root, kSide, kSide, engine::Color(0, 0, 0, 1));
  };
  const auto luma = [](const engine::Image& image, int x, int y) {
    const std::size_t at = (std::size_t(y) * kSide + std::size_t(x)) * 4;
    return int(image.pixels[at]) + image.pixels[at + 1] + image.pixels[at + 2];
  };
  const int middle = kSide / 2;
  const int halo = 10;  // just past the cell's edge, 12.65 units in
  const engine::Image covered = tile(0.0f, 1.0f);
  const engine::Image lit = tile(1.0f, 1.0f);
  EXPECT_GT(luma(covered, middle, middle), 3 * 12);
  EXPECT_LT(luma(covered, middle, middle), 3 * 60);
  EXPECT_EQ(luma(covered, halo, middle), 0);
  EXPECT_GT(luma(lit, middle, middle), 3 * 220);
  EXPECT_GT(luma(lit, halo, middle), 3 * 40);
  EXPECT_EQ(luma(lit, 0, 0), 0);  // the halo is gone by the tile's corner
  EXPECT_EQ(luma(tile(1.0f, 0.0f), middle, middle), 0);
  EXPECT_EQ(errors.all(), 0);
}

}  // namespace
}  // namespace themes

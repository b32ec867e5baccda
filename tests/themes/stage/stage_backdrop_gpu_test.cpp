// The stage backdrop of every look id drawn on the GPU (Mesa's software rasteriser) just as the
// stage sync leaves it: hidden where a look paints its own stage, otherwise an opaque picture
// whose surface is its look's own. The shared stage material serves several looks in turn, so
// each look's pattern is read against the same material drawn once more without a surface of
// its own: it must show exactly in its look (a look fed another's id would show that look's).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/canvas_renderer.hpp"
#include "fake_play.hpp"
#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "engine/render/texture.hpp"
#include "themes/art/shared/backdrop_constants.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/catalog/stage_plan.hpp"
#include "themes/stage/look_stage_layers.hpp"
#include "themes/stage/stage_backdrop_rect.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"

namespace themes::testing {
namespace {

using engine::Color;

// The fake play screen's backdrop rectangle: its viewport with 3 pixels to spare on each side.
constexpr int kW = 670, kH = 1236;
// Rows above the board (which starts at 300, minus the backdrop's 3), where nothing covers the
// surface, and a few columns across them.
constexpr int kTop = 6, kBottom = 290;
constexpr int kColumns[] = {30, 130, 230, 330, 430, 530, 630};
// A `theme` with no surface of its own in the shared stage shader.
constexpr int kPlainTheme = 99;

plinvor_test::MaterialCanvas& gpu() {
  static plinvor_test::MaterialCanvas canvas(kW, kH);
  return canvas;
}

// A backdrop in `look`'s colours at a long combo's energy, moving, over `extent` units, its
// clarity band from 0.55 of the screen's height to `band_end`.
void paint_mid_combo(engine::ShaderMaterial& m, const BoardLook& look, engine::Vector2 extent,
                     float band_end) {
  m.set_shader_parameter("clock", 4.0f);
  m.set_shader_parameter("motion", 1.0f);
  m.set_shader_parameter("energy", 1.2f);
  m.set_shader_parameter("extent", extent);
  m.set_shader_parameter("top_tint", look.top);
  m.set_shader_parameter("bottom_tint", look.bottom);
  m.set_shader_parameter("accent", look.accent);
  m.set_shader_parameter("clutter_fade", engine::Vector2(0.55f, band_end));
  m.set_shader_parameter("quiet_top", look.top);
  m.set_shader_parameter("quiet_bottom", look.bottom);
}

float luma(Color c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// What a look's surface adds to the shared stage: each sampled pixel's luma and channels as
// drawn minus the same material drawn plain.
struct Surface {
  std::vector<float> diff;  // luma differences, row by row over kColumns
  float largest = 0.0f;     // the largest channel difference anywhere sampled
  float at(int row, int column) const {
    return diff[std::size_t(row - kTop) * std::size(kColumns) + std::size_t(column)];
  }
  float mean(int from, int to) const {
    float sum = 0.0f;
    int n = 0;
    for (int y = from; y < to; ++y) {
      for (std::size_t c = 0; c < std::size(kColumns); ++c, ++n) sum += at(y, int(c));
    }
    return n > 0 ? sum / float(n) : 0.0f;
  }
};

Surface surface_of(const engine::Image& drawn, const engine::Image& plain) {
  Surface s;
  for (int y = kTop; y < kBottom; ++y) {
    for (const int x : kColumns) {
      const Color a = plinvor_test::pixel_at(drawn, x, y), b = plinvor_test::pixel_at(plain, x, y);
      s.diff.push_back(luma(a) - luma(b));
      s.largest = std::max({s.largest, std::fabs(a.r - b.r), std::fabs(a.g - b.g),
                            std::fabs(a.b - b.b)});
    }
  }
  return s;
}

// The surfaces of the shared stage shader, and the looks that wear a material of their own.
enum class Pattern { Hidden, Plain, Glaze, Haze, Bezel, Scanlines, Grain, Own };

struct Case {
  const char* name;
  int id;
  bool dark;  // the dark Graphit edition
  Pattern pattern;
};

constexpr float k255 = 1.0f / 255.0f;

TEST(StageBackdropOnGpu, EveryLookIdShowsItsOwnBackdropAndPattern) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  FakePlay play;
  play.view.mode = "play";
  LookStageLayers stage(play.context());
  plinvor::test::LogCounter errors;
  // Glitch first, so that a look drawn after it keeps no scanlines of its.
  const Case cases[] = {{"glitch", 7, false, Pattern::Scanlines},
                        {"wasser", 8, false, Pattern::Own},
                        {"toybox", -1, false, Pattern::Hidden},
                        {"dark graphit", -1, true, Pattern::Grain},
                        {"porzellan", 0, false, Pattern::Glaze},
                        {"neon", 1, false, Pattern::Own},
                        {"apricot", 2, false, Pattern::Own},
                        {"pluesch", 3, false, Pattern::Hidden},
                        {"opal", 4, false, Pattern::Haze},
                        {"chrome", 5, false, Pattern::Bezel},
                        {"holo", 6, false, Pattern::Own},
                        {"lumen", 9, false, Pattern::Own},
                        {"relief", 10, false, Pattern::Hidden},
                        {"zudev", 11, false, Pattern::Own},
                        {"vezodarer", 12, false, Pattern::Own},
                        {"ceramic", 13, false, Pattern::Own},
                        {"bleistift", 14, false, Pattern::Own},
                        {"retro", 15, false, Pattern::Hidden}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play.view.show_look(c.id);
    if (c.dark) play.view.record = DARK_GRAPHITE_LOOK;
    for (int i = 0; i < 3; ++i) {
      stage.sync(1.0 / 60.0);
      play.frames(1);
    }
    ASSERT_EQ(stage.stage_backdrop()->is_visible(), c.pattern != Pattern::Hidden);
    if (c.pattern == Pattern::Hidden) continue;
    const std::shared_ptr<engine::ShaderMaterial> material = stage.stage_material();
    ASSERT_NE(material, nullptr);
    ASSERT_TRUE(material->get_shader()->is_valid());
    EXPECT_EQ(stage.stage_backdrop()->get_size(), engine::Vector2(kW, kH));
    const engine::Image drawn = gpu().draw(material);
    ASSERT_EQ(drawn.width, kW);
    // Opaque, and more than one colour above the board.
    float low = 1.0f, high = 0.0f;
    for (int y = kTop; y < kH; y += 41) {
      for (const int x : kColumns) {
        const Color p = plinvor_test::pixel_at(drawn, x, y);
        EXPECT_EQ(p.a, 1.0f) << x << ", " << y;
        if (y < kBottom) {
          low = std::min(low, luma(p));
          high = std::max(high, luma(p));
        }
      }
    }
    EXPECT_GT(high - low, 1.5f * k255);
    const bool shared = material == LivingStageArt::surface();
    EXPECT_EQ(shared, c.pattern != Pattern::Own);
    if (!shared) continue;
    // The same material without a surface of its own, then as the stage left it.
    const engine::ShaderValue theme = *material->get_shader_parameter("theme");
    material->set_shader_parameter("theme", kPlainTheme);
    const engine::Image plain = gpu().draw(material);
    material->set_shader_parameter("theme", theme);
    const Surface s = surface_of(drawn, plain);
    switch (c.pattern) {
      case Pattern::Plain:
        // Its own backdrop has not landed: the shared stage in its tints, no other look's.
        EXPECT_LE(s.largest, 1.5f * k255);
        break;
      case Pattern::Glaze:
        // A glaze sheen and a pale light at the top: only ever lighter.
        EXPECT_GT(s.largest, 2.5f * k255);
        EXPECT_GT(s.mean(kTop, kBottom), 0.5f * k255);
        break;
      case Pattern::Haze:
        EXPECT_GT(s.largest, 6.0f * k255);
        break;
      case Pattern::Bezel:
        // The dark bezel behind the header, brushed metal below it.
        EXPECT_LT(s.mean(kTop, kTop + 60), -25.0f * k255);
        EXPECT_GT(s.mean(200, kBottom), s.mean(kTop, kTop + 60) + 20.0f * k255);
        break;
      case Pattern::Scanlines: {
        // Of every four rows the last two are darker (below the accent bar, which drifts down
        // from the top).
        float dark = 0.0f, bright = 0.0f;
        for (int y = 40; y < 232; y += 4) {
          dark += s.at(y + 2, 0) + s.at(y + 3, 0);
          bright += s.at(y, 0) + s.at(y + 1, 0);
        }
        EXPECT_LT(dark / 96.0f, -1.5f * k255);
        EXPECT_LE(std::fabs(bright / 96.0f), 0.75f * k255);
        break;
      }
      case Pattern::Grain: {
        // A fine grain around the plain picture: no overall shift, many small changes.
        int changed = 0;
        for (const float d : s.diff) changed += std::fabs(d) >= 0.9f * k255 ? 1 : 0;
        EXPECT_LE(std::fabs(s.mean(kTop, kBottom)), 0.75f * k255);
        EXPECT_GT(changed, int(s.diff.size()) / 5);
        break;
      }
      case Pattern::Hidden:
      case Pattern::Own:
        break;
    }
  }
  EXPECT_EQ(errors.shader_errors(), 0);
}

// Drawn in a half-transparent colour, so a pixel drawn twice or not at all would show: outside
// the hole the ring is the whole rectangle, inside it nothing is drawn; a hole that does not lie
// inside the rectangle leaves it whole.
TEST(StageBackdropOnGpu, TheRingDrawsEveryPixelOutsideItsHoleOnce) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  constexpr int kWide = 200, kHigh = 300;
  const Color grey(0.3f, 0.3f, 0.3f, 1), paint(0.2f, 0.6f, 0.9f, 0.5f);
  const auto draw = [&](std::optional<engine::Rect2> hole, std::optional<float> quiet_top = {}) {
    engine::Control root;
    auto* rect = root.add_child(std::make_unique<StageBackdropRect>());
    rect->set_position({-3.25f, -2.5f});
    rect->set_size({kWide + 6.5f, kHigh + 5.0f});
    rect->set_color(paint);
    rect->set_hole(hole);
    rect->set_quiet_top(quiet_top);
    return plinvor_test::render_offscreen(root, kWide, kHigh, grey);
  };
  const engine::Image whole = draw(std::nullopt);
  const engine::Rect2 hole{40.4f, 60.7f, 100.2f, 150.9f};
  const engine::Image ring = draw(hole);
  const engine::Image background = [&] {
    engine::Control empty;
    return plinvor_test::render_offscreen(empty, kWide, kHigh, grey);
  }();
  int in_hole = 0;
  for (int y = 0; y < kHigh; ++y) {
    for (int x = 0; x < kWide; ++x) {
      // The hole in screen pixels: shifted by the rectangle's position.
      const bool inside = hole.has_point({x + 0.5f + 3.25f, y + 0.5f + 2.5f});
      in_hole += inside;
      const engine::Image& want = inside ? background : whole;
      ASSERT_EQ(plinvor_test::pixel_at(ring, x, y), plinvor_test::pixel_at(want, x, y))
          << x << ", " << y;
    }
  }
  EXPECT_GT(in_hole, 100 * 150);
  for (const engine::Rect2 outside : {engine::Rect2{-1, 10, 50, 50}, engine::Rect2{150, 10, 80, 50}}) {
    EXPECT_EQ(draw(outside).pixels, whole.pixels);
  }
  // The quiet rows below a top between two pixel rows (and below the hole) join the ring
  // without a seam or an overlap.
  EXPECT_EQ(draw(hole, 236.6f).pixels, ring.pixels);
}

// Below the clarity band the shared stage, Neon, Apricot, Holo, the water and Vezodarer paint
// only their quiet colours (Chrome with its floor's mirror image over them): the quiet rows in
// their own program show the very same pixels as the backdrop drawn whole, and only below the
// band. Other backdrops keep their rows.
TEST(StageBackdropOnGpu, TheQuietRowsPaintWhatTheBackdropWouldBelowTheBand) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  constexpr int kWide = 180, kHigh = 320;
  constexpr float kBandEnd = 0.70f;
  engine::Image picture = engine::Image::filled(4, 4, 0x4080C0A0u);
  for (std::size_t i = 0; i < 4; ++i) picture.pixels[4 * 5 + i] = 0xF0;
  const engine::ShaderTexture mirror{engine::Texture::from_image(picture)};
  struct Case {
    const char* name;
    std::shared_ptr<engine::ShaderMaterial> material;
    int look;
  };
  ButterArt::prepare();
  plinvor::test::LogCounter errors;
  for (const Case& c : {Case{"porzellan", LivingStageArt::surface(), PorcelainTheme::ID},
                        Case{"chrome", LivingStageArt::surface(), ChromeTheme::ID},
                        Case{"glitch", LivingStageArt::surface(), GlitchTheme::ID},
                        Case{"neon", neon_background_material(), NeonTheme::ID},
                        Case{"apricot", apricot_background_material(), ApricotTheme::ID},
                        Case{"holo", holo_background_material(), HoloTheme::ID},
                        Case{"wasser", WaterArt::background_material(), WaterTheme::ID},
                        Case{"vezodarer", ButterArt::backdrop(), VezodarerTheme::ID}}) {
    SCOPED_TRACE(c.name);
    const BoardLook& look = BOARD_LOOKS[std::size_t(c.look)];
    engine::ShaderMaterial& m = *c.material;
    paint_mid_combo(m, look, {kWide, kHigh}, kBandEnd);
    m.set_shader_parameter("theme", c.look);
    m.set_shader_parameter("reflection_scene", mirror);
    m.set_shader_parameter("reflection_strength", 0.6f);
    m.set_shader_parameter("impulses", std::vector<engine::ShaderVec4>{{0.5f, 0.7f, 0.6f, 2.0f}});
    feed_backdrop_constants(m);
    engine::Control root;
    auto* rect = root.add_child(std::make_unique<StageBackdropRect>());
    rect->set_size({kWide, kHigh});
    rect->set_material(c.material);
    rect->sync_quiet_rows(&m, {kWide, kHigh});
    ASSERT_TRUE(rect->quiet_top().has_value());
    EXPECT_GE(*rect->quiet_top(), kBandEnd * kHigh);
    EXPECT_LT(*rect->quiet_top(), kBandEnd * kHigh + 3.0f);
    const engine::Image split = plinvor_test::render_offscreen(root, kWide, kHigh, Color(1, 0, 1, 1));
    rect->set_quiet_top(std::nullopt);
    const engine::Image whole = plinvor_test::render_offscreen(root, kWide, kHigh, Color(1, 0, 1, 1));
    EXPECT_EQ(split.pixels, whole.pixels);
  }
  StageBackdropRect rect;
  rect.set_size({kWide, kHigh});
  rect.sync_quiet_rows(ceramic_background_material().get(), {kWide, kHigh});
  EXPECT_FALSE(rect.quiet_top().has_value());
  EXPECT_EQ(errors.shader_errors(), 0);
}

// The Chrome floor's mirror is read only in the parts of the screen its picture may hold
// anything in, above the clarity band and below it: the rest, drawn in the programs without the
// read (above the band's start also without the band's code), shows the very pixels of the stage
// drawn whole, round parts that overlap or run off the screen too, and a picture lying outside
// the parts given does not show at all.
TEST(StageBackdropOnGpu, ThePlainRowsPaintWhatTheChromeStageWouldOutsideItsMirror) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  constexpr int kWide = 180, kHigh = 320;
  // The picture holds a tint in two of its six by eight texels only: screen x 30 to 60, y 40 to
  // 80, and x 120 to 150, y 240 to 280 (below the band, which ends at 224); half a texel more
  // on each side for its filtering.
  engine::Image picture = engine::Image::filled(6, 8, 0u);
  for (const auto& [column, row] : {std::pair{1u, 1u}, std::pair{4u, 6u}}) {
    const std::size_t i = 4 * (6 * row + column);
    for (std::size_t k = 0; k < 4; ++k) picture.pixels[i + k] = k == 3 ? 0xE0 : 0x70 + 0x30 * k;
  }
  const BoardLook& look = BOARD_LOOKS[std::size_t(ChromeTheme::ID)];
  auto m = std::make_shared<engine::ShaderMaterial>(LivingStageArt::surface()->get_shader());
  m->set_shader_parameter("extent", engine::Vector2(kWide, kHigh));
  m->set_shader_parameter("top_tint", look.top);
  m->set_shader_parameter("bottom_tint", look.bottom);
  m->set_shader_parameter("accent", look.accent);
  m->set_shader_parameter("theme", ChromeTheme::ID);
  m->set_shader_parameter("clutter_fade", engine::Vector2(0.55f, 0.70f));
  m->set_shader_parameter("quiet_top", look.top);
  m->set_shader_parameter("quiet_bottom", look.bottom);
  m->set_shader_parameter("reflection_scene", engine::ShaderTexture{engine::Texture::from_image(picture)});
  m->set_shader_parameter("reflection_strength", 0.6f);
  feed_backdrop_constants(*m);
  plinvor::test::LogCounter errors;
  engine::Control root;
  auto* rect = root.add_child(std::make_unique<StageBackdropRect>());
  rect->set_size({kWide, kHigh});
  rect->set_material(m);
  rect->sync_quiet_rows(m.get(), {kWide, kHigh});
  using Parts = std::vector<engine::Rect2>;
  const auto draw = [&](std::optional<Parts> mirror_parts) {
    rect->sync_plain_rows(m.get(), mirror_parts);
    return plinvor_test::render_offscreen(root, kWide, kHigh, Color(1, 0, 1, 1));
  };
  ASSERT_TRUE(rect->quiet_top().has_value());
  const engine::Image whole = draw(std::nullopt);
  const Parts keeping[] = {
      // Rows across the screen and beyond, one between two pixel rows.
      {{-20, 10, 220, 100.5f}, {-20, 200, 220, 130}},
      {{-20, -5, 220, 65}, {-20, 60, 220, 44}, {-20, 150, 220, 20}, {-20, 218, 220, 82.5f}},
      // A part round each tint.
      {{10, 15, 70, 90}, {100, 215, 70, 90}},
      // Parts that overlap, touch and stack, and one with nothing under it.
      {{10, 15, 40, 90}, {40, 15, 40, 90}, {100, 215, 70, 40}, {90, 240, 85, 70},
       {150, 100, 20, 10}, {150, 110, 20, 10}},
  };
  for (const Parts& parts : keeping) {
    EXPECT_EQ(draw(parts).pixels, whole.pixels);
    // The rows without the band's code stop short of it (it starts at 176).
    float band_free_end = 0.0f;
    for (const engine::Rect2& row : rect->band_free_plain_rows())
      band_free_end = std::max(band_free_end, row.end().y);
    EXPECT_LE(band_free_end, 175.0f);
    EXPECT_GT(band_free_end, 170.0f);
  }
  // Parts that miss the picture in part: it vanishes there, and everything else stays.
  const engine::Image missed = draw(Parts{{10, 15, 40, 90}, {0, 140, 180, 40}, {100, 305, 70, 15}});
  int changed = 0, changed_below = 0;
  for (int y = 0; y < kHigh; ++y) {
    for (int x = 0; x < kWide; ++x) {
      const bool differs = plinvor_test::pixel_at(missed, x, y) != plinvor_test::pixel_at(whole, x, y);
      changed += differs;
      changed_below += differs && y >= 220;
      if (differs) {
        ASSERT_TRUE((x >= 50 && x < 75 && y >= 20 && y < 100) ||
                    (x >= 105 && x < 165 && y >= 220 && y < 300))
            << x << ", " << y;
      }
    }
  }
  EXPECT_GT(changed - changed_below, 15 * 60);
  EXPECT_GT(changed_below, 45 * 60);
  // With a hole every detail row stays with the stage, mirror and all; the quiet rows below
  // the hole still read the mirror only in its parts.
  rect->set_hole(engine::Rect2(40, 150, 100, 20));
  const engine::Image holed = draw(std::nullopt);
  EXPECT_NE(holed.pixels, whole.pixels);
  EXPECT_EQ(draw(Parts{{0, 140, 180, 40}, {100, 215, 70, 90}}).pixels, holed.pixels);
  EXPECT_EQ(errors.shader_errors(), 0);
}

// Neon, Apricot, Vezodarer, Holo, the water, the glazed wall and the shared stage (but on the
// Chrome floor) draw the pixels above their clarity band and outside their board cover in a
// program without the band's code (only the rows above the cover when it reaches into the band):
// with rings live or not, round a hole, the split shows the pixels of the backdrop drawn whole
// (within a level: the final mix rounds), without a seam or an overlap (the background would
// show), and stops short of the band.
TEST(StageBackdropOnGpu, TheBandFreeRowsPaintWhatTheBackdropWouldAboveTheBand) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  constexpr int kWide = 180, kHigh = 320;
  struct Case {
    const char* name;
    std::shared_ptr<engine::ShaderMaterial> material;
    int look;
    engine::ShaderVec4 covered;
    float end;  // the band's start or the cover's top, whichever comes first
  };
  plinvor::test::LogCounter errors;
  ButterArt::prepare();
  for (const Case& c :
       {Case{"neon", neon_background_material(), NeonTheme::ID, {0.2f, 0.3f, 0.8f, 0.5f}, 0.55f},
        Case{"vezodarer", ButterArt::backdrop(), VezodarerTheme::ID, {0.2f, 0.3f, 0.8f, 0.5f},
             0.55f},
        Case{"apricot", apricot_background_material(), ApricotTheme::ID, {0.2f, 0.3f, 0.8f, 0.5f},
             0.55f},
        Case{"neon-cover-into-band", neon_background_material(), NeonTheme::ID,
             {0.2f, 0.3f, 0.8f, 0.6f}, 0.3f},
        Case{"neon-uncovered", neon_background_material(), NeonTheme::ID, {0, 0, 0, 0}, 0.55f},
        Case{"holo", holo_background_material(), HoloTheme::ID, {0, 0, 0, 0}, 0.55f},
        Case{"water", WaterArt::background_material(), WaterTheme::ID, {0, 0, 0, 0}, 0.55f},
        Case{"glitch", LivingStageArt::surface(), GlitchTheme::ID, {0, 0, 0, 0}, 0.55f},
        Case{"porzellan", LivingStageArt::surface(), PorcelainTheme::ID, {0.2f, 0.3f, 0.8f, 0.5f},
             0.55f},
        Case{"keramik", ceramic_background_material(), CeramicTheme::ID, {0.2f, 0.3f, 0.8f, 0.5f},
             0.55f}}) {
    for (const bool rings : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (rings ? " with a ring" : " at rest"));
      const BoardLook& look = BOARD_LOOKS[std::size_t(c.look)];
      engine::ShaderMaterial& m = *c.material;
      paint_mid_combo(m, look, {kWide, kHigh}, 0.70f);
      m.set_shader_parameter_if_present("theme", c.look);
      m.set_shader_parameter("covered", c.covered);
      m.set_shader_parameter("impulses",
                             std::vector<engine::ShaderVec4>{{0.5f, 0.2f, rings ? 0.3f : 9.0f, 2.0f}});
      feed_backdrop_constants(m);
      std::optional<engine::Rect2> hole;
      if (c.covered[2] > 0.0f) {
        hole = engine::Rect2(c.covered[0] * kWide, c.covered[1] * kHigh,
                             (c.covered[2] - c.covered[0]) * kWide, (c.covered[3] - c.covered[1]) * kHigh);
      }
      const auto draw = [&](bool split) {
        engine::Control root;
        auto* rect = root.add_child(std::make_unique<StageBackdropRect>());
        rect->set_size({kWide, kHigh});
        rect->set_material(c.material);
        rect->set_hole(hole);
        if (split) {
          rect->sync_quiet_rows(&m, {kWide, kHigh});
          rect->sync_plain_rows(&m, std::nullopt);
          const float end = rect->band_free() ? rect->band_free()->end : 0.0f;
          EXPECT_LE(end, c.end * kHigh - 1.0f);
          EXPECT_GT(end, c.end * kHigh - 3.0f);
        }
        return plinvor_test::render_offscreen(root, kWide, kHigh, Color(1, 0, 1, 1));
      };
      const engine::Image split = draw(true), whole = draw(false);
      ASSERT_EQ(split.pixels.size(), whole.pixels.size());
      EXPECT_LE(plinvor_test::largest_difference(split, whole), 1);
    }
  }
  // That program would leave out the Chrome floor's mirror.
  engine::ShaderMaterial& chrome = *LivingStageArt::surface();
  chrome.set_shader_parameter("theme", ChromeTheme::ID);
  StageBackdropRect rect;
  rect.set_size({kWide, kHigh});
  rect.sync_quiet_rows(&chrome, {kWide, kHigh});
  rect.sync_plain_rows(&chrome, std::nullopt);
  EXPECT_FALSE(rect.band_free().has_value());
  EXPECT_EQ(errors.shader_errors(), 0);
}

// Neon's rings of light cut the rows above the band into parts, each drawn in a program that
// runs only the rings that reach it: no pixel of a part lies within the reach of
// a ring its program leaves out, and the parts show the pixels of the backdrop drawn whole
// (within a level, on a rare pixel: smaller triangles interpolate a hair differently).
TEST(StageBackdropOnGpu, TheRingPartsRunOnlyTheRingsThatReachThem) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  constexpr int kWide = 360, kHigh = 640;
  const engine::Vector2 screen{float(kWide), float(kHigh)};
  plinvor::test::LogCounter errors;
  const std::shared_ptr<engine::ShaderMaterial> material = neon_background_material();
  engine::ShaderMaterial& m = *material;
  paint_mid_combo(m, BOARD_LOOKS[std::size_t(NeonTheme::ID)], screen, 0.70f);
  m.set_shader_parameter("covered", engine::ShaderVec4{0.1f, 0.25f, 0.9f, 0.5f});
  // Young and old rings, on the board and off it.
  m.set_shader_parameter("impulses", std::vector<engine::ShaderVec4>{{0.5f, 0.4f, 0.3f, 2.0f},
                                                                     {0.2f, 0.45f, 0.9f, 1.5f},
                                                                     {0.8f, 0.3f, 1.5f, 2.0f},
                                                                     {0.5f, 0.35f, 1.2f, 1.0f}});
  feed_backdrop_constants(m);
  const auto* rings = std::get_if<std::vector<engine::ShaderVec4>>(m.get_shader_parameter("rings"));
  ASSERT_NE(rings, nullptr);
  const int live = int(m.number("live_rings"));
  EXPECT_EQ(live, 4);
  // No pixel centre of a part lies within the reach of a ring its program leaves out.
  const auto check = [&](const StageBackdropRect& rect) {
    int cut = 0;
    for (const auto& [mask, parts] : rect.ring_parts()) {
      for (const engine::Rect2& part : parts) {
        for (int y = int(std::ceil(part.position.y - 0.5f)); float(y) + 0.5f < part.end().y; ++y) {
          for (int x = int(std::ceil(part.position.x - 0.5f)); float(x) + 0.5f < part.end().x;
               ++x) {
            for (int i = 0; i < live; ++i) {
              if ((mask & (1u << i)) != 0) continue;
              const engine::ShaderVec4& e = (*rings)[std::size_t(2 * i)];
              const engine::ShaderVec4& reach = (*rings)[std::size_t(2 * i + 1)];
              const float dx = (float(x) + 0.5f - e[0] * kWide) / kHigh;
              const float dy = (float(y) + 0.5f) / kHigh - e[1];
              const float d2 = dx * dx + dy * dy;
              const bool reaches = d2 >= reach[0] && d2 <= reach[1];
              ++cut;
              ASSERT_FALSE(reaches) << "ring " << i << " at " << x << "," << y;
            }
          }
        }
      }
    }
    EXPECT_GT(cut, kWide * kHigh / 10) << "some parts run fewer rings";
  };
  const auto draw = [&](bool split) {
    engine::Control root;
    auto* rect = root.add_child(std::make_unique<StageBackdropRect>());
    rect->set_size(screen);
    rect->set_material(material);
    rect->set_hole(engine::Rect2(0.1f * kWide + 2.0f, 0.25f * kHigh + 2.0f, 0.8f * kWide - 4.0f,
                                 0.25f * kHigh - 4.0f));
    if (split) {
      rect->sync_quiet_rows(&m, screen);
      rect->sync_plain_rows(&m, std::nullopt);
      check(*rect);
    }
    return plinvor_test::render_offscreen(root, kWide, kHigh, Color(1, 0, 1, 1));
  };
  const engine::Image split = draw(true), whole = draw(false);
  ASSERT_EQ(split.pixels.size(), whole.pixels.size());
  EXPECT_LE(plinvor_test::largest_difference(split, whole), 1);
  int moved = 0;
  for (std::size_t i = 0; i < split.pixels.size(); i += 4) {
    moved += !std::equal(split.pixels.begin() + std::ptrdiff_t(i),
                         split.pixels.begin() + std::ptrdiff_t(i + 4),
                         whole.pixels.begin() + std::ptrdiff_t(i));
  }
  EXPECT_LE(moved, kWide * kHigh / 1000);
  EXPECT_EQ(errors.shader_errors(), 0);
}

}  // namespace
}  // namespace themes::testing

// The combo energy's drawing on the GPU (Mesa's software rasteriser): the glow ring against
// its falloff and its empty middle, the atmosphere's motif masks and depth layers, the
// satisfaction quads and the vignette.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "engine/imaging/svg_raster.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "feedback/effect_math.hpp"
#include "feedback/energy/combo_atmosphere.hpp"
#include "feedback/energy/energy_nodes.hpp"
#include "feedback/energy/motif_svgs.hpp"
#include "feedback/energy/score_heart.hpp"
#include "material_canvas.hpp"
#include "themes/bleistift/pen_style.hpp"
#include "themes/bleistift/theme.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/shared/clean_heart_outline.hpp"
#include "themes/shared/clean_heart_reference.hpp"

namespace feedback::energy {
namespace {

using plinvor_test::largest_difference;
using plinvor_test::pixel_at;
using plinvor_test::render_offscreen;
using plinvor_test::shared_canvas_renderer;

// The ring's alpha at signed distance d from the frame's edge (no clarity band: presence 1).
float ring_alpha(float d, float energy, float phase, bool water) {
  const float blur = (water ? 34.0f : 27.0f) + 18.0f * energy;
  const float halo = std::exp(-(d / blur) * (d / blur));
  const float wide = d / (2.9f * blur);
  const float bloom = 0.27f * std::exp(-wide * wide);
  return (halo + bloom) * BorderBreathModel::gain(energy, phase) * smoothstep(-8, 18, d) *
         (1.0f - smoothstep(120, 164, d));
}

// As the ring's shader measures it: the signed distance from the frame's rounded square (half
// side 305, corner radius r) at q from the middle.
float frame_distance(engine::Vector2 q, float radius) {
  const float kx = std::fabs(q.x) - (305 - radius), ky = std::fabs(q.y) - (305 - radius);
  return std::hypot(std::max(kx, 0.0f), std::max(ky, 0.0f)) + std::min(std::max(kx, ky), 0.0f) -
         radius;
}

TEST(EnergyShaders, RingFollowsItsFalloffAndLeavesTheMiddleEmpty) {
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  for (const bool water : {false, true}) {
    engine::Control root;
    auto* ring = root.add_child(std::make_unique<ComboBorderBreath>());
    // Still: energy 0, phase -π/2; a square frame (radius 0) keeps d plain along the axis.
    ring->configure(true, false, 0, engine::Color(1, 1, 1, 1), 0.0f, water ? 8 : 0);
    const engine::Image image = render_offscreen(root, 942, 942, engine::Color(0, 0, 0, 0));
    EXPECT_EQ(pixel_at(image, 471, 471).a, 0.0f);
    for (const float d : {-4.0f, 10.0f, 30.0f, 80.0f, 140.0f}) {
      const int x = int(471 + 305 + d);
      const float want = ring_alpha(d + 0.5f, 0.0f, BorderBreathModel::kStillPhase, water);
      EXPECT_NEAR(pixel_at(image, x, 471).a, want, 2.5f / 255) << "d " << d << " water " << water;
    }
  }
}

// Before any other test draws or reads a motif: ctest runs each test in a process of its own.
TEST(EnergyShaders, AMotifIsRasterisedAtItsFirstDrawAndShowsFromThatFrame) {
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  engine::Control root;
  auto* field = root.add_child(std::make_unique<ComboAtmosphere>(4));
  field->configure(themes::BOARD_LOOKS[0], 0, 0, {720, 1280}, {{65, 226}, {590, 590}});
  const auto& motifs = ComboAtmosphere::motif_textures();
  for (std::size_t i = 0; i < motifs.size(); ++i) {
    EXPECT_FALSE(motifs[i]->pixels_made()) << "rasterised before it was drawn: motif " << i;
  }
  const std::size_t mode = std::size_t(field->model().mode());
  ASSERT_LT(mode, motifs.size());
  const engine::Image first = render_offscreen(root, 720, 1280, engine::Color(0, 0, 0, 0));
  EXPECT_TRUE(motifs[mode]->pixels_made());
  // The frame that made it shows what every later frame does, the SVG's own pixels.
  const engine::Image later = render_offscreen(root, 720, 1280, engine::Color(0, 0, 0, 0));
  EXPECT_EQ(first.pixels, later.pixels);
  EXPECT_TRUE(ComboAtmosphere::ink_of(*motifs[mode]).has_value());
  EXPECT_EQ(motifs[mode]->image().pixels,
            engine::rasterize_svg_to_size(motif_svg(int(mode)), kMotifSide, kMotifSide).pixels);
}

TEST(EnergyShaders, MotifMasksAreDrawnOnceAndHaveShape) {
  const auto& motifs = ComboAtmosphere::motif_textures();
  ASSERT_EQ(motifs.size(), 15u);
  for (std::size_t i = 0; i < motifs.size(); ++i) {
    const engine::Image& image = motifs[i]->image();
    ASSERT_EQ(image.width, 96);
    ASSERT_EQ(image.height, 96);
    // Something in the middle, nothing in the corner.
    int covered = 0;
    for (std::size_t p = 3; p < image.pixels.size(); p += 4) covered += image.pixels[p] > 20;
    EXPECT_GT(covered, 200) << "motif " << i;
    EXPECT_EQ(image.pixels[3], 0) << "motif " << i;
  }
  EXPECT_EQ(&ComboAtmosphere::motif_textures(), &motifs);
}

TEST(EnergyShaders, DepthLayersDrawTheSeededField) {
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  engine::Control root;
  auto* field = root.add_child(std::make_unique<ComboAtmosphere>(4));
  field->configure(themes::BOARD_LOOKS[0], 0, 0, {720, 1280}, {{65, 226}, {590, 590}});
  const engine::Image image = render_offscreen(root, 720, 1280, engine::Color(0, 0, 0, 0));
  // Every seeded blossom shows around its seat.
  for (const AtmosphereParticle& p : field->model().particles()) {
    const int x = int(std::lround(p.p.x)), y = int(std::lround(p.p.y));
    float brightest = 0.0f;
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        if (x + dx >= 0 && x + dx < 720) brightest = std::max(brightest, pixel_at(image, x + dx, y + dy).a);
      }
    }
    EXPECT_GT(brightest, 0.03f) << "at " << x << ", " << y;
  }
  // Nothing in the middle of the board, where no seat lies.
  EXPECT_EQ(pixel_at(image, 360, 520).a, 0.0f);
}

// Once a motif's pixels are made, each depth draws only as far round its ink as its blur
// reaches: the field looks as it did drawn on the whole squares (to a rounding of the
// interpolated texel position), in the looks' modes.
TEST(EnergyShaders, DepthLayersDrawOnlyRoundTheirMotifsInk) {
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  for (const int look : {0, 3, 4, 5, 6, 7, 13}) {
    engine::Control root;
    auto* field = root.add_child(std::make_unique<ComboAtmosphere>(9));
    field->configure(themes::BOARD_LOOKS[std::size_t(look)], look, 0, {720, 1280},
                     {{65, 226}, {590, 590}});
    const engine::Image whole = render_offscreen(root, 720, 1280, engine::Color(0, 0, 0, 0));
    const auto& motifs = ComboAtmosphere::motif_textures();
    const std::optional<engine::Rect2> ink = ComboAtmosphere::ink_of(*motifs[std::size_t(look + 1)]);
    ASSERT_TRUE(ink.has_value()) << "look " << look;
    // The glazed tile's motif keeps to the middle of its square.
    if (look == 13) {
      EXPECT_LT(ink->get_area(), 0.3f * kMotifSide * kMotifSide);
    }
    for (DepthLayer* layer : field->layers()) layer->queue_redraw();
    const engine::Image trimmed = render_offscreen(root, 720, 1280, engine::Color(0, 0, 0, 0));
    EXPECT_LE(largest_difference(trimmed, whole), 1) << "look " << look;
  }
}

TEST(EnergyShaders, SatisfactionQuadsShowWhereTheyBurst) {
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  engine::Control root;
  auto* pool = root.add_child(std::make_unique<SatisfactionFX>(2));
  pool->configure(true, true);  // still particles: they stay on the burst point
  pool->burst({100, 100}, engine::Color(1, 0.5f, 0.2f, 1), 0, 2);
  pool->_process(0.05);
  const engine::Image image = render_offscreen(root, 200, 200, engine::Color(0, 0, 0, 0));
  float near = 0.0f;
  for (int dy = -6; dy <= 6; ++dy) {
    for (int dx = -6; dx <= 6; ++dx) near = std::max(near, pixel_at(image, 100 + dx, 100 + dy).a);
  }
  EXPECT_GT(near, 0.3f);
  EXPECT_EQ(pixel_at(image, 10, 190).a, 0.0f);
}

TEST(EnergyShaders, VignetteDeepensAtTheEdgesWithStrength) {
  plinvor_test::MaterialCanvas canvas(90, 160);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  auto paint = std::make_shared<engine::ShaderMaterial>(engine::Shader::load("themes/shared/combo_vignette"));
  paint->set_unshaded(true);
  write_vignette_tint(*paint, engine::Color(1, 0, 0, 1));
  float corner[2] = {0, 0}, centre[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    write_vignette_strength(*paint, i == 0 ? 0.0f : 1.0f);
    const engine::Image image = canvas.draw(paint);
    corner[i] = pixel_at(image, 1, 1).r;
    centre[i] = pixel_at(image, 45, 80).r;
  }
  EXPECT_EQ(corner[0], 0.0f);
  EXPECT_GT(corner[1], 0.25f);
  EXPECT_LT(centre[1], 0.02f);
}

// `item` and a plain rectangle of its size, place, pivot and scale in the same material, each
// drawn alone over an opaque `ground` (grey unless said).
std::pair<engine::Image, engine::Image> beside_a_whole_rect(
    std::unique_ptr<engine::Control> item, int width, int height,
    engine::Color ground = engine::Color(0.3f, 0.35f, 0.4f, 1)) {
  engine::Control shaped, whole;
  auto* rect = whole.add_child(std::make_unique<engine::ColorRect>());
  rect->set_position(item->get_position());
  rect->set_size(item->get_size());
  rect->set_pivot_offset(item->get_pivot_offset());
  rect->set_scale(item->get_scale());
  rect->set_material(item->get_material());
  shaped.add_child(std::move(item));
  return {render_offscreen(shaped, width, height, ground),
          render_offscreen(whole, width, height, ground)};
}

// An alpha under half a colour step rounds to 0: the pixel under it keeps its byte.
constexpr float kUnchanged = 0.5f / 255;

// The ring and the vignette leave out only the middle where their shaders add nothing: drawn
// that way, the picture is the whole rectangle's, to a rounding of the interpolated position.
TEST(EnergyShaders, RingAndVignetteLeaveOutOnlyWhatAddsNothing) {
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  for (const float radius : {0.0f, 12.0f, 22.0f, 34.0f, 305.0f}) {
    auto ring = std::make_unique<ComboBorderBreath>();
    ring->configure(true, false, 40, engine::Color(1, 0.9f, 0.5f, 1), radius, 0);
    const auto [drawn, whole] = beside_a_whole_rect(std::move(ring), 942, 942);
    EXPECT_LE(largest_difference(drawn, whole), 1) << "radius " << radius;
    // The nearest points to the glow the mesh leaves out: the hole's corner, and the middle of
    // a cut corner's edge.
    const float h = ComboBorderBreath::hole_half_side(radius);
    const float cut = ComboBorderBreath::corner_cut(radius) * 0.5f;
    EXPECT_LE(frame_distance({h, h}, radius), -8.0f) << "radius " << radius;
    EXPECT_GE(frame_distance({cut, cut}, radius), 164.0f) << "radius " << radius;
  }
  // Moving, the ring reaches only as far as its glow at this energy can change a pixel.
  struct Glow {
    int combo;
    bool water;
  };
  for (const Glow glow : {Glow{0, false}, Glow{2, true}, Glow{9, false}, Glow{30, true},
                          Glow{120, false}}) {
    auto ring = std::make_unique<ComboBorderBreath>();
    ring->configure(true, true, glow.combo, engine::Color(1, 1, 1, 1), 22.0f, glow.water ? 8 : 0);
    for (int i = 0; i < 200; ++i) ring->_process(0.08);
    const float energy = ring->model().shader_energy();
    const float reach = ComboBorderBreath::glow_reach(energy, glow.water);
    for (const float beyond : {0.0f, 10.0f, 60.0f}) {
      EXPECT_LT(ring_alpha(reach + beyond, energy, engine::kPi / 2, glow.water), 0.25f / 255)
          << "combo " << glow.combo;
    }
    const auto [drawn, whole] = beside_a_whole_rect(std::move(ring), 942, 942);
    EXPECT_LE(largest_difference(drawn, whole), 1) << "combo " << glow.combo;
  }
  EXPECT_LT(ComboBorderBreath::glow_reach(0.0f, false), 130.0f);
  constexpr int kW = 180, kH = 320;
  for (const float strength : {0.0f, 0.02f, 0.3f, 0.8f, 1.2f, 1.6f}) {
    auto vignette = std::make_unique<ComboVignette>();
    vignette->set_position({-3, -3});
    vignette->set_size({kW + 6, kH + 6});
    auto paint = std::make_shared<engine::ShaderMaterial>(
        engine::Shader::load("themes/shared/combo_vignette"));
    paint->set_unshaded(true);
    write_vignette_tint(*paint, engine::Color(0.9f, 0.1f, 0.6f, 1));
    write_vignette_strength(*paint, strength);
    vignette->set_material(paint);
    vignette->shape(strength, {kW, kH});
    // Without its shader the ring shows where it leaves out: only where the shader's alpha
    // rounds to 0.
    engine::Control bare;
    auto* outline = bare.add_child(std::make_unique<ComboVignette>());
    outline->set_position({-3, -3});
    outline->set_size({kW + 6, kH + 6});
    outline->shape(strength, {kW, kH});
    const engine::Image shape = render_offscreen(bare, kW, kH, engine::Color(0, 0, 0, 1));
    const float s = std::clamp(strength, 0.0f, 1.2f), reach = 1.32f - 0.42f * s;
    int left_out = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (pixel_at(shape, x, y).r > 0.5f) continue;
        ++left_out;
        const float qx = ((x + 0.5f) / kW - 0.5f) * 2, qy = ((y + 0.5f) / kH - 0.5f) * 2;
        const float edge = smoothstep(reach - 0.55f, reach + 0.35f, std::hypot(qx, qy * 0.82f));
        const float alpha = edge * edge * (0.22f + 0.30f * s) * std::min(s * 3.0f, 1.0f);
        ASSERT_LT(alpha, kUnchanged) << x << ", " << y << " strength " << strength;
      }
    }
    EXPECT_GT(left_out, strength > 0 ? kW * kH / 20 : kW * kH - 1) << "strength " << strength;
    const auto [drawn, whole] = beside_a_whole_rect(std::move(vignette), kW, kH);
    EXPECT_LE(largest_difference(drawn, whole), 1) << "strength " << strength;
  }
}

// Handed a clarity band, the breathing ring draws nothing from the band's end on (its shader
// adds nothing there) and the picture stays the whole rectangle's, on a moved, scaled ring too;
// a still ring is drawn whole.
TEST(EnergyShaders, TheBreathingRingStopsWhereTheClarityBandEnds) {
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  constexpr int kScreen = 942;
  struct Case {
    engine::Vector2 band;
    engine::Vector2 position;
    float scale;
    bool moving;
  };
  for (const Case c : {Case{{0.80f, 0.86f}, {0, 0}, 1.0f, true},
                       {{0.86f, 0.87f}, {0, 0}, 1.0f, true},
                       {{0.30f, 0.45f}, {0, 0}, 1.0f, true},
                       {{0.62f, 0.70f}, {60, -90}, 0.8f, true},
                       {{1.01f, 1.02f}, {0, 0}, 1.0f, true},
                       {{0.80f, 0.86f}, {0, 0}, 1.0f, false}}) {
    const auto make = [&c] {
      auto ring = std::make_unique<ComboBorderBreath>();
      ring->set_position(c.position);
      ring->set_scale({c.scale, c.scale});
      ring->configure(true, c.moving, 40, engine::Color(1, 0.9f, 0.5f, 1), 22.0f, 0);
      for (int i = 0; i < 20 && c.moving; ++i) ring->_process(0.08);
      ring->paint()->set_shader_parameter("clutter_fade", c.band);
      ring->fit_screen({kScreen, kScreen});
      return ring;
    };
    const auto [drawn, whole] = beside_a_whole_rect(make(), kScreen, kScreen);
    EXPECT_LE(largest_difference(drawn, whole), 1) << "band " << c.band.x;
    // Without its shader the mesh shows where it reaches.
    engine::Control bare;
    auto* outline = bare.add_child(make());
    outline->set_material(nullptr);
    const engine::Image shape = render_offscreen(bare, kScreen, kScreen, engine::Color(0, 0, 0, 1));
    int last_row = -1;
    for (int y = 0; y < kScreen; ++y) {
      for (int x = 0; x < kScreen; ++x) {
        if (pixel_at(shape, x, y).r > 0.5f) last_row = y;
      }
    }
    // Down to the band's end, or the ring's own edge above it.
    const float end = c.moving ? std::max(c.band.y, c.band.x + 0.018f) * kScreen : 1e9f;
    const float reach = ComboBorderBreath::glow_reach(outline->model().shader_energy(), false);
    const float edge = c.position.y + c.scale * (471.0f + std::min(305.0f + reach + 2.0f, 471.0f));
    EXPECT_LE(last_row + 0.5f, end + 1.0f) << "band " << c.band.x;
    EXPECT_GE(last_row + 2.0f, std::min({end, edge, float(kScreen) - 1.0f})) << "band " << c.band.x;
  }
}

// Under a rectangle painted over it opaquely the vignette is not drawn: with that rectangle
// on top the picture is the one without the cut, and the mesh leaves the whole pixels inside
// the rectangle out.
TEST(EnergyShaders, TheVignetteLeavesOutWhatIsPaintedOverIt) {
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  constexpr int kW = 180, kH = 320;
  const engine::Rect2 cover({20.4f, 60.6f}, {140.2f, 170.1f});
  const auto draw = [&](bool cut, bool shaded) {
    engine::Control root;
    auto* vignette = root.add_child(std::make_unique<ComboVignette>());
    vignette->set_position({-3, -3});
    vignette->set_size({kW + 6, kH + 6});
    if (shaded) {
      auto paint = std::make_shared<engine::ShaderMaterial>(
          engine::Shader::load("themes/shared/combo_vignette"));
      paint->set_unshaded(true);
      write_vignette_tint(*paint, engine::Color(0.9f, 0.1f, 0.6f, 1));
      write_vignette_strength(*paint, 1.2f);
      vignette->set_material(paint);
    }
    if (cut) vignette->set_cover_source([cover] { return std::optional<engine::Rect2>(cover); });
    vignette->shape(1.2f, {kW, kH});
    if (shaded) {
      auto* frame = root.add_child(std::make_unique<engine::ColorRect>());
      frame->set_position(cover.position);
      frame->set_size(cover.size);
      frame->set_color(engine::Color(0.2f, 0.8f, 0.3f, 1));
    }
    return render_offscreen(root, kW, kH, engine::Color(0, 0, 0, 1));
  };
  EXPECT_LE(largest_difference(draw(true, true), draw(false, true)), 1);
  const engine::Image shape = draw(true, false), whole = draw(false, false);
  int inside = 0;
  for (int y = 61; y < 230; ++y) {
    for (int x = 21; x < 160; ++x) {
      EXPECT_LT(pixel_at(shape, x, y).r, 0.5f) << x << ", " << y;
      inside += pixel_at(whole, x, y).r > 0.5f;
    }
  }
  // Without the cut the vignette covers much of that rectangle at this strength.
  EXPECT_GT(inside, 139 * 169 / 4);
}

bool inside_convex(const std::vector<engine::Vector2>& polygon, engine::Vector2 p) {
  bool right = false, left = false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const engine::Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const float turn = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    (turn > 0 ? right : left) |= turn != 0;
  }
  return !(right && left);
}

// The plain heart draws only the outline its halo reaches this frame: outside it the CPU
// reference stays under a quarter of a colour step, and on the GPU the picture is the whole
// rectangle's, as is the Lumen lamp's on its own outline. A calm heart's outline leaves out most
// of the rectangle.
TEST(EnergyShaders, PlainAndLumenHeartsLeaveOutOnlyWhatTheirHalosCannotReach) {
  struct Case {
    float energy, pulse, hit;
  };
  for (const Case c : {Case{0, 0, 0}, Case{0, 1, 0}, Case{0.3f, 0.5f, 0.2f}, Case{1, 1, 1}}) {
    themes::CleanHeartParams params;
    params.energy = c.energy;
    params.pulse = c.pulse;
    params.hit = c.hit;
    const float reach = themes::clean_heart_halo_reach(params);
    const std::vector<engine::Vector2> outline = themes::clean_heart_outline(reach, {420, 360});
    int inside = 0;
    for (int y = 0; y < 360; ++y) {
      for (int x = 0; x < 420; ++x) {
        const engine::Vector2 centre(x + 0.5f, y + 0.5f);
        const float alpha = themes::clean_heart_pixel(centre / engine::Vector2(420, 360), params).a;
        if (inside_convex(outline, centre)) {
          ++inside;
        } else {
          ASSERT_LT(alpha, 0.25f / 255) << x << ", " << y << " energy " << c.energy;
        }
      }
    }
    if (c.energy == 0 && c.pulse == 0) {
      EXPECT_LT(inside, 420 * 360 / 4);
    }
  }
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  for (const int look : {themes::HoloTheme::ID, themes::LumenTheme::ID}) {
    for (const int combo : {0, 6, 40}) {
      for (const double struck : {0.0, 0.6}) {
        auto heart = std::make_unique<ScoreHeart>();
        double hit = struck;
        HeartFrame frame{.shown = true,
                         .moving = true,
                         .combo = combo,
                         .look_id = look,
                         .look = &themes::BOARD_LOOKS[std::size_t(look)],
                         .center = {300, 260}};
        heart->sync(0.3, frame, hit);
        ASSERT_EQ(heart->get_material(),
                  look == themes::LumenTheme::ID ? heart->lumen_heart() : heart->original());
        const auto [drawn, whole] = beside_a_whole_rect(std::move(heart), 600, 520);
        EXPECT_LE(largest_difference(drawn, whole), 1) << "look " << look << " combo " << combo;
      }
    }
  }
}

// The pencil heart draws only the middle of its rectangle: in both styles, small and swollen,
// the picture is the whole rectangle's, to a rounding of the interpolated position.
TEST(EnergyShaders, PencilHeartLeavesOutOnlyEmptyPaper) {
  if (!shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  for (const int style : {themes::PENCIL_STYLE, themes::PEN_STYLE}) {
    for (const float scale : {0.55f, 1.0f, 1.45f}) {
      auto heart = std::make_unique<ScoreHeart>();
      double hit = 0;
      HeartFrame frame{.shown = true,
                       .look_id = themes::PaperTheme::ID,
                       .look = &themes::BOARD_LOOKS[themes::PaperTheme::ID],
                       .pencil_style = style,
                       .center = {300, 260}};
      heart->sync(0.0, frame, hit);
      ASSERT_EQ(heart->get_material(), heart->pencil_heart());
      heart->set_scale({scale, scale});
      const engine::Color paper(0.93f, 0.9f, 0.85f, 1);
      const auto [drawn, whole] = beside_a_whole_rect(std::move(heart), 600, 520, paper);
      EXPECT_LE(largest_difference(drawn, whole), 1) << "style " << style << " scale " << scale;
      int inked = 0;
      for (std::size_t i = 0; i < drawn.pixels.size(); i += 4) inked += drawn.pixels[i] < 160;
      EXPECT_GT(inked, 1000) << "style " << style << " scale " << scale;
    }
  }
}

}  // namespace
}  // namespace feedback::energy

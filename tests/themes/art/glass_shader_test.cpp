// The glass surface and floor shaders on the GPU (Mesa's software rasteriser) against CPU
// references of their formulas at sampled pixels: the pane's coverage, its bend of the screen
// copy behind it (read clamped one pixel inside the screen), its tint, and the floor's plates,
// grooves, checkerboard and lip, dark and light. The lights are switched off where a sample
// would otherwise depend on the clock; one sample keeps the sun band on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/render/canvas_renderer.hpp"
#include "engine/render/screen_copy.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"
#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/art/relief/relief_art.hpp"
#include "themes/art/shared/lux_art.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/shared/glass_lux_rules.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"

namespace themes {
namespace {

using engine::Color;
using engine::Vector2;

constexpr float kTolerance = 2.0f / 255.0f;

float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

struct V3 {
  float r, g, b;
  V3 operator+(V3 o) const { return {r + o.r, g + o.g, b + o.b}; }
  V3 operator*(float s) const { return {r * s, g * s, b * s}; }
  V3 operator*(V3 o) const { return {r * o.r, g * o.g, b * o.b}; }
};
V3 mix(V3 a, V3 b, float t) {
  return a * (1 - t) + b * t;
}

// The backdrop the pane sees: red follows x, green follows y on screen.
const char* kBackdrop = R"(
void fragment() { COLOR = vec4(SCREEN_UV.x, SCREEN_UV.y, 0.5, 1.0); }
)";
V3 backdrop_at(Vector2 s) {
  return {s.x, s.y, 0.5f};
}

struct Beam {
  float c = 0.5f, w = 0.15f, k = 80.0f, a = 0.0f;
  Vector2 dir{0.91f, 0.42f};
};

float sweep(Vector2 s, const Beam& b) {
  const float x = (s.dot(b.dir) - b.c) / b.w;
  return b.a * std::exp(-x * x);
}

// The shared light with no ring and no hand glow, at clock 0 (motion 0).
V3 light(Vector2 s, float bevel, const Beam& b) {
  const float t = s.dot(b.dir);
  const float band = sweep(s, b);
  const float line = b.a * std::clamp(b.k / 100.0f, 0.15f, 1.0f) * std::exp(-b.k * std::fabs(t - b.c));
  const V3 spectral{0.65f + 0.35f * std::cos(12 * t), 0.65f + 0.35f * std::cos(2.1f + 12 * t),
                    0.65f + 0.35f * std::cos(4.2f + 12 * t)};
  return spectral * (band * (0.08f + 0.45f * bevel) + line * 0.70f * bevel);
}

// One pane of `side` pixels at `origin` in a `screen`-sized target, sampled at pixel (x, y).
struct Pane {
  Vector2 origin;
  float side;
  Vector2 screen;
  V3 tint;
  float alpha;
  float light_edition = 0.0f;
  Beam beam;
};

Color pane_reference(const Pane& pane, int x, int y) {
  const Vector2 s{(float(x) + 0.5f) / pane.screen.x, (float(y) + 0.5f) / pane.screen.y};
  // The renderer keeps the face coordinate half a texel inside the face texture.
  const float inside = 0.5f / float(GlassArt::FACE_TEXTURE_SIDE);
  const Vector2 u = ((Vector2(float(x) + 0.5f, float(y) + 0.5f) - pane.origin) / pane.side)
                        .clamp({inside, inside}, {1 - inside, 1 - inside});
  const Vector2 p = u * 2.0f - Vector2(1, 1);
  const Vector2 q = p.abs() - Vector2(0.77f, 0.77f);
  const Vector2 qo{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  const float d = qo.length() + std::min(std::max(q.x, q.y), 0.0f) - 0.205f;
  // The change of d per pixel: its gradient is the unit vector away from the inner square
  // (or along the nearer axis inside it), and p moves 2 / side per pixel.
  Vector2 away = p - p.clamp({-0.77f, -0.77f}, {0.77f, 0.77f});
  Vector2 grad;
  if (away.length_squared() > 0) {
    grad = away.normalized();
  } else {
    grad = q.x > q.y ? Vector2(p.x < 0 ? -1.0f : 1.0f, 0) : Vector2(0, p.y < 0 ? -1.0f : 1.0f);
  }
  const float e = std::max(0.008f, (std::fabs(grad.x) + std::fabs(grad.y)) * 2.0f / pane.side);
  const float coverage = 1.0f - smoothstep(-e, e, d);
  const Vector2 n = away.length_squared() > 0 ? away.normalized() : Vector2(0.70710678f, 0.70710678f);
  const float bevel = smoothstep(-0.43f, -0.018f, d);
  const float thickness = bevel * bevel;
  const Vector2 pixel{1.0f / pane.screen.x, 1.0f / pane.screen.y};
  const Vector2 bend = (n + Vector2(0, 0.24f)) * pixel * pane.side * 0.115f * thickness;
  const auto clamped = [&](Vector2 at) { return at.clamp(pixel, Vector2(1, 1) - pixel); };
  const Vector2 read = s - bend;
  V3 background = backdrop_at(clamped(read));
  background.r = backdrop_at(clamped(read - bend * 0.075f)).r;
  background.b = backdrop_at(clamped(read + bend * 0.075f)).b;
  const Vector2 lamp = pane.beam.dir * pane.beam.c;
  const Vector2 l = (lamp - s).normalized();
  const float specular = std::pow(std::max(n.dot(l), 0.0f), 12.0f) * bevel;
  const float sun = sweep(s, pane.beam);
  const float rim = std::exp(-115.0f * std::fabs(d + 0.026f));
  const float lip = std::exp(-65.0f * std::fabs(d + 0.30f));
  const V3 tint = pane.tint;
  V3 colour = background * (V3{0.94f, 0.94f, 0.94f} + tint * 0.06f);
  colour = mix(colour, tint, engine::lerpf(0.72f, 0.76f, pane.light_edition) + 0.04f * bevel);
  colour = colour * (1.04f - 0.07f * bevel * std::max(n.y, 0.0f));
  colour = colour * (1.0f - 0.20f * pane.light_edition * std::exp(-45.0f * std::fabs(d + 0.04f)));
  const V3 prism = mix({0.55f, 0.91f, 1.0f}, {1.0f, 0.67f, 0.94f}, 0.5f + 0.5f * n.x);
  colour = colour + prism * (0.36f * rim + 0.15f * thickness + 0.10f * lip);
  const float white = specular * (0.55f + 1.15f * sun) + 0.95f * rim * specular;
  colour = colour + V3{white, white, white};
  colour = colour + light(s, bevel, pane.beam) * 0.85f;
  colour = colour + mix(tint, {1, 1, 1}, 0.70f) * sun * 0.035f;
  return Color(std::clamp(colour.r, 0.0f, 1.0f), std::clamp(colour.g, 0.0f, 1.0f),
               std::clamp(colour.b, 0.0f, 1.0f), coverage * pane.alpha);
}

void set_lights(engine::ShaderMaterial& m, const Beam& beam) {
  m.set_shader_parameter("motion", 0.0f);
  m.set_shader_parameter("energy", 0.0f);
  m.set_shader_parameter("hand_light", engine::ShaderVec3{0.5f, 0.5f, 0.0f});
  m.set_shader_parameter("impact_power", 0.0f);
  m.set_shader_parameter("sun_beam", engine::ShaderVec4{beam.c, beam.w, beam.k, beam.a});
  m.set_shader_parameter("sun_direction", beam.dir);
}

// The backdrop, the screen copy, then the pane, drawn and read back.
// A tile face as the tiles draw theirs: the face picture in `material` on a square of `side`.
engine::TextureRect& add_face(engine::Control& root,
                              const std::shared_ptr<engine::ShaderMaterial>& material,
                              Color tint = Color(1, 1, 1, 1), Vector2 at = {}, float side = 96) {
  auto* face = root.add_child(std::make_unique<engine::TextureRect>());
  face->set_expand_mode(engine::ExpandMode::IgnoreSize);
  face->set_texture(GlassArt::face_texture());
  face->set_material(material);
  face->set_position(at);
  face->set_size({side, side});
  face->set_modulate_color(tint);
  return *face;
}

engine::Image draw_pane(const Pane& pane) {
  GlassArt::prepare();
  engine::ShaderMaterial& m = *GlassArt::surface();
  set_lights(m, pane.beam);
  m.set_shader_parameter("light_edition", pane.light_edition);
  engine::Control root;
  auto* backdrop = root.add_child(std::make_unique<engine::ColorRect>());
  backdrop->set_size(pane.screen);
  backdrop->set_material(std::make_shared<engine::ShaderMaterial>(
      engine::Shader::from_source(kBackdrop, "test_backdrop")));
  root.add_child(std::make_unique<engine::ScreenCopy>());
  add_face(root, GlassArt::surface(), Color(pane.tint.r, pane.tint.g, pane.tint.b, pane.alpha),
           pane.origin, pane.side);
  return plinvor_test::render_offscreen(root, int(pane.screen.x), int(pane.screen.y),
                                        Color(0, 0, 0, 1));
}

// What the target holds where a reference colour of that alpha lies over the backdrop.
Color over_backdrop(Color c, Vector2 s) {
  const V3 b = backdrop_at(s);
  return Color(c.r * c.a + b.r * (1 - c.a), c.g * c.a + b.g * (1 - c.a), c.b * c.a + b.b * (1 - c.a), 1);
}

float distance(Color a, Color b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

void expect_pane(const Pane& pane, const engine::Image& image, int x, int y, const char* what) {
  const Color want = over_backdrop(pane_reference(pane, x, y),
                                   {(float(x) + 0.5f) / pane.screen.x, (float(y) + 0.5f) / pane.screen.y});
  const Color got = plinvor_test::pixel_at(image, x, y);
  EXPECT_LE(distance(got, want), kTolerance)
      << what << " at (" << x << ", " << y << "): got " << got.r << " " << got.g << " " << got.b
      << ", want " << want.r << " " << want.g << " " << want.b;
}

TEST(GlassSurfaceShader, BendsTintsAndCoversAsItsFormulasSay) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter log;
  const Pane pane{{32, 24}, 128, {192, 176}, {0.2f, 0.7f, 0.95f}, 1.0f, 0.0f, {}};
  const engine::Image image = draw_pane(pane);
  ASSERT_EQ(log.shader_errors(), 0);
  struct Sample {
    int x, y;
    const char* what;
  };
  for (const Sample& s : {Sample{96, 88, "the middle: no bend"}, Sample{40, 88, "the left bevel"},
                          Sample{150, 60, "the upper right bevel"}, Sample{96, 147, "the lower bevel"},
                          Sample{34, 88, "the left edge, half covered"},
                          Sample{35, 27, "the rounded corner, uncovered"},
                          Sample{157, 149, "near the lower right corner"},
                          Sample{70, 120, "inside, off the diagonal"}}) {
    expect_pane(pane, image, s.x, s.y, s.what);
  }
}

TEST(GlassSurfaceShader, HalfATintHalfThePaneAndReadsClampedInsideTheScreen) {
  if (!plinvor_test::shared_canvas_renderer()) GTEST_SKIP() << "no GL context";
  // A pane reaching past the screen's top left corner: its bent reads would leave the screen.
  Pane pane{{-20, -20}, 120, {160, 160}, {0.95f, 0.4f, 0.6f}, 0.5f, 0.0f, {}};
  pane.light_edition = 1.0f;
  pane.beam.a = 0.9f;
  pane.beam.c = 0.3f;
  const engine::Image image = draw_pane(pane);
  for (const auto& [x, y] : {std::pair{1, 40}, {40, 1}, {0, 0}, {90, 30}, {30, 92}, {60, 60}}) {
    expect_pane(pane, image, x, y, "at the screen's edge");
  }
}

// The floor at board pixel q (the square drawn 1:1), without light.
Color floor_reference(Vector2 q, float light_board, const Beam& beam, Vector2 screen) {
  const Vector2 cell = (q / 74.0f).floor();
  const Vector2 local{std::fmod(q.x, 74.0f), std::fmod(q.y, 74.0f)};
  const Vector2 p = local - Vector2(36, 36);
  const Vector2 b = p.abs() - Vector2(29, 29);
  const float d = Vector2(std::max(b.x, 0.0f), std::max(b.y, 0.0f)).length() +
                  std::min(std::max(b.x, b.y), 0.0f) - 5.0f;
  const float cover = 1.0f - smoothstep(-0.6f, 0.6f, d);
  const V3 groove = mix({0.043f, 0.055f, 0.092f}, {0.63f, 0.68f, 0.78f}, light_board);
  const V3 top = mix({0.115f, 0.17f, 0.245f}, {0.86f, 0.89f, 0.96f}, light_board);
  const V3 bottom = mix({0.065f, 0.10f, 0.16f}, {0.76f, 0.84f, 0.91f}, light_board);
  V3 plate = mix(top, bottom, std::clamp(local.y / 72.0f, 0.0f, 1.0f));
  if (int(cell.x + cell.y) % 2 == 1) plate = plate + V3{0.012f, 0.012f, 0.012f};
  const float lip = std::exp(-0.8f * std::fabs(d + 1.2f));
  plate = plate + V3{0.10f, 0.15f, 0.21f} * (lip * std::clamp(0.5f - p.y / 65.0f, 0.0f, 1.0f));
  const Vector2 s = q / screen;
  plate = plate + V3{0.08f, 0.13f, 0.19f} * (sweep(s, beam) * 0.28f) + light(s, 0.35f * lip, beam) * 0.38f;
  const V3 c = mix(groove, plate, cover);
  return Color(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), 1);
}

TEST(GlassFloorShader, PlatesGroovesAndLipAsItsFormulasSay) {
  plinvor_test::MaterialCanvas canvas(590, 590);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  GlassArt::prepare();
  engine::ShaderMaterial& m = *GlassArt::floor_material();
  for (const float light_board : {0.0f, 1.0f}) {
    Beam beam;
    beam.a = light_board > 0 ? 0.0f : 0.8f;
    set_lights(m, beam);
    m.set_shader_parameter("light_board", light_board);
    const engine::Image image = canvas.draw(GlassArt::floor_material());
    for (const auto& [x, y] : {std::pair{36, 36}, {110, 36}, {36, 110}, {1, 1}, {73, 40},
                               {40, 3}, {40, 70}, {300, 300}, {550, 520}, {72, 72}, {589, 589}}) {
      const Color want = floor_reference({float(x) + 0.5f, float(y) + 0.5f}, light_board, beam, {590, 590});
      const Color got = plinvor_test::pixel_at(image, x, y);
      EXPECT_LE(distance(got, want), kTolerance)
          << "light_board " << light_board << " at (" << x << ", " << y << "): got " << got.r << " "
          << got.g << " " << got.b << ", want " << want.r << " " << want.g << " " << want.b;
    }
  }
}

// Frames without a placement's ring or the held piece's glow draw with programs that leave them
// out: without the light they paint what the lit program paints, and the light shows only in
// the lit program, as the layers choose it from the impact and hand values.
TEST(GlassShaders, TheProgramsWithoutRingOrGlowDrawTheUnlitFramesAlike) {
  plinvor_test::MaterialCanvas canvas(160, 160);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  GlassArt::prepare();
  for (const bool floor : {false, true}) {
    SCOPED_TRACE(floor ? "floor" : "surface");
    // The ring's impact age and power, or the glow's strength.
    const auto draw = [&](float age, float power, int ring_shown, float hand = 0.0f,
                          int hand_shown = 0) {
      const std::shared_ptr<engine::ShaderMaterial> m =
          (floor ? GlassArt::floor_material() : GlassArt::surface())->duplicate();
      set_lights(*m, Beam{});
      m->set_shader_parameter("impact_origin", Vector2(0.4f, 0.5f));
      m->set_shader_parameter("impact_age", age);
      m->set_shader_parameter("impact_power", power);
      m->set_shader_parameter("ring_shown", ring_shown);
      m->set_shader_parameter("hand_light", engine::ShaderVec3{0.45f, 0.55f, hand});
      m->set_shader_parameter("hand_shown", hand_shown);
      if (floor) return canvas.draw(m);
      // A pane over the test backdrop, which it bends.
      engine::Control root;
      auto* backdrop = root.add_child(std::make_unique<engine::ColorRect>());
      backdrop->set_size({160, 160});
      backdrop->set_material(std::make_shared<engine::ShaderMaterial>(
          engine::Shader::from_source(kBackdrop, "test_backdrop")));
      root.add_child(std::make_unique<engine::ScreenCopy>());
      add_face(root, m, Color(0.3f, 0.6f, 0.9f, 1), {16, 16}, 128);
      return plinvor_test::render_offscreen(root, 160, 160, Color(0, 0, 0, 1));
    };
    // No ring: spent, put out, or not started.
    for (const auto& [age, power] : {std::pair{2.0f, 1.45f}, {0.85f, 1.45f}, {0.2f, 0.0f}}) {
      EXPECT_FALSE(GlassArt::ring_shows(age, power)) << age << " " << power;
      EXPECT_EQ(plinvor_test::largest_difference(draw(age, power, 0), draw(age, power, 1)), 0)
          << age << " " << power;
    }
    ASSERT_TRUE(GlassArt::ring_shows(0.2f, 1.45f));
    EXPECT_GT(plinvor_test::largest_difference(draw(0.2f, 1.45f, 1), draw(0.2f, 1.45f, 0)), 20);
    // No glow, then a glow shown.
    EXPECT_FALSE(GlassArt::hand_shows(0.0f));
    EXPECT_EQ(plinvor_test::largest_difference(draw(2.0f, 0.0f, 0, 0.0f, 0),
                                               draw(2.0f, 0.0f, 0, 0.0f, 1)),
              0);
    ASSERT_TRUE(GlassArt::hand_shows(1.0f));
    EXPECT_GT(plinvor_test::largest_difference(draw(2.0f, 0.0f, 0, 1.0f, 1),
                                               draw(2.0f, 0.0f, 0, 1.0f, 0)),
              5);  // the glow is soft
  }
}

// The lux shader is ours to shape; what must hold is that every kind and mode builds, that a
// tile leaves its rounded corners clear and that an underlay covers its whole square.
TEST(LuxShader, EveryKindAndModeBuildsTilesKeepTheirCornersClearUnderlaysCover) {
  plinvor_test::MaterialCanvas canvas(96, 96);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  plinvor::test::LogCounter log;
  for (int kind = 1; kind <= 3; ++kind) {
    for (const auto& [floor_mode, fragments] : {std::pair{false, false}, {true, false}, {false, true}}) {
      if (kind == 3 && fragments) continue;  // Glitch clears with light streaks
      const auto material = LuxArt::get_material(kind, floor_mode, fragments, 4);
      material->set_shader_parameter("clock", 2.5f);
      material->set_shader_parameter("impact_power", 1.0f);
      material->set_shader_parameter("impact_age", 0.2f);
      engine::Image image;
      if (floor_mode) {
        image = canvas.draw(material);
      } else {
        // A tile face: a textured rectangle, as the tiles' faces are.
        GlassArt::prepare();
        engine::Control root;
        add_face(root, material, Color(0.3f, 0.8f, 1.0f, 1.0f));
        image = plinvor_test::render_offscreen(root, 96, 96, Color(0, 0, 0, 1));
      }
      const Color corner = plinvor_test::pixel_at(image, 0, 0);
      const Color middle = plinvor_test::pixel_at(image, 48, 48);
      if (floor_mode) {
        EXPECT_GT(middle.r + middle.g + middle.b, 0.0f) << kind;
      } else {
        // Over the canvas' opaque black the clear corner stays black.
        EXPECT_LT(std::max({corner.r, corner.g, corner.b}), 2.0f / 255.0f) << kind << fragments;
        EXPECT_GT(std::max({middle.r, middle.g, middle.b}), 0.1f) << kind << fragments;
      }
    }
  }
  EXPECT_EQ(log.shader_errors(), 0);
  EXPECT_EQ(log.errors(), 0);
}

// Tiles wearing one lux material share a draw; a face must then look as it does drawn alone.
TEST(LuxShader, AFaceSharingADrawWithAnotherLooksAsItDoesAlone) {
  plinvor_test::MaterialCanvas canvas(192, 96);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  GlassArt::prepare();
  for (const int kind : {1, 2, 3}) {
    const auto material = LuxArt::get_material(kind, false, false, 2);
    material->set_shader_parameter("clock", 1.5f);
    EXPECT_FALSE(material->reads_item_position()) << kind;
    EXPECT_TRUE(LuxArt::get_material(kind, true)->reads_item_position()) << kind;
    const auto draw = [&](bool both) {
      engine::Control root;
      for (const float x : {0.0f, 96.0f}) {
        if (x == 0.0f && !both) continue;
        add_face(root, material, Color(0.9f, 0.4f, 0.2f, 1.0f), {x, 0});
      }
      return plinvor_test::render_offscreen(root, 192, 96, Color(0, 0, 0, 1));
    };
    const engine::Image shared = draw(true);
    const engine::Image alone = draw(false);
    int differing = 0;
    for (int y = 0; y < 96; y += 3) {
      for (int x = 96; x < 192; x += 3) {
        if (distance(plinvor_test::pixel_at(shared, x, y), plinvor_test::pixel_at(alone, x, y)) > 0.0f) {
          ++differing;
        }
      }
    }
    EXPECT_EQ(differing, 0) << kind;
  }
}

// A Glitch tube in a frame the CPU calls steady draws in the steady program exactly what the
// program that works the flicker out per pixel draws, over frames of both brightnesses and
// past the wobble's.
TEST(LuxShader, ASteadyTubeFrameLooksAsTheFlickerWorkedOutPerPixel) {
  plinvor_test::MaterialCanvas canvas(96, 96);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  GlassArt::prepare();
  const std::shared_ptr<engine::ShaderMaterial> tube = LuxArt::get_material(3, false, false, 4)->duplicate();
  const auto draw = [&](float clock, std::optional<float> live) {
    tube->set_shader_parameter("clock", clock);
    tube->set_shader_parameter("motion", 1.0f);
    tube->set_shader_parameter("tube_steady", live ? 1 : 0);
    tube->set_shader_parameter("tube_live", live.value_or(0.0f));
    engine::Control root;
    add_face(root, tube, Color(0.3f, 0.9f, 1.0f, 1.0f));
    return plinvor_test::render_offscreen(root, 96, 96, Color(0, 0, 0, 1));
  };
  int dim = 0, bright = 0, unsure = 0;
  for (int frame = 0; frame < 90; ++frame) {
    // Frames of a long session too, where the hash's argument has grown.
    const float clock = (frame < 45 ? 0.0f : 350.0f) + 0.37f * float(frame);
    const std::optional<float> live = steady_tube_live(clock, 1.0f, lux_tube_seed(4));
    if (!live) {
      ++unsure;
      continue;
    }
    (*live < 1.0f ? dim : bright) += 1;
    const engine::Image steady = draw(clock, live);
    const engine::Image worked_out = draw(clock, std::nullopt);
    int differing = 0;
    for (int y = 0; y < 96; y += 2)
      for (int x = 0; x < 96; x += 2)
        if (distance(plinvor_test::pixel_at(steady, x, y), plinvor_test::pixel_at(worked_out, x, y)) > 0.0f)
          ++differing;
    EXPECT_EQ(differing, 0) << "clock " << clock << " live " << *live;
  }
  EXPECT_GT(dim, 0);
  EXPECT_GT(bright, 0);
  EXPECT_GT(unsure, 0);
}

// Once a look's lux samples and a sample of the clear fragments as the effects' warm-up makes
// it (the shader's defaults but for kind and mode) are drawn, play's faces compile nothing: a
// Glitch tube in either program, whatever the frame settled, a Chrome corner cell.
TEST(LuxShader, TheSamplesMakeEveryProgramThePlayFacesDrawWith) {
  plinvor_test::MaterialCanvas canvas(96, 96);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  GlassArt::prepare();
  const auto draw = [](const std::shared_ptr<engine::ShaderMaterial>& material) {
    engine::Control root;
    add_face(root, material);
    plinvor_test::render_offscreen(root, 96, 96, Color(0, 0, 0, 1));
  };
  for (int kind = 1; kind <= 3; ++kind) {
    SCOPED_TRACE(kind);
    BoardLook look;
    look.lux = kind;
    // In a steady frame, settled after the samples are made: they keep their own programs.
    float clock = 0.0f;
    while (!steady_tube_live(clock, 1.0f, lux_tube_seed(0))) clock += 0.37f;
    LuxArt::get_material(3)->set_shader_parameter("clock", clock);
    const auto samples = glass_and_lux_samples(look);
    for (const auto& [key, m] : LuxArt::materials()) m->set_shader_parameter("clock", clock);
    LuxArt::settle_tube_flicker();
    for (const auto& sample : samples) draw(sample);
    auto fragments = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(LuxArt::SHADER));
    fragments->set_shader_parameter("kind", float(kind));
    fragments->set_shader_parameter("lux_mode", 2.0f);
    draw(fragments);
    const int before = renderer->programs_built();
    if (kind == 3) {
      for (const int steady : {0, 1}) {
        const auto tube = LuxArt::get_material(3, false, false, 2)->duplicate();
        tube->set_shader_parameter("tube_steady", steady);
        draw(tube);
      }
    } else {
      draw(LuxArt::get_material(kind, false, true));
      draw(LuxArt::get_material(kind));
    }
    if (kind == 1) {
      const auto corner = LuxArt::get_material(1)->duplicate();
      corner->set_shader_parameter("clip_board", 1);
      draw(corner);
    }
    EXPECT_EQ(renderer->programs_built(), before);
  }
}

// The glass floor and the lux family's underlays write their pixels without blending, so the
// renderer leaves out whatever lies under them: that must look as blending them over it does,
// exactly, or for the glass floor within a level (the rasteriser compiles a program anew for
// each blend state, and rounds the floor's long sums a level apart here and there).
TEST(LuxShader, EveryUnderlayPaintsItsSquareOpaque) {
  plinvor_test::MaterialCanvas canvas(64, 64);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  ReliefArt::prepare();
  GlassArt::prepare();
  struct Floor {
    const char* name;
    std::shared_ptr<engine::ShaderMaterial> material;
    float levels = 0.0f;
  };
  const Floor floors[] = {
      {"chrome", LuxArt::get_material(1, true)},  {"holo", LuxArt::get_material(2, true)},
      {"chrome without its mirror", LuxArt::clear_mirror_floor()},
      {"glitch", LuxArt::get_material(3, true)},  {"water", WaterArt::get_floor_material()},
      {"relief", ReliefArt::floor_material()},    {"glass", GlassArt::floor_material(), 1.0f},
  };
  const auto draw = [](const std::shared_ptr<engine::ShaderMaterial>& material) {
    engine::Control root;
    auto* floor = root.add_child(std::make_unique<engine::ColorRect>());
    floor->set_size({148, 148});
    floor->set_material(material);
    floor->set_modulate(Color(1, 1, 1, 0.5f));  // a fading node must not show through
    return plinvor_test::render_offscreen(root, 148, 148, Color(1, 0, 1, 1));
  };
  for (const auto& [name, material, levels] : floors) {
    SCOPED_TRACE(name);
    material->set_shader_parameter("clock", 3.0f);
    EXPECT_EQ(material->get_blend_mode(), engine::BlendMode::Opaque);
    const std::shared_ptr<engine::ShaderMaterial> blended = material->duplicate();
    blended->set_blend_mode(engine::BlendMode::Mix);
    const engine::Image written = draw(material);
    const engine::Image mixed = draw(blended);
    int differing = 0;
    for (int y = 0; y < 148; y += 2) {
      for (int x = 0; x < 148; x += 2) {
        if (distance(plinvor_test::pixel_at(written, x, y), plinvor_test::pixel_at(mixed, x, y)) >
            (levels + 0.5f) / 255.0f) {
          ++differing;
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

// The Chrome underlay is drawn without reading its mirrored picture, and again over the
// mirrored tiles with the read (the mirror is clear elsewhere): that must give the pixels of
// the underlay reading the mirror everywhere, to the level, and the tiles must show.
TEST(LuxShader, TheChromeUnderlayReadsItsMirrorOnlyWhereATileIsMirrored) {
  plinvor_test::MaterialCanvas canvas(64, 64);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  constexpr int kSide = 148;
  // At half the screen's resolution, as the mirror is; the tile lies on the middle rows, so
  // which way up the picture is read does not matter.
  engine::Image picture = engine::Image::filled(kSide / 2, kSide / 2, 0u);
  for (int y = 27; y < 47; ++y) {
    for (int x = 20; x < 40; ++x) {
      std::uint8_t* p = &picture.pixels[(std::size_t(y) * std::size_t(kSide / 2) + std::size_t(x)) * 4];
      p[0] = 200, p[1] = 90, p[2] = 40, p[3] = 230;
    }
  }
  const std::shared_ptr<engine::ShaderMaterial> reading = LuxArt::get_material(1, true);
  const std::shared_ptr<engine::ShaderMaterial> clear = LuxArt::clear_mirror_floor();
  reading->set_shader_parameter("reflection_scene",
                                engine::ShaderTexture{engine::Texture::from_image(picture)});
  for (const auto& m : {reading, clear}) {
    m->set_shader_parameter("reflection_strength", 0.6f);
    m->set_shader_parameter("clock", 3.0f);
  }
  // A part of the underlay drawn in the underlay's own space, as GlassLuxLayers draws it.
  class Patch final : public engine::Control {
   public:
    explicit Patch(engine::Rect2 rect) : rect_(rect) {}

   protected:
    void _draw() override { draw_rect(rect_, Color(1, 1, 1, 1)); }

   private:
    engine::Rect2 rect_;
  };
  const auto draw = [&](const std::shared_ptr<engine::ShaderMaterial>& floor_material,
                        std::optional<engine::Rect2> patch) {
    engine::Control root;
    auto* floor = root.add_child(std::make_unique<engine::ColorRect>());
    floor->set_size({kSide, kSide});
    floor->set_material(floor_material);
    if (patch) floor->add_child(std::make_unique<Patch>(*patch))->set_material(reading);
    return plinvor_test::render_offscreen(root, kSide, kSide, Color(1, 0, 1, 1));
  };
  const engine::Image everywhere = draw(reading, std::nullopt);
  // The tile's texels and the one a filtered read reaches past them, as chrome_reflection_bounds
  // grows them: 1.5 mirror texels.
  const engine::Image patched = draw(clear, engine::Rect2(37, 51, 46, 46));
  EXPECT_EQ(plinvor_test::largest_difference(everywhere, patched), 0);
  EXPECT_GT(plinvor_test::largest_difference(everywhere, draw(clear, std::nullopt)), 20);
}

// The relief, Chrome and Holo tile faces declare an opaque core, under which the renderer draws
// nothing: at the board's size and a tray piece's half size, a white and an accent face painted
// over magenta and over green must agree on every pixel of that core, lit and in a ring.
TEST(LuxShader, EveryOpaqueTileFaceHidesWhatLiesUnderItsCore) {
  plinvor_test::MaterialCanvas canvas(64, 64);
  if (!canvas.ok()) GTEST_SKIP() << "no GL context";
  ReliefArt::prepare();
  GlassArt::prepare();
  ButterArt::prepare();
  const struct {
    const char* name;
    std::shared_ptr<engine::ShaderMaterial> surface;
    std::shared_ptr<engine::Texture> face;
  } faces[] = {{"relief", ReliefArt::surface(), ReliefArt::face_texture()},
               {"chrome", LuxArt::get_material(1, false, false, 3), GlassArt::face_texture()},
               {"holo", LuxArt::get_material(2, false, false, 5), GlassArt::face_texture()},
               // The candy reads only the face's coordinates and its tint.
               {"vezodarer", ButterArt::tile_material(), GlassArt::face_texture()}};
  for (const auto& [name, surface, texture] : faces) {
    ASSERT_TRUE(surface->opaque_inset().has_value()) << name;
    const engine::Vector2 margin = surface->opaque_inset()->margin;
    surface->set_shader_parameter("energy", 1.5f);
    surface->set_shader_parameter("hand", engine::ShaderVec3{0.5f, 0.5f, 1.0f});
    surface->set_shader_parameter("impact_power", 1.0f);
    surface->set_shader_parameter("impact_age", 0.2f);
    for (const float side : {96.0f, 48.0f}) {
      for (const Color tint : {Color(1, 1, 1, 1), Color(1.0f, 0.41f, 0.05f, 1.0f)}) {
        SCOPED_TRACE(testing::Message() << name << " " << side << " " << tint.r << "," << tint.g);
        const auto draw = [&](Color under) {
          engine::Control root;
          auto* face = root.add_child(std::make_unique<engine::TextureRect>());
          face->set_expand_mode(engine::ExpandMode::IgnoreSize);
          face->set_texture(texture);
          face->set_material(surface);
          face->set_size({side, side});
          face->set_modulate_color(tint);
          return plinvor_test::render_offscreen(root, int(side), int(side), under);
        };
        const engine::Image over_magenta = draw(Color(1, 0, 1, 1));
        const engine::Image over_green = draw(Color(0, 1, 0, 1));
        int showing = 0;
        for (int y = int(std::ceil(side * margin.y)); y < int(side - side * margin.y); ++y) {
          for (int x = int(std::ceil(side * margin.x)); x < int(side - side * margin.x); ++x) {
            if (distance(plinvor_test::pixel_at(over_magenta, x, y),
                         plinvor_test::pixel_at(over_green, x, y)) > 0.0f) {
              ++showing;
            }
          }
        }
        EXPECT_EQ(showing, 0);
      }
    }
    surface->set_shader_parameter("energy", 0.0f);
    surface->set_shader_parameter("hand", engine::ShaderVec3{0.5f, 0.5f, 0.0f});
    surface->set_shader_parameter("impact_power", 0.0f);
    surface->set_shader_parameter("impact_age", 2.0f);
  }
}

}  // namespace
}  // namespace themes

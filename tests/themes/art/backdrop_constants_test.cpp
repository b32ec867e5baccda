// The backdrop constants worked out on the CPU once a frame, drawn on the GPU (Mesa's software
// rasteriser): the CPU wave is the shaders' wave, impulses that have died or never lived change
// no pixel, the Neon and Apricot programs fitted to their live rings (and the Holo one to its
// hand's light and its cover) draw what the full ones do, rings past every corner of the
// screen are not run, the clock moves the pictures only while it should, and the water's
// swaying and the relief lamp and studio drift are the shaders' own, and the shared stage's
// palettes hold each look edition's colours as they are fed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <regex>
#include <span>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/os/rng.hpp"
#include "engine/render/shader.hpp"
#include "log_counter.hpp"
#include "material_canvas.hpp"
#include "themes/art/relief/relief_art.hpp"
#include "themes/art/shared/backdrop_constants.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/art/shared/stage_palette.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/catalog/look_resolver.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/shared/background_clarity.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"

namespace themes {
namespace {

using engine::Color;
using engine::ShaderVec4;

constexpr int kW = 180, kH = 320;

plinvor_test::MaterialCanvas& gpu() {
  static plinvor_test::MaterialCanvas canvas(kW, kH);
  return canvas;
}

// How many pixels differ, and by how much at most (in 0..255 steps).
struct Difference {
  int pixels = 0;
  int most = 0;
};

Difference difference(const engine::Image& a, const engine::Image& b) {
  Difference d;
  for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
    int most = 0;
    for (std::size_t c = 0; c < 3; ++c)
      most = std::max(most, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
    d.pixels += most > 0 ? 1 : 0;
    d.most = std::max(d.most, most);
  }
  return d;
}

// The frame's inputs as the stage sets them, in `look`'s colours, the whole picture above the
// clarity band and no board in front of it.
void prime(engine::ShaderMaterial& m, int look_id, const BoardLook& look, float clock,
           float motion) {
  m.set_shader_parameter("clock", clock);
  m.set_shader_parameter("motion", motion);
  m.set_shader_parameter("energy", 1.2f);
  m.set_shader_parameter("extent", engine::Vector2(kW, kH));
  m.set_shader_parameter("top_tint", look.top);
  m.set_shader_parameter("bottom_tint", look.bottom);
  m.set_shader_parameter("accent", look.accent);
  m.set_shader_parameter("theme", look_id);
  m.set_shader_parameter("clutter_fade", engine::Vector2(1.01f, 1.02f));
  m.set_shader_parameter("quiet_top", look.top);
  m.set_shader_parameter("quiet_bottom", look.bottom);
  m.set_shader_parameter("covered", ShaderVec4{0, 0, 0, 0});
  m.set_shader_parameter("impulses", std::vector<ShaderVec4>(4, ShaderVec4{0, 0, 8, 0}));
}

// The same in the look record's colours (a look with a record of its own: not the dark Graphit).
void prime(engine::ShaderMaterial& m, int look_id, float clock, float motion) {
  prime(m, look_id, BOARD_LOOKS.at(std::size_t(look_id)), clock, motion);
}

std::vector<ShaderVec4> neon_rings(std::span<const ShaderVec4> impulses) {
  return impulse_rings(impulses, neon_ring);
}

engine::Image draw(const std::shared_ptr<engine::ShaderMaterial>& m) {
  feed_backdrop_constants(*m);
  return gpu().draw(m);
}

TEST(BackdropConstants, TheCpuWaveIsTheShadersWave) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  auto m = std::make_shared<engine::ShaderMaterial>(engine::Shader::from_source(R"(
#include "themes/shared/backdrop_math"
void fragment() {
  float x = (LOCAL_POSITION.x - 90.0) * 0.173;
  COLOR = vec4(0.5 + 0.5 * wave(x), 0.5 + 0.5 * wave(x * 7.3 + 2.0), 0.0, 1.0);
}
)",
                                                                                "wave probe"));
  m->set_unshaded(true);
  plinvor::test::LogCounter errors;
  const engine::Image image = gpu().draw(m);
  EXPECT_EQ(errors.shader_errors(), 0);
  ASSERT_EQ(image.width, kW);
  for (int x = 0; x < kW; ++x) {
    const float at = (float(x) + 0.5f - 90.0f) * 0.173f;
    const Color p = plinvor_test::pixel_at(image, x, kH / 2);
    EXPECT_NEAR(p.r, 0.5f + 0.5f * backdrop_wave(at), 1.0f / 255.0f) << x;
    EXPECT_NEAR(p.g, 0.5f + 0.5f * backdrop_wave(at * 7.3f + 2.0f), 1.0f / 255.0f) << x;
  }
}

TEST(BackdropConstants, ImpulsesThatDiedOrNeverLivedChangeNoPixel) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  const ShaderVec4 inert{0, 0, 8, 0};
  const ShaderVec4 young{0.45f, 0.30f, 0.4f, 2.0f}, older{0.30f, 0.55f, 1.1f, 1.3f};
  // Spent (its 3.2 s are over) and without strength.
  const ShaderVec4 spent{0.70f, 0.20f, 3.2f, 2.0f}, weak{0.50f, 0.50f, 0.5f, 0.0f};
  for (const auto& [material, look] :
       {std::pair{neon_background_material(), NeonTheme::ID},
        std::pair{apricot_background_material(), ApricotTheme::ID}}) {
    SCOPED_TRACE(look);
    plinvor::test::LogCounter errors;
    const auto with = [&, m = material, id = look](std::vector<ShaderVec4> impulses) {
      prime(*m, id, 2.0f, 1.0f);
      m->set_shader_parameter("impulses", std::move(impulses));
      return draw(m);
    };
    const engine::Image none = with({inert, inert, inert, inert});
    const engine::Image live = with({young, older, inert, inert});
    const engine::Image mixed = with({spent, young, weak, older});
    EXPECT_EQ(errors.shader_errors(), 0);
    EXPECT_EQ(difference(live, mixed).pixels, 0);
    EXPECT_EQ(difference(with({spent, weak, inert, inert}), none).pixels, 0);
    // The two live rings show.
    EXPECT_GT(difference(live, none).pixels, kW * kH / 20);
  }
}

// The Neon program works a ring's width out from its radius (RING_WIDTH in its shader) instead
// of reading the inverse width it is handed; the spread must keep to that law at every age.
TEST(BackdropConstants, TheNeonRingsWidthFollowsItsRadiusAsItsProgramWorksItOut) {
  for (const float age : {0.0f, 0.4f, 1.1f, 2.3f, 3.19f}) {
    SCOPED_TRACE(age);
    const std::vector<ShaderVec4> rings =
        neon_rings(std::vector<ShaderVec4>{{0.5f, 0.4f, age, 2.0f}});
    const float radius = rings[0][2], width = 1.0f / rings[0][3];
    EXPECT_NEAR(width, (0.035f - 0.05f / 21.0f) + radius / 21.0f, 1e-6f);
  }
}

TEST(BackdropConstants, ProgramsFittedToTheLiveRingsDrawWhatTheFullOnesDo) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  const ShaderVec4 dead{0, 0, 8, 0};
  const ShaderVec4 a{0.45f, 0.30f, 0.4f, 2.0f}, b{0.30f, 0.55f, 1.1f, 1.3f};
  const ShaderVec4 c{0.62f, 0.40f, 0.7f, 2.6f}, d{0.20f, 0.20f, 1.9f, 1.0f};
  struct Case {
    std::vector<ShaderVec4> impulses;
    int live;
  };
  struct Look {
    std::shared_ptr<engine::ShaderMaterial> material;
    int id;
    const char* rings;
    const char* live;
    // The slots as the program with every slot reads them.
    std::vector<ShaderVec4> (*slots)(std::span<const ShaderVec4> impulses);
  };
  for (const Look& look : {Look{neon_background_material(), NeonTheme::ID, "rings", "live_rings",
                                neon_rings},
                           Look{apricot_background_material(), ApricotTheme::ID, "ripples",
                                "live_ripples", apricot_ripples}}) {
    plinvor::test::LogCounter errors;
    for (const Case& k : {Case{{dead, dead, dead, dead}, 0}, Case{{dead, dead, dead, d}, 1},
                          Case{{a, dead, b, dead}, 2}, Case{{a, b, dead, c}, 3},
                          Case{{a, b, c, d}, 4}}) {
      SCOPED_TRACE(std::to_string(look.id) + " " + std::to_string(k.live));
      const auto& m = look.material;
      prime(*m, look.id, 2.0f, 1.0f);
      m->set_shader_parameter("impulses", k.impulses);
      const engine::Image fitted = draw(m);
      EXPECT_EQ(int(m->number(look.live)), k.live);
      // The program with every slot, fed the slots as they came.
      m->set_shader_parameter(look.live, 4);
      m->set_shader_parameter(look.rings, look.slots(k.impulses));
      EXPECT_EQ(difference(gpu().draw(m), fitted).pixels, 0);
    }
    EXPECT_EQ(errors.shader_errors(), 0);
  }
}

// A ring whose inner edge has left every corner of the screen behind is not run, and the
// pixels are those of the program that runs every slot; a little younger, its reach still
// takes in the corners and it runs, unless the clarity band leaves only rows it has passed.
TEST(BackdropConstants, RingsPastEveryCornerOfTheScreenAreNotRun) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  const ShaderVec4 dead{0, 0, 8, 0}, a{0.45f, 0.30f, 0.4f, 2.0f};
  struct Look {
    std::shared_ptr<engine::ShaderMaterial> material;
    int id;
    const char* rings;
    const char* live;
    // The slots as the program with every slot reads them.
    std::vector<ShaderVec4> (*slots)(std::span<const ShaderVec4> impulses);
    // From the middle of the screen: the inner edge just short of the corners, and past them.
    float near_age, past_age;
  };
  for (const Look& look : {Look{neon_background_material(), NeonTheme::ID, "rings", "live_rings",
                                neon_rings, 1.6f, 1.9f},
                           Look{apricot_background_material(), ApricotTheme::ID, "ripples",
                                "live_ripples", apricot_ripples, 2.7f, 3.0f}}) {
    plinvor::test::LogCounter errors;
    const ShaderVec4 near{0.5f, 0.5f, look.near_age, 2.6f}, past{0.5f, 0.5f, look.past_age, 2.6f};
    // The same ring high on the screen, over a band that ends just below it.
    const ShaderVec4 high{0.5f, 0.3f, look.near_age, 2.6f};
    const engine::Vector2 none = CLARITY_OFF_SCREEN_BAND, high_band{0.40f, 0.45f};
    struct Case {
      std::vector<ShaderVec4> impulses;
      engine::Vector2 band;
      int live;
    };
    for (const Case& k : {Case{{a, past, dead, dead}, none, 1}, Case{{near, a, dead, dead}, none, 2},
                          Case{{high, a, dead, dead}, none, 2},
                          Case{{high, a, dead, dead}, high_band, 1}}) {
      const auto& [impulses, band, live] = k;
      SCOPED_TRACE(std::to_string(look.id) + " " + std::to_string(live) + " " +
                   std::to_string(band.x));
      const auto& m = look.material;
      prime(*m, look.id, 2.0f, 1.0f);
      m->set_shader_parameter("clutter_fade", band);
      m->set_shader_parameter("impulses", impulses);
      const engine::Image fitted = draw(m);
      EXPECT_EQ(int(m->number(look.live)), live);
      m->set_shader_parameter(look.live, 4);
      m->set_shader_parameter(look.rings, look.slots(impulses));
      EXPECT_EQ(difference(gpu().draw(m), fitted).pixels, 0);
    }
    EXPECT_EQ(errors.shader_errors(), 0);
  }
}

TEST(BackdropConstants, HoloRunsItsFlashOnlyWhileTheHandIsLitAndItsCoverWhileItHides) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  const auto m = holo_background_material();
  plinvor::test::LogCounter errors;
  for (const float light : {0.0f, 0.8f}) {
    SCOPED_TRACE(light);
    prime(*m, HoloTheme::ID, 2.0f, 1.0f);
    m->set_shader_parameter("hand", engine::ShaderVec3{0.4f, 0.3f, light});
    const engine::Image fitted = draw(m);
    EXPECT_EQ(int(m->number("hand_lit")), light > 0.0f ? 1 : 0);
    EXPECT_EQ(int(m->number("board_cover")), 0);
    // The program with the flash and the cover.
    m->set_shader_parameter("hand_lit", 1);
    m->set_shader_parameter("board_cover", 1);
    EXPECT_EQ(difference(gpu().draw(m), fitted).pixels, 0);
  }
  // A cover that hides something keeps its program.
  m->set_shader_parameter("covered", ShaderVec4{0.1f, 0.2f, 0.9f, 0.6f});
  feed_backdrop_constants(*m);
  EXPECT_EQ(int(m->number("board_cover")), 1);
  EXPECT_EQ(errors.shader_errors(), 0);
}

TEST(BackdropConstants, TheClockMovesTheStageThePuffsAndTheWaterOnlyWithMotion) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  ButterArt::prepare();
  plinvor::test::LogCounter errors;
  struct Case {
    const char* name;
    std::shared_ptr<engine::ShaderMaterial> material;
    int look;
    // The Vezodarer and water time is the clock times the motion; the stage's glows follow the
    // clock alone (which the stage holds still without motion).
    bool still_without_motion;
  };
  for (const Case& c : {Case{"porzellan", LivingStageArt::surface(), PorcelainTheme::ID, false},
                        Case{"chrome", LivingStageArt::surface(), ChromeTheme::ID, false},
                        Case{"glitch", LivingStageArt::surface(), GlitchTheme::ID, false},
                        Case{"vezodarer", ButterArt::backdrop(), VezodarerTheme::ID, true},
                        Case{"wasser", WaterArt::background_material(), WaterTheme::ID, true}}) {
    SCOPED_TRACE(c.name);
    const auto at = [&c](float clock, float motion) {
      prime(*c.material, c.look, clock, motion);
      return draw(c.material);
    };
    const engine::Image start = at(0.0f, 1.0f);
    EXPECT_GT(difference(at(23.0f, 1.0f), start).most, 2);
    EXPECT_EQ(difference(at(23.0f, 0.0f), start).pixels == 0, c.still_without_motion);
  }
  EXPECT_EQ(errors.shader_errors(), 0);
}

TEST(BackdropConstants, EachStageEditionsPaletteDrawsWhatItsFedColoursDo) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  LookVariantState variants;
  engine::Rng rng;
  LookResolver resolver(variants, rng);
  const auto& stage = LivingStageArt::surface();
  plinvor::test::LogCounter errors;
  struct Edition {
    const char* name;
    int look;
    int variant;
  };
  for (const Edition& e : {Edition{"dark graphit", GraphiteTheme::ID, 1},
                           Edition{"porzellan", PorcelainTheme::ID, -1},
                           Edition{"opal", OpalTheme::ID, 0}, Edition{"light opal", OpalTheme::ID, 1},
                           Edition{"chrome", ChromeTheme::ID, -1},
                           Edition{"glitch", GlitchTheme::ID, -1}}) {
    SCOPED_TRACE(e.name);
    // The colours as the look switch lands on them, in their display form.
    const BoardLook look = resolver._resolve_board_look(e.look, false, e.variant);
    const auto fed = [&](const Color& top, int palette) {
      prime(*stage, e.look, look, 2.0f, 1.0f);
      stage->set_shader_parameter("top_tint", top);
      // The band and a covered board on screen, so the quiet colour shows as well.
      stage->set_shader_parameter("clutter_fade", engine::Vector2(0.6f, 0.8f));
      stage->set_shader_parameter("covered", ShaderVec4{0.2f, 0.2f, 0.8f, 0.4f});
      feed_backdrop_constants(*stage);
      const int chosen = int(stage->number("palette"));
      if (palette >= 0) stage->set_shader_parameter("palette", palette);
      return std::pair{chosen, gpu().draw(stage)};
    };
    const auto [own, constants] = fed(look.top, -1);
    EXPECT_GT(own, 0);
    EXPECT_EQ(own, stage_palette(look.top, look.bottom, look.accent));
    const auto [none, uniforms] = fed(look.top, 0);
    // The compiler may fold arithmetic on constant colours in another order: a level at most,
    // on a few pixels.
    const Difference d = difference(constants, uniforms);
    EXPECT_LE(d.most, 1);
    EXPECT_LT(d.pixels, kW * kH / 1000);
    // The rows below the band in the same palette.
    const auto quiet = std::make_shared<engine::ShaderMaterial>(
        engine::Shader::load("themes/shared/stage_quiet"));
    quiet->set_unshaded(true);
    quiet->set_shader_parameter("quiet_top", look.top);
    quiet->set_shader_parameter("quiet_bottom", look.bottom);
    quiet->set_shader_parameter("palette", own);
    const engine::Image quiet_own = gpu().draw(quiet);
    quiet->set_shader_parameter("palette", 0);
    EXPECT_LE(difference(quiet_own, gpu().draw(quiet)).most, 1);
    // Halfway through a look switch the colours are fed as they are.
    const auto [blending, blend] = fed(look.top.lerp(look.bottom, 0.5f), -1);
    EXPECT_EQ(blending, 0);
    EXPECT_GT(difference(blend, uniforms).pixels, 0);
  }
  EXPECT_EQ(errors.shader_errors(), 0);
}

// The Apricot program keeps its editions' colours as constants; they must be the colours the
// look switch lands on (the catalog's display form, whose light looks are paler than their
// records), not the records'.
TEST(BackdropConstants, TheApricotEditionsConstantColoursAreTheirDisplayedLooks) {
  const std::shared_ptr<engine::Shader> program = engine::Shader::load(ApricotTheme::BACKGROUND);
  ASSERT_TRUE(program->is_valid());
  const std::string& source = program->code();
  const auto constant = [&](const std::string& name) {
    std::smatch m;
    const std::regex line("const vec3 " + name + R"( = vec3\(([0-9.]+), ([0-9.]+), ([0-9.]+)\);)");
    if (!std::regex_search(source, m, line)) {
      ADD_FAILURE() << name << " is not a vec3 constant";
      return Color();
    }
    return Color(std::stof(m[1]), std::stof(m[2]), std::stof(m[3]));
  };
  LookVariantState variants;
  engine::Rng rng;
  LookResolver resolver(variants, rng);
  for (const auto& [variant, top, bottom] :
       {std::tuple{0, "WARM_TOP", "WARM_BOTTOM"}, std::tuple{1, "COOL_TOP", "COOL_BOTTOM"}}) {
    SCOPED_TRACE(top);
    const BoardLook look = resolver._resolve_board_look(ApricotTheme::ID, false, variant);
    EXPECT_EQ(look.aqua, variant == 1);
    for (const auto& [name, wanted] : {std::pair{top, look.top}, std::pair{bottom, look.bottom}}) {
      const Color c = constant(name);
      EXPECT_NEAR(c.r, wanted.r, 0.5f / 255.0f) << name;
      EXPECT_NEAR(c.g, wanted.g, 0.5f / 255.0f) << name;
      EXPECT_NEAR(c.b, wanted.b, 0.5f / 255.0f) << name;
    }
  }
}

TEST(BackdropConstants, TheWaterShaftsAndCausticsMoveAsTheShadersOwnSinesHadThem) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  // The sines the water backdrop once took at every pixel, one value a band of columns: the
  // four shafts' strengths and middles, the caustics' drift (halved into 0..1) and the two
  // inner caustic sines' phases (through a sine, as they grow with the clock).
  auto probe = std::make_shared<engine::ShaderMaterial>(engine::Shader::from_source(R"(
uniform float t = 0.0;
void fragment() {
  int i = int(LOCAL_POSITION.x / 15.0);
  float k = float(i - 4);
  vec2 drift = vec2(sin(t * 0.3), cos(t * 0.23)) * 1.3;
  float v = i < 4 ? 0.6 + 0.4 * sin(t * 0.4 + float(i) * 2.3)
          : i < 8 ? 0.18 + 0.22 * k + 0.03 * sin(t * (0.21 + 0.05 * k) + k * 1.7)
          : i == 8 ? 0.5 + 0.25 * drift.x : i == 9 ? 0.5 + 0.25 * drift.y
          : i == 10 ? 0.5 + 0.5 * sin(drift.y * 0.8 + t * 0.5)
                    : 0.5 + 0.5 * sin(drift.x * 0.7 - t * 0.4);
  COLOR = vec4(v, 0.0, 0.0, 1.0);
}
)",
                                                                                    "water probe"));
  probe->set_unshaded(true);
  const auto& water = WaterArt::background_material();
  plinvor::test::LogCounter errors;
  for (const float clock : {0.0f, 3.7f, 41.0f, 517.3f}) {
    SCOPED_TRACE(clock);
    prime(*water, WaterTheme::ID, clock, 1.0f);
    feed_backdrop_constants(*water);
    probe->set_shader_parameter("t", clock);
    const engine::Image image = gpu().draw(probe);
    const auto strengths = std::get<ShaderVec4>(*water->get_shader_parameter("shaft_strengths"));
    const auto centres = std::get<ShaderVec4>(*water->get_shader_parameter("shaft_centres"));
    const auto phases = std::get<ShaderVec4>(*water->get_shader_parameter("caustic_phases"));
    const float cpu[12] = {strengths[0], strengths[1], strengths[2], strengths[3],
                           centres[0], centres[1], centres[2], centres[3],
                           0.5f + 0.25f * phases[0], 0.5f + 0.25f * phases[1] / 0.9f,
                           0.5f + 0.5f * std::sin(phases[2]), 0.5f + 0.5f * std::sin(phases[3])};
    for (int i = 0; i < 12; ++i) {
      EXPECT_NEAR(plinvor_test::pixel_at(image, 15 * i + 7, kH / 2).r, cpu[i], 1.0f / 255.0f) << i;
    }
  }
  EXPECT_EQ(errors.shader_errors(), 0);
}

TEST(BackdropConstants, TheReliefLampAndStudioDriftAreTheShadersOwnSines) {
  if (!gpu().ok()) GTEST_SKIP() << "no GL context";
  // The sines the relief shaders once took at every pixel, one value a band of columns: the
  // lamp (moved into 0..1), the light band's place and the cast shadow's sway (magnified).
  auto probe = std::make_shared<engine::ShaderMaterial>(engine::Shader::from_source(R"(
uniform float t = 0.0;
uniform float e = 0.0;
void fragment() {
  int i = int(LOCAL_POSITION.x / 30.0);
  vec2 lamp = vec2(-0.5 + 0.22 * e * sin(0.17 * t), -0.7 + 0.13 * e * sin(0.13 * t + 0.9));
  float v = i == 0 ? lamp.x + 1.0 : i == 1 ? lamp.y + 1.0
          : i == 2 ? 0.35 + 0.32 * sin(0.17 * t) : 0.5 + 10.0 * 0.025 * sin(0.065 * t);
  COLOR = vec4(v, 0.0, 0.0, 1.0);
}
)",
                                                                                    "relief probe"));
  probe->set_unshaded(true);
  ReliefArt::prepare();
  // The front end's copy of the studio gets its drift from its own inputs.
  const std::shared_ptr<engine::ShaderMaterial> studio = ReliefArt::backdrop()->duplicate();
  plinvor::test::LogCounter errors;
  for (const float clock : {0.0f, 3.7f, 41.0f, 517.3f}) {
    SCOPED_TRACE(clock);
    prime(*studio, ReliefTheme::ID, clock, 1.0f);
    feed_backdrop_constants(*studio);
    probe->set_shader_parameter("t", clock);
    probe->set_shader_parameter("e", 1.2f);
    const engine::Image image = gpu().draw(probe);
    const engine::Vector2 lamp = ReliefArt::frame_light(clock, 1.0f, 1.2f).lamp;
    const auto drift = std::get<engine::Vector2>(*studio->get_shader_parameter("studio_drift"));
    const float cpu[4] = {lamp.x + 1.0f, lamp.y + 1.0f, drift.x, 0.5f + 10.0f * drift.y};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(plinvor_test::pixel_at(image, 30 * i + 15, kH / 2).r, cpu[i], 1.0f / 255.0f) << i;
    }
  }
  EXPECT_EQ(errors.shader_errors(), 0);
}

}  // namespace
}  // namespace themes

// The round's warm-up of the effects' programs on the GPU (Mesa's software rasteriser): once it
// has run, the first show of the combo's placement burst, vignette and breath, the milestone,
// the look's line clear and its lettering, the Retro pixel overload, the relief's pressed tiles
// and the backdrop's rings or ripples as they come one by one compiles no program and uploads no
// lettering atlas, as the renderer counts them; the glazed board cells under a held piece and
// Opal's glass, lit by a placement's ring or a held piece's glow or not, draw with programs the
// samples built.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "drawn_round.hpp"
#include "engine/app/gl_functions.hpp"
#include "engine/render/canvas_program.hpp"
#include "engine/render/instanced_quads.hpp"
#include "engine/render/light_2d.hpp"
#include "engine/render/light_map.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/shader_warm_canvas.hpp"
#include "engine/render/simple_controls.hpp"
#include "feedback/energy/combo_atmosphere.hpp"
#include "feedback/energy/energy_nodes.hpp"
#include "feedback/line_clears/ambient_edges.hpp"
#include "feedback/line_clears/effect_table.hpp"
#include "feedback/line_clears/lettering/lettering_atlases.hpp"
#include "feedback/line_clears/line_clear_themes.hpp"
#include "feedback/rewards/board_radiance.hpp"
#include "game/effect_warm_up.hpp"
#include "game_harness.hpp"
#include "material_canvas.hpp"
#include "play/developer_commands.hpp"
#include "themes/apricot/theme.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/art/shared/glass_fragments.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/catalog/theme_preload.hpp"
#include "themes/chrom/theme.hpp"
#include "themes/glasierte-keramik/renderer/ceramic_renderer.hpp"
#include "themes/glasierte-keramik/theme.hpp"
#include "themes/holo/theme.hpp"
#include "themes/lumen/art.hpp"
#include "themes/lumen/stage/falling_rain.hpp"
#include "themes/lumen/stage/light_factory.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"
#include "themes/neon/theme.hpp"
#include "themes/opal/theme.hpp"
#include "themes/relief/theme.hpp"
#include "themes/retro-handheld/theme.hpp"
#include "themes/stage/look_stage_layers.hpp"
#include "themes/stage/relief_stage.hpp"

namespace game::testing {
namespace {

// Every effect the warm-up prepares, shown at once.
void show_effects(Game& g) {
  play::ComboEnergy& energy = g.components().combo_energy.get();
  energy.preview_combo(50);
  energy.sync_combo_lights();
  energy.satisfaction_burst({332, 640}, g.board_look().accent, 0, 20);
  auto& developer =
      dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(g.play_view()));
  developer.set_combo(50, 0);
  g.components().stage.get().retro_clear_burst(g.play_view().cell_center(27), 50, 2);
  auto* layers = dynamic_cast<themes::LookStageLayers*>(&g.components().stage.get());
  if (layers != nullptr && g.look_switcher().board_look_index == themes::ReliefTheme::ID)
    layers->relief().press(g.play_view().cell_center(27), g.board_look().accent, 0);
  g.components().rewards.get().celebrate(9, 10, false);
  auto* clears =
      dynamic_cast<line_clears::LineClearThemes*>(&g.components().line_clear_effects.get());
  ASSERT_NE(clears, nullptr);
  board::ClearResult two_lines;
  two_lines.lines = 2;
  two_lines.rows = {1};
  two_lines.columns = {1};
  clears->play(two_lines, 4);
}

// Up to four rings or ripples on the backdrop, one more each frame.
void add_impulse(Game& g, int frame) {
  if (frame >= 4) return;
  g.components().stage.get().queue_surface_impulse({120.0f + 100.0f * float(frame), 500}, 1.0f);
}

// How many of `look`'s effect samples warm `paint`'s shader; each must be drawn in `form` and
// blend as the material does, or its first show compiles the program again.
int samples_drawn_as(int look, const engine::ShaderMaterial& paint, engine::ShaderSampleForm form) {
  int found = 0;
  for (const engine::ShaderSample& sample :
       effect_shader_samples(look, themes::preload_look(look))) {
    if (sample.path != paint.get_shader()->name()) continue;
    ++found;
    EXPECT_EQ(sample.form, form);
    EXPECT_EQ(sample.blend, paint.get_blend_mode());
  }
  return found;
}

// The rasteriser compiles a program once per blend: the backdrop's samples must blend as the
// backdrop itself draws, or its rings' first shows compile again in play.
TEST(EffectWarmUp, BackdropSamplesBlendAsTheBackdropDraws) {
  for (const int look : {themes::NeonTheme::ID, themes::ApricotTheme::ID, themes::HoloTheme::ID}) {
    SCOPED_TRACE(look);
    const auto backdrop = themes::LivingStageArt::select(look);
    ASSERT_NE(backdrop, nullptr);
    int found = 0;
    for (const engine::ShaderSample& sample :
         effect_shader_samples(look, themes::preload_look(look))) {
      if (sample.path != backdrop->get_shader()->name()) continue;
      ++found;
      EXPECT_EQ(sample.blend, backdrop->get_blend_mode());
    }
    EXPECT_GT(found, 0);
  }
}

// Instances are drawn another way than a rectangle, compiled apart: the milestone's edge
// motifs, instanced, must be warmed instanced.
TEST(EffectWarmUp, EdgeMotifSampleIsDrawnAsTheMotifsAre) {
  line_clears::AmbientEdges edges;
  const auto* paint = dynamic_cast<const engine::ShaderMaterial*>(edges.get_material().get());
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(samples_drawn_as(themes::NeonTheme::ID, *paint, engine::ShaderSampleForm::Instanced),
            1);
}

// Lumen's rain adds its instanced drops over the room: warmed as a mixed rectangle, its first
// storm made the program's code again.
TEST(EffectWarmUp, LumensRainSampleIsDrawnAsTheRainIs) {
  themes::lumen::FallingRain rain;
  const auto* paint = dynamic_cast<const engine::ShaderMaterial*>(rain.get_material().get());
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(samples_drawn_as(themes::LumenTheme::ID, *paint, engine::ShaderSampleForm::Instanced),
            1);
}

// Lumen's mist over the board in heavy rain: left out of the samples, its program was compiled
// in the storm's first heavy rain, mid-round.
TEST(EffectWarmUp, LumensMistSampleIsDrawnAsTheMistIs) {
  engine::SceneTree tree;
  tree.set_headless(true);
  auto* stage = tree.get_root()->add_child(std::make_unique<themes::lumen::LumenLighting>());
  board::BoardModel model;
  themes::lumen::LumenPlay play;
  play.model = &model;
  stage->sync(play, 1.0 / 60.0, true);
  stage->weather().set_state(1.0f, 1.0f, 0.0);
  stage->sync(play, 0.0, true);
  ASSERT_NE(stage->rain_mist(), nullptr);
  EXPECT_EQ(samples_drawn_as(themes::LumenTheme::ID, *stage->mist_material(),
                             engine::ShaderSampleForm::Rect),
            1);
}

// A round's look is drawn after its frame's tick: a second tick that frame warms it there, behind
// the loading page, but the game's first frame still waits for no compile.
TEST(EffectWarmUpOnGpu, ASecondTickWarmsInItsFrameButNotInTheGamesFirst) {
  if (plinvor_test::shared_canvas_renderer() == nullptr) GTEST_SKIP() << "no GL context";
  engine::Node host;
  const int look = themes::NeonTheme::ID;
  const themes::BoardLook board = themes::preload_look(look);
  EffectWarmUp warm_up;
  const auto warming = [&host] {
    std::vector<engine::ShaderWarmCanvas*> found;
    for (engine::Node* child : host.get_children())
      if (auto* canvas = dynamic_cast<engine::ShaderWarmCanvas*>(child)) found.push_back(canvas);
    return found;
  };
  warm_up.tick(host, look, board, WarmPace::All);  // the game's first frame
  warm_up.tick_again(host, look, board, WarmPace::All);
  EXPECT_TRUE(warming().empty());
  warm_up.tick(host, look, board, WarmPace::Hold);
  EXPECT_TRUE(warming().empty());
  warm_up.tick_again(host, look, board, WarmPace::All);
  EXPECT_FALSE(warming().empty());
}

TEST(EffectWarmUpOnGpu, AfterItTheEffectsFirstShowCompilesNoProgram) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  // One a frame as at rest, and all at once as a look comes into play.
  const struct {
    int look;
    WarmPace pace;
  } cases[] = {{themes::RetroTheme::ID, WarmPace::One},
               {themes::NeonTheme::ID, WarmPace::One},
               {themes::OpalTheme::ID, WarmPace::Arrival},
               {themes::ApricotTheme::ID, WarmPace::Arrival},
               {themes::ReliefTheme::ID, WarmPace::Arrival}};
  for (const auto& c : cases) {
    const int look = c.look;
    SCOPED_TRACE(look);
    DrawnRound round(*renderer, look);
    ASSERT_TRUE(round.started);
    GameHarness& h = round.h;
    round.step(3);
    EffectWarmUp warm_up;
    const themes::BoardLook& board = h.game().board_look();
    const std::size_t samples = effect_shader_samples(look, board).size();
    const std::size_t frames = c.pace == WarmPace::One ? samples + 3 : 3;
    for (std::size_t i = 0; i < frames && !warm_up.made_all(look, board); ++i) {
      warm_up.tick(h.game(), look, board, c.pace);
      round.step();
    }
    ASSERT_TRUE(warm_up.made_all(look, board));
    // The lettering atlases are uploaded as their decodes end: wait for every one the look
    // wants, not the first (under load the others end frames later).
    std::set<const engine::Texture*> uploaded;
    for (int i = 0; i < 400; ++i) {
      warm_up.tick(h.game(), look, board, c.pace);
      round.step();
      bool all = !line_clears::lettering_atlases_on_their_way();
      for (const auto& atlas : line_clears::lettering_atlases_at_hand()) {
        if (atlas->uploaded_version == atlas->version())
          uploaded.insert(atlas.get());
        else
          all = false;
      }
      if (all && !uploaded.empty()) break;
    }
    const int before = renderer->programs_built();
    show_effects(h.game());
    for (int i = 0; i < 20; ++i) {
      add_impulse(h.game(), i);
      round.step();
    }
    EXPECT_EQ(renderer->programs_built(), before);
    int shown = 0;
    for (int i = 0; i < line_clears::LETTERING_ATLAS_COUNT; ++i) {
      const auto atlas = line_clears::lettering_atlas_taken(line_clears::LetteringAtlas(i));
      if (atlas == nullptr) continue;
      ++shown;
      EXPECT_TRUE(uploaded.contains(atlas.get())) << "atlas " << i << " uploaded as it showed";
    }
    EXPECT_GT(shown, 0);
  }
}

// A word is drawn from an atlas, and the rasteriser compiles its program anew for the atlas's
// texture and, as the chrome word settles into a picture, for the picture's target: once the
// atlases are uploaded the warm-up draws the look's words through them, the chrome word also
// for a picture.
TEST(EffectWarmUpOnGpu, TheWordsAreWarmedThroughTheirAtlases) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  const struct {
    int look;
    std::size_t words;  // samples: the look's word shaders times the atlases they read
    bool pictured;
  } cases[] = {{themes::ChromeTheme::ID, 2, true}, {themes::OpalTheme::ID, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.look);
    DrawnRound round(*renderer, c.look);
    ASSERT_TRUE(round.started);
    GameHarness& h = round.h;
    EffectWarmUp warm_up;
    const themes::BoardLook& board = h.game().board_look();
    std::vector<std::string> words;
    bool pictured = true;
    for (int i = 0; i < 400 && words.size() < c.words; ++i) {
      warm_up.tick(h.game(), c.look, board, WarmPace::Arrival);
      for (engine::Node* child : h.game().get_children()) {
        const auto* canvas = dynamic_cast<const engine::ShaderWarmCanvas*>(child);
        if (canvas == nullptr || canvas->is_queued_for_deletion()) continue;
        for (engine::Node* sample : canvas->get_children()) {
          if (sample->get_name() != "TexturedShaderSample") continue;
          const auto* paint = dynamic_cast<const engine::ShaderMaterial*>(
              dynamic_cast<engine::CanvasItem*>(sample)->get_material().get());
          ASSERT_NE(paint, nullptr);
          words.push_back(paint->get_shader()->name());
          pictured = pictured && canvas->for_pictures() == c.pictured;
        }
      }
      round.step();
    }
    const std::vector<std::string_view> shaders = line_clears::effect_shaders(c.look);
    ASSERT_EQ(words.size(), c.words);
    for (const std::string& word : words)
      EXPECT_NE(std::find(shaders.begin(), shaders.end(), word), shaders.end()) << word;
    EXPECT_TRUE(pictured);
  }
}

// Drawn through a texture rather than a flat colour, a program is compiled anew for each format
// and shape of texture and each way of sampling it: the warm-up draws the placement's details,
// the board layers' fade and the combo field through the textures play gives them.
TEST(EffectWarmUpOnGpu, TheProgramsDrawnThroughTexturesAreWarmedThroughThem) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  const int look = themes::NeonTheme::ID;
  DrawnRound round(*renderer, look);
  ASSERT_TRUE(round.started);
  GameHarness& h = round.h;
  EffectWarmUp warm_up;
  const themes::BoardLook& board = h.game().board_look();
  std::set<std::string> textured;
  bool details = false;
  const auto seen_all = [&] {
    return details && textured.contains("background_fade") &&
           textured.contains(feedback::energy::ATMOSPHERE_DEPTH_SHADER);
  };
  for (int i = 0; i < 400 && !seen_all(); ++i) {
    warm_up.tick(h.game(), look, board, WarmPace::Arrival);
    for (engine::Node* child : h.game().get_children()) {
      const auto* canvas = dynamic_cast<const engine::ShaderWarmCanvas*>(child);
      if (canvas == nullptr || canvas->is_queued_for_deletion()) continue;
      for (engine::Node* sample : canvas->get_children()) {
        if (const auto* quads = dynamic_cast<const engine::InstancedQuads*>(sample))
          details = details ||
                    quads->get_texture() == feedback::energy::SatisfactionFX::quad_texture();
        if (sample->get_name() != "TexturedShaderSample") continue;
        const auto* paint = dynamic_cast<const engine::ShaderMaterial*>(
            dynamic_cast<engine::CanvasItem*>(sample)->get_material().get());
        ASSERT_NE(paint, nullptr);
        textured.insert(paint->get_shader()->name());
      }
    }
    round.step();
  }
  EXPECT_TRUE(details) << "the details' program through their white square";
  EXPECT_TRUE(textured.contains("background_fade"));
  EXPECT_TRUE(textured.contains(feedback::energy::ATMOSPHERE_DEPTH_SHADER));
  // The radiance's gradients were drawn (and so uploaded) before any radiance showed.
  const auto& glow = feedback::rewards::BoardRadiance::glow_picture();
  EXPECT_EQ(glow->uploaded_version, glow->version());
}

// The glazed board cells mirror a held piece from the first lift after the first placement on:
// the program their material asks for then must be the one the look's samples built, whatever
// else it specialises (the look's preload builds the resting one).
TEST(EffectWarmUpOnGpu, TheCeramicBoardCellsUnderAHeldPieceDrawWithAProgramTheSamplesBuilt) {
  engine::CanvasRenderer* gpu = plinvor_test::shared_canvas_renderer();
  if (gpu == nullptr) GTEST_SKIP() << "no GL context";
  const themes::BoardLook& look = themes::CeramicTheme::LOOK;
  engine::Control samples;
  for (const engine::ShaderSample& sample : effect_shader_samples(themes::CeramicTheme::ID, look))
    samples.add_child(engine::make_shader_sample(sample));
  plinvor_test::render_offscreen(samples, 64, 64, engine::Color(0, 0, 0, 1));
  themes::CeramicRenderer::prepare();
  engine::Control board;
  auto* cell = board.add_child(std::make_unique<engine::TextureRect>());
  cell->set_texture(themes::CeramicRenderer::variant_texture());
  cell->set_region(themes::CeramicRenderer::variant_region(5));
  cell->set_size({82, 82});
  themes::CeramicRenderer renderer;
  engine::Control piece;
  piece.set_size({72, 72});
  const board::Shape one{{0, 0}};
  themes::CeramicRenderer::Reflection held;
  held.piece = &piece;
  held.offsets = &one;
  renderer.sync_reflection(held, [](engine::Vector2 p) -> std::optional<engine::Vector2> {
    return p / 720.0f;
  });
  ASSERT_EQ(renderer.reflection_count(), 1);
  cell->set_material(themes::CeramicRenderer::board_glaze());
  const int before = gpu->programs_built();
  plinvor_test::render_offscreen(board, 82, 82, engine::Color(0, 0, 0, 1));
  EXPECT_EQ(gpu->programs_built(), before);
  renderer.sync_reflection({}, nullptr);
}

// The look's warm-up run as a look's arrival in play runs it, a few drawn frames at most:
// whether every sample of the look got made.
bool warm_up_on_arrival(DrawnRound& round, EffectWarmUp& warm_up, int look) {
  const themes::BoardLook& board = round.h.game().board_look();
  for (int i = 0; i < 3 && !warm_up.made_all(look, board); ++i) {
    warm_up.tick(round.h.game(), look, board, WarmPace::Arrival);
    round.step();
  }
  return warm_up.made_all(look, board);
}

// Where no lamp reaches, Lumen lights its items by its ambient light alone, a program of its
// own for each: once the look's warm-up has run, its stage and blocks (dry and wet), the ghost
// and a clear's tiles so lit build no program.
TEST(EffectWarmUpOnGpu, LumensItemsLitByItsAmbientLightAloneDrawWithWarmedPrograms) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  const int look = themes::LumenTheme::ID;
  DrawnRound round(*renderer, look);
  ASSERT_TRUE(round.started);
  GameHarness& h = round.h;
  round.step(3);
  EffectWarmUp warm_up;
  ASSERT_TRUE(warm_up_on_arrival(round, warm_up, look));

  // A canvas with the ambient light and no lamp.
  auto* lit = h.game().add_child(std::make_unique<engine::OffscreenCanvas>("AmbientOnly"));
  lit->set_size(64, 64);
  lit->set_update_mode(engine::OffscreenUpdate::Always);
  lit->add_child(std::make_unique<engine::CanvasModulate>("Ambient"))
      ->set_color({0.4f, 0.4f, 0.5f, 1});
  const struct {
    const char* shader;
    const char* setting;
    int value;
  } items[] = {{"themes/lumen/background", "wet", 1}, {"themes/lumen/matte", "wet", 1},
               {"themes/lumen/floor", "wet", 1},      {"themes/lumen/lamp", "wet", 1},
               {"feedback/ghost_cell", "style", 0},   {"themes/lumen/clear_tile", nullptr, 0}};
  for (const auto& item : items) {
    auto material = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(item.shader));
    if (item.setting != nullptr) material->set_shader_parameter(item.setting, item.value);
    auto* rect = lit->add_child(std::make_unique<engine::Node2D>(item.shader));
    rect->set_material(material);
    rect->set_draw_delegate([](engine::CanvasItem& canvas) {
      canvas.draw_rect(engine::Rect2(0, 0, 16, 16), engine::Color(1, 1, 1, 1));
    });
  }
  const int before = renderer->programs_built();
  round.step();
  EXPECT_EQ(renderer->programs_built(), before);
}

// Under its lamps Lumen's stage and blocks read the light map, or the map and a loop over a
// lamp it cannot hold, or loop over their lamps alone: once the look's warm-up has run, none of
// the three builds a program, whatever channels play's map held before.
TEST(EffectWarmUpOnGpu, LumensItemsUnderItsLampsDrawWithWarmedPrograms) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  const int look = themes::LumenTheme::ID;
  DrawnRound round(*renderer, look);
  ASSERT_TRUE(round.started);
  const auto radial = themes::lumen::radial_texture();
  // Play's map holds a wide lamp first, in every channel.
  engine::Node2D before;
  before.add_child(std::make_unique<engine::CanvasModulate>("Ambient"))->set_color({0.4f, 0.4f, 0.5f, 1});
  for (int i = 0; i < engine::LightMap::kChannels; ++i) {
    auto* lamp = before.add_child(std::make_unique<engine::PointLight2D>());
    lamp->set_texture(radial);
    lamp->set_texture_scale(6.0f);
    lamp->set_position({360.0f + float(i), 640.0f});
  }
  before.add_child(std::make_unique<engine::ColorRect>())->set_size({720, 1280});
  plinvor_test::render_offscreen(before, 720, 1280, engine::Color(0, 0, 0, 1));
  ASSERT_TRUE(renderer->stats().light_map_read);

  round.step(3);
  EffectWarmUp warm_up;
  ASSERT_TRUE(warm_up_on_arrival(round, warm_up, look));

  const struct {
    const char* what;
    int lamps;        // grey lamps of Lumen's picture; the map holds eight, four a texture
    float radius;     // their reach
    float side;       // of each item
    bool reads_map;
    bool loops_beside_it;
    bool tinted = false;  // one more lamp, of a picture the map cannot hold
  } cases[] = {
      {"the map alone", 2, 150.0f, 300.0f, true, false},
      {"the map's two textures", 5, 150.0f, 300.0f, true, false},
      {"the map's first texture and a loop over a tinted lamp", 2, 150.0f, 300.0f, true, true,
       true},
      {"the map's two textures and a loop over a ninth lamp", 9, 150.0f, 300.0f, true, true},
      {"the loop alone, lamps wider than what they light", 1, 600.0f, 8.0f, false, false},
  };
  const auto tinted_picture = engine::Texture::from_image(
      engine::Image::filled(radial->width(), radial->height(), 0xFFC890FFu));
  for (const auto& c : cases) {
    engine::Node2D stage;
    stage.add_child(std::make_unique<engine::CanvasModulate>("Ambient"))
        ->set_color({0.4f, 0.4f, 0.5f, 1});
    for (int i = 0; i < c.lamps; ++i) {
      auto* lamp = stage.add_child(std::make_unique<engine::PointLight2D>());
      lamp->set_texture(radial);
      lamp->set_texture_scale(c.radius * 2.0f / float(radial->width()));
      lamp->set_position({c.side / 2 + 10.0f * float(i), c.side / 2});
    }
    if (c.tinted) {
      auto* lamp = stage.add_child(std::make_unique<engine::PointLight2D>());
      lamp->set_texture(tinted_picture);
      lamp->set_texture_scale(c.radius * 2.0f / float(radial->width()));
      lamp->set_position({c.side / 2, c.side / 2});
    }
    // The plain items first: opaque, they would hide those drawn before them.
    for (const char* shader : {"", "themes/lumen/background", "themes/lumen/matte",
                               "themes/lumen/floor", "themes/lumen/lamp"}) {
      for (int wet = 0; wet <= 1; ++wet) {
        auto* rect = stage.add_child(std::make_unique<engine::Node2D>(shader));
        if (*shader != 0) {
          auto material = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(shader));
          material->set_shader_parameter("wet", wet);
          rect->set_material(material);
        }
        rect->set_draw_delegate([side = c.side](engine::CanvasItem& canvas) {
          canvas.draw_rect(engine::Rect2(0, 0, side, side), engine::Color(1, 1, 1, 1));
        });
      }
    }
    const int built = renderer->programs_built();
    plinvor_test::render_offscreen(stage, 720, 1280, engine::Color(0, 0, 0, 1));
    EXPECT_EQ(renderer->stats().light_map_read, c.reads_map) << c.what;
    EXPECT_EQ(renderer->stats().mixed_light_draws > 0, c.loops_beside_it) << c.what;
    EXPECT_EQ(renderer->programs_built(), built) << c.what;
  }
}

// Once play traces a shadow, the shadow maps stay bound for every lit draw after, and the
// rasteriser builds each lit program's code again for them. Lumen's lamp-lit samples must be
// drawn so too, or the first lamp-lit item in a new light (a clear's lamp, a fifth light) pays
// half a second mid-round for code the warm-up already made. The round starts with none traced.
TEST(EffectWarmUpOnGpu, LumensLampLitSamplesDrawWithTheShadowMapsPlayReads) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  const auto shadow_maps_bound = [] {
    const auto& g = engine::gl();
    GLint active = 0, bound = 0;
    g.GetIntegerv(GL_ACTIVE_TEXTURE, &active);
    g.ActiveTexture(GL_TEXTURE0 + engine::kShadowMapTextureUnit);
    g.GetIntegerv(GL_TEXTURE_BINDING_2D_ARRAY, &bound);
    g.ActiveTexture(static_cast<GLenum>(active));
    return bound != 0;
  };
  const int look = themes::LumenTheme::ID;
  DrawnRound round(*renderer, look);
  ASSERT_TRUE(round.started);
  round.step(3);
  // The GL context is the whole process's: an earlier test may have traced a shadow. Unbind
  // its maps, as a fresh round finds the unit.
  {
    const auto& g = engine::gl();
    GLint active = 0;
    g.GetIntegerv(GL_ACTIVE_TEXTURE, &active);
    g.ActiveTexture(GL_TEXTURE0 + engine::kShadowMapTextureUnit);
    g.BindTexture(GL_TEXTURE_2D_ARRAY, 0);
    g.ActiveTexture(static_cast<GLenum>(active));
  }
  ASSERT_FALSE(shadow_maps_bound());
  EffectWarmUp warm_up;
  ASSERT_TRUE(warm_up_on_arrival(round, warm_up, look));
  EXPECT_TRUE(shadow_maps_bound());
}

// Opal's glass is a program of its own for each of a placement's ring and the held piece's
// glow on or off, on the panes (the tiles' faces, and a clear's shards while the ring runs)
// and on the floor: once the look's warm-up has drawn, none of them builds one.
TEST(EffectWarmUpOnGpu, OpalsGlassLitOrNotDrawsWithWarmedPrograms) {
  engine::CanvasRenderer* renderer = plinvor_test::shared_canvas_renderer();
  if (renderer == nullptr) GTEST_SKIP() << "no GL context";
  const int look = themes::OpalTheme::ID;
  const themes::BoardLook board = themes::preload_look(look);
  engine::Control host;
  EffectWarmUp warm_up;
  warm_up.tick(host, look, board, WarmPace::All);  // the game's first frame: nothing
  warm_up.tick(host, look, board, WarmPace::All);
  plinvor_test::render_offscreen(host, 64, 64, engine::Color(0, 0, 0, 1));
  using themes::GlassArt;
  GlassArt::prepare();
  engine::Control glass;
  for (int ring = 0; ring <= 1; ++ring) {
    for (int hand = 0; hand <= 1; ++hand) {
      const auto lit = [&](const std::shared_ptr<engine::ShaderMaterial>& m) {
        std::shared_ptr<engine::ShaderMaterial> copy = m->duplicate();
        copy->set_shader_parameter("ring_shown", ring);
        copy->set_shader_parameter("hand_shown", hand);
        return copy;
      };
      auto* floor = glass.add_child(std::make_unique<engine::ColorRect>());
      floor->set_size({64, 64});
      floor->set_material(lit(GlassArt::floor_material()));
      auto* face = glass.add_child(std::make_unique<engine::TextureRect>());
      face->set_texture(GlassArt::face_texture());
      face->set_size({48, 48});
      face->set_material(lit(GlassArt::surface()));
      if (ring == 1) {
        auto* shards = glass.add_child(std::make_unique<themes::GlassBreakFX>());
        shards->shatter({32, 32}, engine::Color(0.4f, 0.8f, 1.0f, 1.0f), 0.0, 0);
        shards->set_material(lit(GlassArt::surface()));
      }
    }
  }
  const int before = renderer->programs_built();
  plinvor_test::render_offscreen(glass, 64, 64, engine::Color(0, 0, 0, 1));
  EXPECT_EQ(renderer->programs_built(), before);
}

}  // namespace
}  // namespace game::testing

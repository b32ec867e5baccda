#include "game/effect_warm_up.hpp"

#include <algorithm>
#include <memory>
#include <span>

#include "engine/render/glyph_atlas.hpp"
#include "engine/render/image.hpp"
#include "engine/render/light_2d.hpp"
#include "engine/render/light_map.hpp"
#include "engine/render/texture.hpp"
#include "feedback/clear_animation.hpp"
#include "feedback/energy/combo_atmosphere.hpp"
#include "feedback/energy/energy_nodes.hpp"
#include "feedback/energy/visual_energy.hpp"
#include "feedback/ghost_look.hpp"
#include "feedback/ghost_marks.hpp"
#include "feedback/line_clears/ambient_edges.hpp"
#include "feedback/line_clears/effect_table.hpp"
#include "feedback/line_clears/glitch/signal_clears.hpp"
#include "feedback/line_clears/lettering/lettering_atlases.hpp"
#include "feedback/line_clears/lumen/lumen_clears.hpp"
#include "feedback/line_clears/major_clear_feedback.hpp"
#include "feedback/line_clears/pulse/clear_pulse.hpp"
#include "feedback/line_clears/pulse/pulse_rows.hpp"
#include "feedback/line_clears/side_veil.hpp"
#include "feedback/rewards/board_radiance.hpp"
#include "feedback/rewards/spectacle_rules.hpp"
#include "feedback/words/reward_letter_art.hpp"
#include "game/tiles/line_glow.hpp"
#include "themes/apricot/theme.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/art/porzellan/floral_blooms.hpp"
#include "themes/art/relief/relief_clear_fx.hpp"
#include "themes/art/shared/background_fade.hpp"
#include "themes/art/shared/lux_art.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/art/shared/stage_palette.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/bleistift/theme.hpp"
#include "themes/catalog/stage_plan.hpp"
#include "themes/catalog/theme_preload.hpp"
#include "themes/chrom/theme.hpp"
#include "themes/glasierte-keramik/renderer/ceramic_renderer.hpp"
#include "themes/glasierte-keramik/theme.hpp"
#include "themes/glitch/theme.hpp"
#include "themes/holo/theme.hpp"
#include "themes/lumen/art.hpp"
#include "themes/lumen/stage/light_factory.hpp"
#include "themes/neon/theme.hpp"
#include "themes/opal/theme.hpp"
#include "themes/porzellan/theme.hpp"
#include "themes/relief/theme.hpp"
#include "themes/retro-handheld/stage/retro_stage.hpp"
#include "themes/retro-handheld/stage/retro_tiles.hpp"
#include "themes/retro-handheld/theme.hpp"
#include "themes/stage/stage_backdrop_rect.hpp"
#include "themes/wasser/theme.hpp"

namespace game {

namespace {

using engine::BlendMode;
using engine::ShaderSample;
using engine::ShaderSampleForm;
using engine::ShaderSetting;

// The rings of a placement's juice (juice_rings.cpp).
constexpr std::string_view JUICE_RING_SHADER = "feedback/juice_ring";

// What nearly every round shows, in the order it first does: the placement's details and
// rings, the line's glow (then the combo's vignette, in the look's tint), the combo's breath, the
// milestone's veil and motifs, the words, and a board clear's count with its shade (the ring
// pulse behind a combo's caption follows in the look's own program).
constexpr ShaderSample SHARED_SAMPLES[] = {
    {feedback::energy::SATISFACTION_SHADER, BlendMode::Mix, ShaderSampleForm::Instanced},
    {JUICE_RING_SHADER},
    {LINE_GLOW_SHADER, BlendMode::Add},
    {feedback::energy::BORDER_BREATH_SHADER},
    {line_clears::SIDE_VEIL_SHADER},
    {line_clears::EDGE_MOTIF_SHADER, BlendMode::Mix, ShaderSampleForm::Instanced},
    {feedback::words::REWARD_LETTER_SHADER},
    {line_clears::COUNT_SHADE_SHADER},
};

// The plush look's star, as its celebration's edge motifs draw it (major_clear_feedback.cpp).
constexpr std::string_view PLUSH_STAR = "themes/pluesch/assets/star.webp";

// The drop ghost's cells, a program per style, shown from the first lift (placement_ghost.cpp).
constexpr std::string_view GHOST_CELL_SHADER = "feedback/ghost_cell";

// Programs built from code, by the material play draws them with (a new one or play's own).
struct MaterialSample {
  std::string_view key;
  std::shared_ptr<engine::ShaderMaterial> (*material)();
  ShaderSampleForm form = ShaderSampleForm::Rect;
};

// The board's effect layers fade near the tray from the first lift on.
constexpr MaterialSample SHARED_MATERIAL_SAMPLES[] = {
    {"background_fade", themes::background_fade_material},
};

// The relief tiles a clear presses into the floor.
constexpr MaterialSample RELIEF_MATERIAL_SAMPLES[] = {
    {"themes/relief/pressed_tile", themes::ReliefClearFX::make_pressed_material,
     ShaderSampleForm::Instanced},
};

// The blooms of the first placement.
constexpr ShaderSample PORCELAIN_SAMPLES[] = {
    {themes::FloralBloomFX::SHADER},
};

constexpr ShaderSample RETRO_SAMPLES[] = {
    {themes::retro::LCD_TILE},
    {themes::retro::OVERLOAD_SHADER, BlendMode::Mix, ShaderSampleForm::Instanced},
};

// The eraser's rubbed-out layer and crumbs, and the margin snake of the first clear.
constexpr ShaderSample PENCIL_SAMPLES[] = {
    {themes::PencilArt::ERASE_LAYER, BlendMode::Mix, ShaderSampleForm::Instanced},
    {themes::PencilArt::ERASE_DEBRIS, BlendMode::Mix, ShaderSampleForm::Instanced},
    {themes::PencilArt::SNAKE},
};

// The water's bursts under the first placements.
constexpr ShaderSample WATER_SAMPLES[] = {
    {themes::WaterArt::BURST, BlendMode::Mix, ShaderSampleForm::Instanced},
};

// The glazed tile as a board cell has it, at rest and under a held piece: the first placement
// shows them; the board cells (a piece held or not) and the tray under the first clear's light;
// a clear ghost as its fracture begins (the shader's defaults); the wall's rows above the band.
constexpr ShaderSample CERAMIC_SAMPLES[] = {
    {themes::CeramicRenderer::BOARD_TILE},
    {themes::CeramicRenderer::TILE, BlendMode::Mix, ShaderSampleForm::Rect, {{{"breakable", 0}}}},
    {themes::CeramicRenderer::BOARD_TILE, BlendMode::Mix, ShaderSampleForm::Rect,
     {{{"mirrors", 0}, {"lit", 1}}}},
    {themes::CeramicRenderer::BOARD_TILE, BlendMode::Mix, ShaderSampleForm::Rect,
     {{{"mirrors", 1}, {"lit", 1}}}},
    {themes::CeramicRenderer::TILE},
    {themes::CeramicRenderer::TRAY, BlendMode::Mix, ShaderSampleForm::Rect, {{{"lit", 1}}}},
    {themes::CeramicTheme::BACKGROUND, BlendMode::Opaque, ShaderSampleForm::Rect,
     {{{"above_band", 1}}}},
};

// Lumen's clear preview, rain, the mist over the board in heavy rain and the dark blocks' edge
// fills, in the blend and form play draws them with: each is a program's code of its own.
constexpr ShaderSample LUMEN_SAMPLES[] = {
    {"themes/lumen/clear_preview", BlendMode::Add},
    {"themes/lumen/falling_rain", BlendMode::Add, ShaderSampleForm::Instanced},
    {"themes/lumen/rain_mist"},
    {"themes/lumen/edge_fill"},
};

// The wet Lumen room, a program per count of lamps it reflects (up to the five the weather
// samples), opaque as the room draws: the dry frames' wet turns make only the count of none.
constexpr ShaderSample wet_lumen_room(int lamps) {
  return {"themes/lumen/background", BlendMode::Opaque, ShaderSampleForm::Rect,
          {{{"wet", 1}, {"reflection_count", lamps}}}};
}

// What Lumen draws lit where no lamp reaches, by its ambient light alone (a program of its own
// beside those that sum lamps): the stage, the blocks' faces dry and wet from the rain, the held
// piece's ghost, a clear's tiles and the raised lamps' shadows; the first of each came mid-round,
// 100 to 200 ms into its frame (the wet stage per count of lamps). The programs that sum lamps
// are below.
constexpr ShaderSample LUMEN_AMBIENT_SAMPLES[] = {
    {"themes/lumen/background", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 0}}}},
    {"themes/lumen/background", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 1}}}},
    wet_lumen_room(1),
    wet_lumen_room(2),
    wet_lumen_room(3),
    wet_lumen_room(4),
    wet_lumen_room(5),
    {"themes/lumen/matte", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 0}}}},
    {"themes/lumen/matte", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 1}}}},
    {"themes/lumen/floor", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 0}}}},
    {"themes/lumen/floor", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 1}}}},
    {"themes/lumen/lamp", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 0}}}},
    {"themes/lumen/lamp", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 1}}}},
    {GHOST_CELL_SHADER, BlendMode::Mix, ShaderSampleForm::Rect, {{{"style", 0}}}},
    {"themes/lumen/clear_tile"},
    {"themes/lumen/raised_shadows"},
};

// What Lumen draws under its lamps: the stage and the blocks, dry and wet (the stage per count of
// lamps), and the items drawn without a shader (the plain lit program). Each is drawn three ways,
// each a program of its own that came mid-round, 150 to 650 ms into the first placements'
// frames: by the light map alone (every lamp on it in the map), by the map and a loop over a
// lamp it cannot hold, each with the map's first texture or both, and by the loop alone (a
// drawing whose lamps are not worth the map).
constexpr ShaderSample LUMEN_LAMP_SAMPLES[] = {
    {},  // no shader: the plain program (first: opaque, it would hide what lies under it)
    {"themes/lumen/background", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 0}}}},
    {"themes/lumen/background", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 1}}}},
    wet_lumen_room(1),
    wet_lumen_room(2),
    wet_lumen_room(3),
    wet_lumen_room(4),
    wet_lumen_room(5),
    {"themes/lumen/matte", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 0}}}},
    {"themes/lumen/matte", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 1}}}},
    {"themes/lumen/floor", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 0}}}},
    {"themes/lumen/floor", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 1}}}},
    {"themes/lumen/lamp", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 0}}}},
    {"themes/lumen/lamp", BlendMode::Mix, ShaderSampleForm::Rect, {{{"wet", 1}}}},
};

// The backdrops' programs by the number of live rings or ripples (1 to 4; none is the one at
// rest, shown from the start) in the look's edition, each also as the rows above the clarity
// band draw it, the Holo backdrop with the hand's light on and off, the water backdrop and the
// shared stage's rows above the band. Opaque, as backdrops draw: the rasteriser compiles a
// program again for each blend, 80 to 140 ms a ring count at its first show without its shader
// cache.
void add_backdrop_samples(std::vector<ShaderSample>& out, int look, const themes::BoardLook& board) {
  const auto counts = [&out](std::string_view path, std::string_view count, ShaderSetting edition) {
    for (int live = 1; live <= 4; ++live) {
      for (int above = 0; above <= 1; ++above) {
        out.push_back({path, BlendMode::Opaque, ShaderSampleForm::Rect,
                       {{{count, live}, edition, {"above_band", above}}}});
      }
    }
  };
  if (look == themes::NeonTheme::ID)
    counts(themes::NeonTheme::BACKGROUND, "live_rings", {"light_board", board.light ? 1 : 0});
  if (look == themes::ApricotTheme::ID)
    counts(themes::ApricotTheme::BACKGROUND, "live_ripples", {"cool", board.aqua ? 1 : 0});
  if (look == themes::HoloTheme::ID) {
    for (int lit = 0; lit <= 1; ++lit) {
      for (int above = 0; above <= 1; ++above) {
        out.push_back({themes::HoloTheme::BACKGROUND, BlendMode::Opaque, ShaderSampleForm::Rect,
                       {{{"hand_lit", lit}, {"board_cover", 0}, {"above_band", above}}}});
      }
    }
  }
  if (look == themes::WaterTheme::ID) {
    for (int above = 0; above <= 1; ++above) {
      out.push_back({themes::WaterArt::BACKGROUND, BlendMode::Opaque, ShaderSampleForm::Rect,
                     {{{"above_band", above}}}});
    }
    // The rippled floor under the board, a program per count of ripples it carries: the first
    // placements show one to four, each a new program 100 to 140 ms into its frame.
    for (int live = 1; live <= themes::water::WaterRipples::LIMIT; ++live) {
      out.push_back({themes::WaterArt::FLOOR, BlendMode::Opaque, ShaderSampleForm::Rect,
                     {{{"live_ripples", live}}}});
    }
  }
  // The shared stage's rows without the band (on the Chrome floor also those without the
  // mirror round its parts, and the whole floor mirrored, first shown at the first lift), in
  // the edition's own palette and, for a look switch blending its colours, in none; the whole
  // stage in both as well.
  if (themes::stage_backdrop_kind(look, board) == themes::StageBackdrop::Living &&
      themes::living_material(look) == themes::LivingMaterial::Shared) {
    std::vector<int> palettes{0};
    if (const int own = themes::stage_palette(board.top, board.bottom, board.accent); own != 0)
      palettes.push_back(own);
    for (const int palette : palettes) {
      for (int unmirrored = 0; unmirrored <= 2; ++unmirrored) {
        if (unmirrored == 1 && look != themes::ChromeTheme::ID) continue;
        out.push_back({themes::LivingStageArt::SHADER, BlendMode::Opaque, ShaderSampleForm::Rect,
                       {{{"theme", look}, {"unmirrored", unmirrored}, {"palette", palette}}}});
      }
    }
    // The rows below the band in the edition's palette (those fed, shared by every backdrop,
    // show from the first frame of play), on the Chrome floor also mirrored.
    if (palettes.size() > 1) {
      for (int mirror = 0; mirror <= (look == themes::ChromeTheme::ID ? 1 : 0); ++mirror) {
        out.push_back({themes::StageBackdropRect::QUIET_SHADER, BlendMode::Opaque,
                       ShaderSampleForm::Rect, {{{"mirror", mirror}, {"palette", palettes[1]}}}});
      }
    }
  }
}

// The lux looks' glass fragments of a clear, the held piece's faces (on Chrome first shown at
// the first lift), and the face programs play turns to after its first frame: a Glitch tube in
// both flicker programs, a Chrome corner cell.
void add_lux_samples(std::vector<ShaderSample>& out, const themes::BoardLook& board) {
  if (board.lux < 1 || board.lux > 3) return;
  out.push_back({themes::LuxArt::SHADER, BlendMode::Mix, ShaderSampleForm::Instanced,
                 {{{"kind", board.lux}, {"lux_mode", 2}}}});
  out.push_back({themes::LuxArt::SHADER, BlendMode::Mix, ShaderSampleForm::Rect,
                 {{{"kind", board.lux}, {"lux_mode", 1}}}});
  if (board.lux == 3) {
    for (int steady = 0; steady <= 1; ++steady)
      out.push_back({themes::LuxArt::SHADER, BlendMode::Mix, ShaderSampleForm::Rect,
                     {{{"kind", 3}, {"lux_mode", 0}, {"tube_steady", steady}}}});
  }
  if (board.lux == 1) {
    out.push_back({themes::LuxArt::SHADER, BlendMode::Mix, ShaderSampleForm::Rect,
                   {{{"kind", 1}, {"lux_mode", 0}, {"clip_board", 1}}}});
  }
}

// A program of Opal's glass as play draws it: a duplicate of the glass material with the
// ring and the glow on or off, in the form and through the texture of play's draws.
struct GlassSample {
  std::string key;
  std::shared_ptr<engine::ShaderMaterial> material;
  ShaderSampleForm form = ShaderSampleForm::Rect;
  std::shared_ptr<engine::Texture> texture;  // none: a flat rect
};

// Whether `board` wears Opal's glass (the lux looks' panes are their own).
bool wears_glass(const themes::BoardLook& board) {
  return board.glass && board.lux == 0;
}

// Each glass program with and without a placement's ring and the held piece's glow: the panes
// through their white face (as the tiles draw them and, instanced, as a clear's shards do while
// the ring shows) and the floor. The first lift, drop and placement of a round ask for them one
// by one otherwise (a link of about 1 ms of the game thread each, and the rasteriser's compile).
// Without materials when `materials` is false: the keys alone.
std::vector<GlassSample> glass_samples(bool materials) {
  using themes::GlassArt;
  if (materials) GlassArt::prepare();
  std::vector<GlassSample> out;
  const auto lit = [materials](const std::shared_ptr<engine::ShaderMaterial>& glass, int ring,
                               int hand) -> std::shared_ptr<engine::ShaderMaterial> {
    return materials ? GlassArt::lit_copy(glass, ring != 0, hand != 0) : nullptr;
  };
  const std::shared_ptr<engine::Texture> face = materials ? GlassArt::face_texture() : nullptr;
  for (int ring = 0; ring <= 1; ++ring) {
    for (int hand = 0; hand <= 1; ++hand) {
      const std::string shown =
          " ring_shown=" + std::to_string(ring) + " hand_shown=" + std::to_string(hand);
      out.push_back({"glass surface" + shown, lit(GlassArt::surface(), ring, hand),
                     ShaderSampleForm::Rect, face});
      if (ring == 1) {
        out.push_back({"glass shards" + shown, lit(GlassArt::surface(), ring, hand),
                       ShaderSampleForm::Instanced, face});
      }
      out.push_back({"glass floor" + shown, lit(GlassArt::floor_material(), ring, hand),
                     ShaderSampleForm::Rect, nullptr});
    }
  }
  return out;
}

// Whether any of `samples` is still to make.
bool any_unmade(const std::vector<GlassSample>& samples, const std::set<std::string>& made) {
  return std::any_of(samples.begin(), samples.end(),
                     [&](const GlassSample& sample) { return !made.contains(sample.key); });
}

// What tells the samples apart: each setting is a program of its own.
std::string sample_key(const ShaderSample& sample) {
  std::string key(sample.path);
  for (const ShaderSetting& setting : sample.settings) {
    if (setting.name.empty()) continue;
    key += ' ';
    key += setting.name;
    key += '=';
    key += std::to_string(setting.value);
  }
  return key;
}

// The shared ones first, then the look's.
std::vector<MaterialSample> material_samples(int look) {
  std::vector<MaterialSample> out(std::begin(SHARED_MATERIAL_SAMPLES),
                                  std::end(SHARED_MATERIAL_SAMPLES));
  if (look == themes::ReliefTheme::ID)
    out.insert(out.end(), std::begin(RELIEF_MATERIAL_SAMPLES), std::end(RELIEF_MATERIAL_SAMPLES));
  return out;
}

// The samples `look` draws lit by its canvas modulation alone.
std::span<const ShaderSample> ambient_samples(int look) {
  if (look == themes::LumenTheme::ID) return LUMEN_AMBIENT_SAMPLES;
  return {};
}

std::string ambient_key(const ShaderSample& sample) { return "ambient " + sample_key(sample); }

// A sample's material, shaded: under the ambient canvas's modulation it takes the program lit
// by that alone.
std::shared_ptr<engine::ShaderMaterial> ambient_material(const ShaderSample& sample) {
  std::shared_ptr<engine::ShaderMaterial> material = engine::make_sample_material(sample);
  material->set_unshaded(false);
  return material;
}

std::span<const ShaderSample> lamp_samples(int look) {
  if (look == themes::LumenTheme::ID) return LUMEN_LAMP_SAMPLES;
  return {};
}

// A lamp sample's side: its items must together cover enough pixels that the light map pays
// off against a channel play drew before, whatever its size, as in play where a lamp lights
// the stage and the board.
constexpr float LAMP_SAMPLE_SIDE = 192.0f;
// Items lit by the mapped lamp alone, and by it and the tinted lamp.
constexpr std::uint32_t MAP_ONLY_MASK = 1u << 20;
constexpr std::uint32_t MIXED_MASK = 1u << 21;

// A lamp picture that is not grey, in the size of Lumen's own: the map cannot hold what such a
// lamp adds, so the items it reaches loop over it. Built once, from code.
const std::shared_ptr<engine::Texture>& tinted_lamp_picture() {
  static const std::shared_ptr<engine::Texture> picture = engine::Texture::from_image(
      engine::Image::filled(themes::lumen::LIGHT_TEXTURE_SIZE, themes::lumen::LIGHT_TEXTURE_SIZE,
                            0xFFC890FFu));
  return picture;
}

// A shaded square of `sample` (no shader: the plain program), lit by the lamps of `mask`.
std::unique_ptr<engine::Node2D> lamp_lit_sample(const ShaderSample& sample, float side,
                                                std::uint32_t mask) {
  auto rect = std::make_unique<engine::Node2D>("LampLitSample");
  if (!sample.path.empty()) rect->set_material(ambient_material(sample));
  rect->set_light_mask(mask);
  rect->set_draw_delegate([side](engine::CanvasItem& canvas) {
    canvas.draw_rect(engine::Rect2(0, 0, side, side), engine::Color(1, 1, 1, 1));
  });
  return rect;
}

// What the plain program reads under Lumen's light besides the flat white: the glyph atlas of
// the score's digits flying off, read through a texture (its first show paid 30 ms for the
// program's code so). Built once, from code; half clear, so that it hides no sample before it.
const std::shared_ptr<engine::Texture>& lit_picture_shape() {
  static const std::shared_ptr<engine::Texture> picture =
      engine::Texture::from_image(engine::Image::filled(4, 4, 0xFFFFFF80u));
  return picture;
}

// A shaded square of the plain program through `picture`, lit by the lamps of `mask`.
std::unique_ptr<engine::Node2D> lamp_lit_picture(std::shared_ptr<engine::Texture> picture,
                                                 float side, std::uint32_t mask) {
  auto rect = std::make_unique<engine::Node2D>("LampLitPicture");
  rect->set_light_mask(mask);
  rect->set_draw_delegate([side, picture = std::move(picture)](engine::CanvasItem& canvas) {
    canvas.draw_texture_rect(picture, engine::Rect2(0, 0, side, side));
  });
  return rect;
}

// A picture neither side of which is a power of two, as Retro's tile faces are.
// Built once, from code; half clear, so that it hides no sample before it.
const std::shared_ptr<engine::Texture>& odd_picture_shape() {
  static const std::shared_ptr<engine::Texture> picture =
      engine::Texture::from_image(engine::Image::filled(3, 3, 0xFFFFFF80u));
  return picture;
}

// A lamp at `at` reaching `radius` pixels, lighting the items of `mask`.
engine::PointLight2D& add_lamp(engine::Node& canvas, std::shared_ptr<engine::Texture> picture,
                               engine::Vector2 at, float radius, std::uint32_t mask) {
  auto* lamp = canvas.add_child(std::make_unique<engine::PointLight2D>());
  lamp->set_texture(std::move(picture));
  lamp->set_texture_scale(radius * 2.0f / float(themes::lumen::LIGHT_TEXTURE_SIZE));
  lamp->set_position(at);
  lamp->set_item_cull_mask(mask);
  lamp->set_shadow_enabled(false);
  lamp->set_enabled(true);
  return *lamp;
}

// Casts a shadow of `lamp` over a corner of its canvas. Once a light's shadow is traced, every
// lit program reads with the shadow maps at hand, and the rasteriser builds its code for that
// anew: a lamp-lit sample drawn without them would not serve play (a first lit item in a
// mixed light took half a second).
void cast_shadow(engine::Node& canvas, engine::PointLight2D& lamp, float side) {
  lamp.set_shadow_enabled(true);
  auto* caster = canvas.add_child(std::make_unique<engine::LightOccluder2D>());
  const float corner = side / 8;
  caster->set_polygon({{0, 0}, {corner, 0}, {corner, corner}, {0, corner}});
  caster->set_occluder_light_mask(lamp.get_shadow_item_cull_mask());
}

}  // namespace

std::vector<ShaderSample> effect_shader_samples(int look, const themes::BoardLook& board) {
  std::vector<ShaderSample> out(std::begin(SHARED_SAMPLES), std::end(SHARED_SAMPLES));
  // The combo vignette in the look's tint, a program of its own (none in Retro and Lumen),
  // after the placement's details and the line's glow.
  if (look != themes::RetroTheme::ID && look != themes::LumenTheme::ID) {
    const std::array<int, 3> tint =
        feedback::energy::vignette_tint_steps(feedback::energy::vignette_tint(board));
    out.insert(out.begin() + 2, {feedback::energy::VIGNETTE_SHADER, BlendMode::Mix,
                                 ShaderSampleForm::Rect,
                                 {{{"tint_r", tint[0]}, {"tint_g", tint[1]}, {"tint_b", tint[2]}}}});
  }
  // The ring pulse in the look's variant, each a program of its own.
  out.push_back({line_clears::PULSE_SHADER, BlendMode::Mix, ShaderSampleForm::Rect,
                 {{{"kind", line_clears::clear_pulse_kind(look, board)}}}});
  // The combo atmosphere's motifs, in the look's own program (none in Wasser and the clay look).
  using feedback::energy::AtmosphereModel;
  if (look + 1 != AtmosphereModel::kWaterMode && look != AtmosphereModel::kZudevLook) {
    out.push_back({feedback::energy::ATMOSPHERE_DEPTH_SHADER, BlendMode::Mix,
                   ShaderSampleForm::Rect, {{{"motif_mode", look + 1}}}});
  }
  const auto add = [&out](const auto& samples) {
    out.insert(out.end(), std::begin(samples), std::end(samples));
  };
  if (look == themes::PorcelainTheme::ID) add(PORCELAIN_SAMPLES);
  if (look == themes::RetroTheme::ID) add(RETRO_SAMPLES);
  if (look == themes::PaperTheme::ID) add(PENCIL_SAMPLES);
  if (look == themes::WaterTheme::ID) add(WATER_SAMPLES);
  if (look == themes::CeramicTheme::ID) add(CERAMIC_SAMPLES);
  if (look == themes::LumenTheme::ID) add(LUMEN_SAMPLES);
  // Lumen's ghost draws lit (with its ambient samples).
  const feedback::GhostStyle ghost = feedback::ghost_style_for(feedback::ghost_look_for(look, board));
  if (look != themes::LumenTheme::ID &&
      (ghost == feedback::GhostStyle::Lux || ghost == feedback::GhostStyle::Plush)) {
    out.push_back({GHOST_CELL_SHADER, BlendMode::Mix, ShaderSampleForm::Rect,
                   {{{"style", ghost == feedback::GhostStyle::Lux ? 0 : 1}}}});
  }
  // The look's line clears, first shown a few moves into a round.
  for (const std::string_view path : line_clears::effect_shaders(look)) out.push_back({path});
  // The glitch word's programs while no cue disturbs it and while one does (without the
  // dissolve).
  if (look == themes::GlitchTheme::ID) {
    for (int live = 0; live <= 1; ++live)
      out.push_back({line_clears::SIGNAL_SHADER, BlendMode::Mix, ShaderSampleForm::Rect,
                     {{{"signal_live", live}}}});
  }
  add_lux_samples(out, board);
  add_backdrop_samples(out, look, board);
  return out;
}

void EffectWarmUp::tick(engine::Node& host, int look, const themes::BoardLook& board,
                        WarmPace pace, int next_look) {
  if (++ticks_ == 1) return;  // the game's first frame waits for no compile
  if (const std::vector<engine::ShaderWarmCanvas*> made = canvases(); !made.empty()) {
    if (std::any_of(made.begin(), made.end(),
                    [](engine::ShaderWarmCanvas* c) { return c->needs_update(); }))
      return;  // not drawn yet
    for (std::string& key : drawing_) made_.insert(std::move(key));
    drawing_.clear();
    for (engine::ShaderWarmCanvas* canvas : made) canvas->queue_free();
    canvas_ = nullptr;
    ambient_canvas_ = nullptr;
    lamp_canvases_.clear();
  }
  if (pace == WarmPace::Hold) return;
  // The combo field's pictures are made on a worker from the look's arrival (or its prediction)
  // and uploaded below as they are ready: the round's first placement runs the field, and its
  // first cloud came in a high combo's frame.
  feedback::energy::ComboAtmosphere::warm_pictures(look);
  if (pace == WarmPace::One && next_look >= 0)
    feedback::energy::ComboAtmosphere::warm_pictures(next_look);
  if (pace == WarmPace::Arrival) {
    pace = look == arrived_look_ ? WarmPace::Hold : WarmPace::All;
    arrived_look_ = look;
  }
  int left = pace == WarmPace::One ? 1 : -1;  // -1: no limit
  std::vector<ShaderSample> samples;
  std::vector<MaterialSample> materials;
  int samples_look = look;
  themes::BoardLook samples_board = board;
  if (pace != WarmPace::Hold) {
    samples = effect_shader_samples(look, board);
    // Idle with all of this look's made: the look the next switch is likely to bring.
    if (pace == WarmPace::One && next_look != look && next_look >= 0 && made_all(look, samples)) {
      samples_look = next_look;
      samples = effect_shader_samples(next_look, themes::preload_look(next_look));
    }
    materials = material_samples(samples_look);
    if (samples_look != look) samples_board = themes::preload_look(samples_look);
  }
  for (const MaterialSample& sample : materials) {
    if (left == 0) break;
    std::string key(sample.key);
    if (made_.contains(key)) continue;
    plain_canvas(host).add_child(engine::make_material_sample(sample.material(), sample.form));
    drawing_.push_back(std::move(key));
    if (left > 0) --left;
  }
  for (const ShaderSample& sample : samples) {
    if (left == 0) break;
    std::string key = sample_key(sample);
    if (made_.contains(key)) continue;
    plain_canvas(host).add_child(engine::make_shader_sample(sample));
    drawing_.push_back(std::move(key));
    if (left > 0) --left;
  }
  // The glass copies are made only while one of their programs is still to make: at rest this
  // runs every frame.
  std::vector<GlassSample> glass;
  if (pace != WarmPace::Hold && wears_glass(samples_board) &&
      any_unmade(glass_samples(false), made_))
    glass = glass_samples(true);
  for (GlassSample& sample : glass) {
    if (left == 0) break;
    if (made_.contains(sample.key)) continue;
    std::unique_ptr<engine::Node2D> item =
        sample.texture && sample.form == ShaderSampleForm::Rect
            ? engine::make_textured_material_sample(std::move(sample.material),
                                                    std::move(sample.texture))
            : engine::make_material_sample(std::move(sample.material), sample.form,
                                           std::move(sample.texture));
    item->set_name("GlassSample");
    plain_canvas(host).add_child(std::move(item));
    drawing_.push_back(std::move(sample.key));
    if (left > 0) --left;
  }
  for (const ShaderSample& sample : ambient_samples(samples_look)) {
    if (left == 0) break;
    std::string key = ambient_key(sample);
    if (made_.contains(key)) continue;
    ambient_canvas(host).add_child(
        engine::make_material_sample(ambient_material(sample), sample.form));
    drawing_.push_back(std::move(key));
    if (left > 0) --left;
  }
  // Only in a frame that carries all that are left: the light map pays off only for them
  // together, and one by one each idle frame would stall as long.
  if (left < 0) warm_lamp_lit(host, samples_look);
  // The atlases come from their decode a few frames into the look: each is uploaded at the
  // next frame that may carry a sample.
  for (std::shared_ptr<engine::Texture>& atlas : line_clears::lettering_atlases_at_hand()) {
    if (left == 0) break;
    if (atlas->uploaded_version == atlas->version()) continue;
    plain_canvas(host).add_child(engine::make_texture_sample(std::move(atlas)));
    if (left > 0) --left;
  }
  // The look's words through each atlas already uploaded, in a frame of their own: drawn from
  // an atlas, a word's program is compiled anew for it, and again when the settled word is
  // made a picture (the first Chrome clear's word took two frames of 100 ms each without the
  // shader cache). All in one frame, as they are one slow frame either way.
  if (canvases().empty()) warm_words(host, look);
  // One a frame: the plush cloud's upload with its mipmaps alone is a few milliseconds.
  for (std::shared_ptr<engine::Texture>& picture :
       feedback::energy::ComboAtmosphere::pictures_made(look)) {
    if (left == 0) break;
    if (picture->uploaded_version == picture->version()) continue;
    plain_canvas(host).add_child(engine::make_texture_sample(std::move(picture)));
    break;
  }
  if (canvases().empty()) warm_textured(host, look, board, left);
  for (engine::ShaderWarmCanvas* canvas : canvases()) canvas->request_update();
  // The words of play (the milestones' large ones) fill the glyph atlas within a round.
  if (pace != WarmPace::Hold) engine::GlyphAtlas::instance().grow_ahead();
}

void EffectWarmUp::warm_words(engine::Node& host, int look) {
  // The words are set in the main atlas; the chrome family's wear its own letters. Only the
  // chrome word rests long enough under its light to be held in a picture.
  using line_clears::LetteringAtlas;
  std::vector<LetteringAtlas> sets{LetteringAtlas::Main};
  const bool chrome = look == themes::ChromeTheme::ID;
  if (chrome) sets.push_back(LetteringAtlas::Chrome);
  for (const LetteringAtlas set : sets) {
    std::shared_ptr<engine::Texture> atlas = line_clears::lettering_atlas_at_hand(set);
    if (!atlas || atlas->uploaded_version != atlas->version()) continue;
    for (const std::string_view path : line_clears::effect_shaders(look)) {
      std::string key = std::string(path) + " atlas=" + std::to_string(int(set));
      if (made_.contains(key)) continue;
      if (canvas_ == nullptr)
        canvas_ = host.add_child(std::make_unique<engine::ShaderWarmCanvas>(chrome));
      canvas_->add_child(engine::make_textured_shader_sample({path}, atlas));
      drawing_.push_back(std::move(key));
    }
    // Where the look lights its words by its ambient light alone, they and a plain picture
    // (the clear's motifs, a reward's ornaments) draw with the programs lit by that.
    if (ambient_samples(look).empty()) continue;
    std::string plain = "ambient picture atlas=" + std::to_string(int(set));
    if (!made_.contains(plain)) {
      ambient_canvas(host).add_child(engine::make_texture_sample(atlas));
      drawing_.push_back(std::move(plain));
    }
    std::vector<std::string_view> lit_words = line_clears::effect_shaders(look);
    // Lumen's high clears light their captions by the lamps' tint.
    if (look == themes::LumenTheme::ID) lit_words.push_back(line_clears::LAMP_LETTERING_SHADER);
    for (const std::string_view path : lit_words) {
      std::string key = "ambient " + std::string(path) + " atlas=" + std::to_string(int(set));
      if (made_.contains(key)) continue;
      ambient_canvas(host).add_child(
          engine::make_textured_material_sample(ambient_material({path}), atlas));
      drawing_.push_back(std::move(key));
    }
  }
}

void EffectWarmUp::warm_textured(engine::Node& host, int look, const themes::BoardLook& board,
                                 int left) {
  // Drawn through a texture rather than a flat colour a program is compiled anew, and again for
  // each format and shape of texture and each way of sampling it: the first placement's details
  // and combo field, the first line's sparks and the first radiance each paid 30 to 80 ms so
  // without the shader cache. Only pictures already made: making one here would stall the frame.
  using feedback::energy::ComboAtmosphere;
  using feedback::energy::DepthLayer;
  using feedback::energy::SatisfactionFX;
  using feedback::rewards::BoardRadiance;
  // A program of its own is made from `sample` only when it is drawn; the fade is play's own.
  struct Textured {
    ShaderSample sample;
    std::shared_ptr<engine::Material> shared;
    std::shared_ptr<engine::Texture> texture;
    engine::TextureFilter filter;
  };
  // Retro's LCD tile reads its faces unfiltered, on screen and into the board's picture; each
  // first show paid 30 ms for the program's code so without the shader cache.
  if (look == themes::RetroTheme::ID && left != 0 && !made_.contains("retro unfiltered")) {
    canvas_ = host.add_child(std::make_unique<engine::ShaderWarmCanvas>(true));
    canvas_->add_child(engine::make_textured_shader_sample(
        {themes::retro::LCD_TILE}, odd_picture_shape(), engine::TextureFilter::Nearest));
    drawing_.push_back("retro unfiltered");
    if (left > 0) --left;
  }
  std::vector<Textured> wanted;
  const auto fade = [](std::shared_ptr<engine::Texture> texture, engine::TextureFilter filter) {
    return Textured{{"background_fade"}, themes::background_fade_material(), std::move(texture),
                    filter};
  };
  wanted.push_back({{feedback::energy::SATISFACTION_SHADER, BlendMode::Mix,
                     ShaderSampleForm::Instanced},
                    nullptr,
                    SatisfactionFX::quad_texture(),
                    engine::TextureFilter::Inherit});
  // The board layers' fade: over the radiance's gradients, and over the sparks a line's ends
  // throw, the look's combo motifs (the juice samples as its parents do).
  if (!feedback::rewards::radiance_hidden_on(look, board)) {
    wanted.push_back(fade(BoardRadiance::glow_picture(), BoardRadiance::FILTER));
  }
  using feedback::energy::AtmosphereModel;
  const bool field = look + 1 != AtmosphereModel::kWaterMode && look != AtmosphereModel::kZudevLook;
  for (std::shared_ptr<engine::Texture>& picture : ComboAtmosphere::pictures_made(look)) {
    if (picture->uploaded_version != picture->version()) continue;
    wanted.push_back(fade(picture, engine::TextureFilter::Inherit));
    if (field) {
      wanted.push_back({{feedback::energy::ATMOSPHERE_DEPTH_SHADER, BlendMode::Mix,
                         ShaderSampleForm::Rect, {{{"motif_mode", look + 1}}}},
                        nullptr,
                        picture,
                        DepthLayer::FILTER});
    }
  }
  // A look without a field (Wasser) makes its spark's motif here, a small one, as its first
  // line would; elsewhere the field's pictures are of its shape and come first.
  const auto& motifs = ComboAtmosphere::motif_textures();
  const feedback::ClearMotif spark = feedback::clear_particle_motif(look, board, int(motifs.size()));
  if (spark.index) {
    wanted.push_back(fade(motifs[std::size_t(*spark.index)], engine::TextureFilter::Inherit));
  }
  // A celebration draws its edge motifs and its confetti through the motif its line ends throw
  // (the plush star, or the look's entry among the field's motifs): through a texture of that
  // shape, read mipmapped where it has mipmaps, each program's code differs from the one a flat
  // sample makes (the first combo-5 wave paid 70 to 100 ms so without the shader cache). A
  // picture of that shape at hand stands in for a motif whose pixels are not made yet.
  std::shared_ptr<engine::Texture> motif;
  if (spark.plush_star) motif = engine::load_texture_on_use(PLUSH_STAR, true);
  if (spark.index) motif = motifs[std::size_t(*spark.index)];
  if (motif && !motif->pixels_made()) {
    const std::string shape = engine::sampled_shape_key(*motif);
    std::shared_ptr<engine::Texture> alike;
    for (std::shared_ptr<engine::Texture>& picture : ComboAtmosphere::pictures_made(look)) {
      if (picture->uploaded_version == picture->version() &&
          engine::sampled_shape_key(*picture) == shape) {
        alike = picture;
        break;
      }
    }
    motif = spark.plush_star ? nullptr : alike;  // the star's own sampler wants the star
  }
  if (motif) {
    const std::string shape = engine::sampled_shape_key(*motif);
    const std::string edges = std::string(line_clears::EDGE_MOTIF_SHADER) + " motif " + shape;
    if (left != 0 && !made_.contains(edges)) {
      std::shared_ptr<engine::ShaderMaterial> material = engine::make_sample_material(
          {line_clears::EDGE_MOTIF_SHADER, BlendMode::Mix, ShaderSampleForm::Instanced});
      material->set_shader_parameter("has_motif", 1.0f);
      material->set_shader_parameter(
          "motif", engine::ShaderTexture{motif,
                                         motif->mipmaps() ? engine::TextureFilter::LinearMipmap
                                                          : engine::TextureFilter::Linear,
                                         engine::TextureRepeat::Clamp});
      plain_canvas(host).add_child(
          engine::make_material_sample(std::move(material), ShaderSampleForm::Instanced));
      drawing_.push_back(edges);
      if (left > 0) --left;
    }
    const std::string confetti = "plain through " + shape;
    if (left != 0 && !made_.contains(confetti)) {
      plain_canvas(host).add_child(engine::make_texture_sample(motif));
      drawing_.push_back(confetti);
      if (left > 0) --left;
    }
  }
  for (Textured& t : wanted) {
    if (left == 0) break;
    std::string key = std::string(t.sample.path) + " through " +
                      engine::sampled_shape_key(*t.texture) +
                      " filter=" + std::to_string(int(t.filter));
    if (t.sample.path == feedback::energy::ATMOSPHERE_DEPTH_SHADER)
      key += " motif_mode=" + std::to_string(look + 1);
    if (made_.contains(key) ||
        std::find(drawing_.begin(), drawing_.end(), key) != drawing_.end())
      continue;
    std::shared_ptr<engine::Material> material =
        t.shared ? std::move(t.shared) : engine::make_sample_material(t.sample);
    if (t.sample.form == ShaderSampleForm::Instanced)
      plain_canvas(host).add_child(
          engine::make_material_sample(std::move(material), t.sample.form, t.texture));
    else
      plain_canvas(host).add_child(
          engine::make_textured_material_sample(std::move(material), t.texture, t.filter));
    drawing_.push_back(std::move(key));
    if (left > 0) --left;
  }
}

void EffectWarmUp::tick_again(engine::Node& host, int look, const themes::BoardLook& board,
                              WarmPace pace) {
  if (ticks_ < 2) return;
  --ticks_;  // one frame
  tick(host, look, board, pace);
}

bool EffectWarmUp::made_all(int look, const themes::BoardLook& board) const {
  return made_all(look, effect_shader_samples(look, board));
}

bool EffectWarmUp::made_all(int look, const std::vector<ShaderSample>& samples) const {
  for (const MaterialSample& sample : material_samples(look))
    if (!made_.contains(std::string(sample.key))) return false;
  for (const ShaderSample& sample : samples)
    if (!made_.contains(sample_key(sample))) return false;
  for (const ShaderSample& sample : ambient_samples(look))
    if (!made_.contains(ambient_key(sample))) return false;
  // Both of Opal's editions wear the glass, and no other look does.
  return look != themes::OpalTheme::ID || !any_unmade(glass_samples(false), made_);
}

void EffectWarmUp::warm_lamp_lit(engine::Node& host, int look) {
  const std::span<const ShaderSample> samples = lamp_samples(look);
  std::string key = "lamp lit look=" + std::to_string(look);
  if (samples.empty() || made_.contains(key)) return;
  // The lamps are the canvases' own, so are the light map's channels they take: keyed by the
  // lamps, they hold for play's lamps no more, and play's next drawing draws its own again (one
  // channel once, in this frame). The tinted lamp's shadow takes one layer of play's shadow
  // maps, traced again if play wants it back.
  const auto lamp_canvas = [&](engine::Vector2i size) {
    auto* canvas = host.add_child(std::make_unique<engine::ShaderWarmCanvas>());
    canvas->set_size(size.x, size.y);
    canvas->add_child(std::make_unique<engine::CanvasModulate>("AmbientLight"))
        ->set_color({0.5f, 0.5f, 0.5f, 1.0f});
    lamp_canvases_.push_back(canvas);
    return canvas;
  };
  // The map and the map with a loop: small grey lamps, which the map holds, reaching every
  // item, and a tinted one, which it cannot, reaching half of them; once with one grey lamp,
  // and once with a lamp past the map's first texture, whose items read its second too.
  const float side = LAMP_SAMPLE_SIDE;
  const engine::Vector2 middle(side / 2, side / 2);
  std::vector<engine::ShaderWarmCanvas*> mapped;
  for (const int grey_lamps : {1, engine::LightMap::kChannelsPerTexture + 1}) {
    engine::ShaderWarmCanvas* canvas = lamp_canvas({int(side) * 2, int(side)});
    for (int i = 0; i < grey_lamps; ++i)
      add_lamp(*canvas, themes::lumen::radial_texture(),
               middle + engine::Vector2(2.0f * float(i), 0), 4.0f, MAP_ONLY_MASK | MIXED_MASK);
    cast_shadow(*canvas, add_lamp(*canvas, tinted_lamp_picture(), middle, side, MIXED_MASK), side);
    mapped.push_back(canvas);
  }
  // The loop alone: the tinted lamp, which no map holds.
  constexpr float kSmall = 8.0f;
  engine::ShaderWarmCanvas* looped = lamp_canvas({int(kSmall) * 2, int(kSmall)});
  add_lamp(*looped, tinted_lamp_picture(), {kSmall / 2, kSmall / 2}, kSmall, MAP_ONLY_MASK);
  for (const ShaderSample& sample : samples) {
    for (engine::ShaderWarmCanvas* canvas : mapped) {
      canvas->add_child(lamp_lit_sample(sample, side, MAP_ONLY_MASK));
      canvas->add_child(lamp_lit_sample(sample, side, MIXED_MASK));
    }
    looped->add_child(lamp_lit_sample(sample, kSmall, MAP_ONLY_MASK));
  }
  for (engine::ShaderWarmCanvas* canvas : mapped) {
    canvas->add_child(lamp_lit_picture(lit_picture_shape(), side, MAP_ONLY_MASK));
    canvas->add_child(lamp_lit_picture(lit_picture_shape(), side, MIXED_MASK));
  }
  looped->add_child(lamp_lit_picture(lit_picture_shape(), kSmall, MAP_ONLY_MASK));
  ambient_canvas(host).add_child(engine::make_texture_sample(lit_picture_shape()));
  drawing_.push_back(std::move(key));
}

engine::ShaderWarmCanvas& EffectWarmUp::plain_canvas(engine::Node& host) {
  if (canvas_ == nullptr) canvas_ = host.add_child(std::make_unique<engine::ShaderWarmCanvas>());
  return *canvas_;
}

std::vector<engine::ShaderWarmCanvas*> EffectWarmUp::canvases() const {
  std::vector<engine::ShaderWarmCanvas*> made;
  for (engine::ShaderWarmCanvas* canvas : {canvas_, ambient_canvas_})
    if (canvas != nullptr) made.push_back(canvas);
  made.insert(made.end(), lamp_canvases_.begin(), lamp_canvases_.end());
  return made;
}

engine::ShaderWarmCanvas& EffectWarmUp::ambient_canvas(engine::Node& host) {
  if (ambient_canvas_ == nullptr) {
    ambient_canvas_ = host.add_child(std::make_unique<engine::ShaderWarmCanvas>());
    // Any modulation lights the canvas's shaded items; its colour only tints the samples,
    // which the frame's clear wipes.
    ambient_canvas_->add_child(std::make_unique<engine::CanvasModulate>("AmbientLight"))
        ->set_color({0.5f, 0.5f, 0.5f, 1.0f});
  }
  return *ambient_canvas_;
}

}  // namespace game

#include "game/theme_warm_up.hpp"

#include <utility>

#include "engine/core/scene_tree.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/shader.hpp"
#include "engine/time/awaiters.hpp"
#include "engine/time/clock.hpp"
#include "shell/home/home_atmosphere.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/art/relief/relief_art.hpp"
#include "themes/art/shared/lux_art.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/bleistift/theme.hpp"
#include "themes/glasierte-keramik/renderer/ceramic_renderer.hpp"
#include "themes/graphit/toybox/toybox_art.hpp"
#include "themes/lumen/materials/lumen_art.hpp"
#include "themes/pluesch/stage/plush_stage.hpp"
#include "themes/pluesch/theme.hpp"
#include "themes/retro-handheld/stage/retro_stage.hpp"
#include "themes/retro-handheld/theme.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"

namespace game {

namespace {

// As long as its look is still predicted, waits for idle play frame by frame; whether the look
// is still predicted.
engine::Task<bool> await_idle(engine::SceneTree& tree, const ThemeWarmUpHooks& hooks) {
  while (hooks.predicted() && !hooks.idle()) co_await engine::next_frame(tree);
  co_return hooks.predicted();
}

// Draws the target's next frame and waits until it is drawn.
engine::Task<> render_once(engine::SceneTree& tree, engine::OffscreenCanvas& target) {
  target.request_update();
  co_await engine::frame_drawn(tree);
}

}  // namespace

std::vector<std::shared_ptr<engine::ShaderMaterial>> theme_sample_materials(
    const themes::ThemeWarmPlan& plan, const themes::BoardLook& look) {
  using C = themes::WarmCache;
  using M = themes::WarmMaterial;
  for (const C cache : plan.caches) {
    switch (cache) {
      case C::CeramicRenderer:
        themes::CeramicRenderer::prepare();
        break;
      case C::VezodarerMaterials:
        themes::ButterArt::prepare();
        break;
      // The glass and lux caches are prepared with their samples below.
      case C::GlassMaterials:
        break;
      case C::ReliefMaterials:
        themes::ReliefArt::prepare();
        break;
      case C::ClayMaterials:
        themes::ClayArt::prepare();
        break;
      // Loaded already at the start of the warm-up; a second call only finds them cached.
      case C::RetroArt:
        themes::retro::RetroStage::warm();
        break;
      case C::PlushFabrics:
        themes::plush::PlushStage::warm();
        break;
    }
  }
  std::vector<std::shared_ptr<engine::ShaderMaterial>> out;
  for (const M material : plan.materials) {
    std::shared_ptr<engine::ShaderMaterial> m;
    switch (material) {
      case M::CeramicWell:
        m = themes::CeramicRenderer::well();
        break;
      case M::CeramicBoardGlaze:
        m = themes::CeramicRenderer::board_glaze();
        break;
      case M::CeramicGlaze:
        m = themes::CeramicRenderer::glaze();
        break;
      case M::CeramicBandFreeBackdrop: {
        const auto& backdrop = themes::ceramic_background_material();
        m = std::make_shared<engine::ShaderMaterial>(backdrop->get_shader());
        m->set_unshaded(true);
        m->set_blend_mode(backdrop->get_blend_mode());
        m->set_shader_parameter("above_band", 1);
        break;
      }
      case M::VezodarerTile:
        m = themes::ButterArt::tile_material();
        break;
      case M::VezodarerFloor:
        m = themes::ButterArt::floor_material();
        break;
      case M::VezodarerBandFreeBackdrop:
        m = themes::ButterArt::band_free_backdrop();
        break;
      // The glass surface and floor, or the lux tile and underlay of the look's kind, in the
      // glass layers' own order.
      case M::LuxTile:
      case M::GlassSurface:
        for (auto& sample : themes::glass_and_lux_samples(look)) out.push_back(std::move(sample));
        // And the glass programs of the frames a placement's ring or the held piece's glow
        // shows in.
        if (look.lux == 0 && look.glass) {
          for (const auto& glass :
               {themes::GlassArt::surface(), themes::GlassArt::floor_material()}) {
            for (const auto& [ring, hand] :
                 {std::pair{false, false}, {true, false}, {false, true}, {true, true}})
              out.push_back(themes::GlassArt::lit_copy(glass, ring, hand));
          }
        }
        break;
      case M::LuxUnderlay:
      case M::GlassFloor:
        break;
      case M::LumenMatte:
        m = themes::LumenArt::matte_material();
        break;
      case M::LumenLamp:
        m = themes::LumenArt::lamp_material();
        break;
      case M::LumenFloor:
        m = themes::LumenArt::floor_material();
        break;
      case M::LumenHeart:
        m = themes::LumenArt::heart_material();
        break;
      case M::ReliefSurface:
        themes::ReliefArt::prepare();
        m = themes::ReliefArt::surface();
        break;
      case M::ReliefFloor:
        themes::ReliefArt::prepare();
        m = themes::ReliefArt::floor_material();
        break;
      case M::WaterTile:
        m = themes::WaterArt::tile_material();
        break;
      case M::WaterFloor: {
        // Calm, and rippled by one to four rings where they reach.
        m = themes::WaterArt::get_floor_material();
        for (int rings = 1; rings <= themes::water::WaterRipples::LIMIT; ++rings) {
          auto part = std::make_shared<engine::ShaderMaterial>(m->get_shader());
          part->set_unshaded(true);
          part->set_blend_mode(m->get_blend_mode());
          part->set_shader_parameter("live_ripples", rings);
          out.push_back(std::move(part));
        }
        break;
      }
      case M::ClayTile:
        // The pools' lumps draw with the tile program's instanced variant.
        out.push_back(themes::ClayArt::paint(0.0f, true));
        m = themes::ClayArt::paint(0.0f);
        break;
      case M::ClayWall:
        // The well writes its sculpture once and reads it back from then on.
        for (const bool writes : {true, false}) {
          auto part = themes::ClayArt::backdrop()->duplicate();
          part->set_shader_parameter("sculpt_out", writes ? 1 : 0);
          part->set_shader_parameter("baked_sculpt", writes ? 0 : 1);
          out.push_back(std::move(part));
        }
        m = themes::ClayArt::backdrop();
        break;
      // A ballpoint tile as the board's cells draw it.
      case M::PencilBallpointTile:
        m = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(themes::PencilArt::TILE));
        m->set_shader_parameter("masks",
                                themes::PencilArt::sampled(themes::PencilArt::pen_masks()));
        m->set_shader_parameter("ink", themes::PEN_INK);
        m->set_shader_parameter("drawn_style", false);
        break;
    }
    if (m) out.push_back(std::move(m));
  }
  return out;
}

engine::Task<bool> _warm_theme(engine::Node& host, int index, ThemeWarmUpHooks hooks) {
  engine::SceneTree* tree = host.get_tree();
  if (tree == nullptr) co_return false;
  // 1.
  if (!co_await await_idle(*tree, hooks)) co_return false;
  // 2. Pictures decoded only on first use are decoded now, not in the frame of the switch.
  if (index == themes::RetroTheme::ID) themes::retro::RetroStage::warm();
  if (themes::preload_look(index).toybox) themes::toybox::ToyboxArt::warm();
  // 3.
  auto made = std::make_unique<engine::OffscreenCanvas>("ThemePreload");
  made->set_size(THEME_PRELOAD_WIDTH, THEME_PRELOAD_HEIGHT);
  made->set_update_mode(engine::OffscreenUpdate::OnDemand);
  engine::OffscreenCanvas* target = host.add_child(std::move(made));
  target->mark_updated();  // nothing is drawn until asked
  // 4. The look's stage backdrop, still.
  const themes::BoardLook look = themes::preload_look(index);
  auto* sample = target->add_child(std::make_unique<shell::HomeAtmosphere>());
  sample->configure(look, index, true);
  sample->fit_extent({float(THEME_PRELOAD_WIDTH), float(THEME_PRELOAD_HEIGHT)});
  // 5.
  co_await render_once(*tree, *target);
  // 6 and 7. Each material on the sample, one frame each, while the look stays predicted.
  bool holds = co_await await_idle(*tree, hooks);
  if (holds) {
    for (const auto& material : theme_sample_materials(themes::_theme_tile_samples(index, look), look)) {
      sample->set_material(material);
      co_await render_once(*tree, *target);
      holds = co_await await_idle(*tree, hooks);
      if (!holds) break;
    }
  }
  // 8.
  target->queue_free();
  co_return holds;
}

engine::Task<> _preload_theme(engine::Node& host, int index, ThemeWarmUpHooks hooks,
                              std::function<void(bool completed, int elapsed_ms)> finish) {
  const std::uint64_t start = engine::ticks_msec();
  const bool completed = co_await _warm_theme(host, index, std::move(hooks));
  finish(completed, int(engine::ticks_msec() - start));
}

void prefetch_look(int index) {
  if (index == themes::PaperTheme::ID) themes::PencilArt::prefetch();
  if (index == themes::PlushTheme::ID) themes::plush::PlushStage::prefetch();
}

}  // namespace game

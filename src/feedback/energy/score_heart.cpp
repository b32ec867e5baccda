#include "feedback/energy/score_heart.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "game/tiles/board_tile.hpp"
#include "game/tiles/tile_look.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/bleistift/theme.hpp"
#include "themes/catalog/score_heart_tint.hpp"
#include "themes/lumen/materials/lumen_art.hpp"
#include "themes/shared/clean_heart_outline.hpp"

namespace feedback::energy {

namespace {

constexpr int kPlushLookId = 3;
constexpr int kRetroLookId = 15;
constexpr int kCeramicLookId = 13;
// The pencil look's heart: its graphite ink and drawing, about two thirds of the rectangle wide.
constexpr engine::Color kPencilInk = engine::Color::hex_rgb(0x2E2925);
constexpr int kPencilSeed = 37;
constexpr float kPencilZoom = 1.5f;
constexpr float kPencilDrop = 0.3f;  // centred on the score

// How far outside its diamonds the Lumen lamp's halo can still change a pixel: there its alpha is
// 0.3 g e^(-o / (7 + 9 g)) at glow g, faded out by 70 units.
float lumen_halo_reach(float glow) {
  const float peak = 0.30f * glow;
  if (peak <= 0.25f / 255.0f) return 1.0f;  // the body's soft edge ends 1 unit out
  const float reach = (7.0f + 9.0f * glow) * std::log(peak * 255.0f / 0.25f);
  return std::clamp(std::ceil(reach), 1.0f, 70.0f);
}

}  // namespace

ScoreHeart::ScoreHeart() {
  set_name("ScoreHeart");
  set_size(kSize);
  set_pivot_offset(kSize * 0.5f);
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_z_index(Z);
  original_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load("themes/shared/clean_heart"));
  original_->set_unshaded(true);
  original_->set_shader_parameter("canvas_size", kSize);
  set_material(original_);
}

void ScoreHeart::wear(const std::shared_ptr<engine::ShaderMaterial>& material) {
  if (get_material() == material) return;
  set_material(material);
  queue_redraw();
}

void ScoreHeart::_draw() {
  // The plain heart is drawn on an outline as far round its three diamonds as its halo shows
  // this frame: the rectangle's margins beyond that would only cost the rasteriser.
  if (get_material() == original_) {
    draw_colored_polygon(themes::clean_heart_outline(halo_reach_, kSize), get_color());
    return;
  }
  // The Lumen lamp lies on the same three diamonds (in play they never part): likewise.
  if (lumen_ && get_material() == lumen_) {
    draw_colored_polygon(themes::clean_heart_outline(lumen_reach_, kSize), get_color());
    return;
  }
  // The pencil heart is drawn a third of the rectangle's size: its empty paper round it would
  // cost three times the heart itself.
  if (pencil_ && get_material() == pencil_) {
    draw_rect(kPencilReach, get_color());
    return;
  }
  engine::ColorRect::_draw();
}

void ScoreHeart::sync(double delta, const HeartFrame& frame, double& hit) {
  // 1. Only in play; beat, hit and clock keep their values while hidden.
  if (!frame.shown || frame.look == nullptr) {
    hide();
    return;
  }
  show();
  // 2.
  set_position(frame.center - kSize * 0.5f);
  // 4.
  model_.hit = float(hit);
  model_.step(delta, frame.moving, frame.combo);
  hit = model_.hit;
  // 5.
  const float scale = model_.scale(frame.combo);
  set_scale({scale, scale});
  // 6. The drawing by look.
  const themes::BoardLook& look = *frame.look;
  const int id = frame.look_id;
  if (id != kCeramicLookId && ceramic_ != nullptr) ceramic_->hide();
  if (look.toybox || id == kRetroLookId || id == kPlushLookId) {
    // These stages hang their own heart art under the heart and let it glow with each beat.
    wear(nullptr);
    set_self_modulate(engine::Color(1, 1, 1, 0));
    const float light = model_.art_light(frame.combo);
    set_modulate(engine::Color(light, light, light, 1));
    return;
  }
  set_modulate(engine::Color(1, 1, 1, 1));
  const engine::Color tint = themes::score_heart_tint(id, look, frame.pencil_style);
  if (id == kCeramicLookId) {
    wear(nullptr);
    set_self_modulate(engine::Color(1, 1, 1, 0));
    show_ceramic(tint, id, look, model_.glaze(frame.combo));
    return;
  }
  set_self_modulate(engine::Color(1, 1, 1, 1));
  if (id == themes::LumenTheme::ID) {
    // A lamp of its own: it glows brighter with each beat, the combo and a score hit.
    if (!lumen_) {
      lumen_ = themes::LumenArt::heart_material()->duplicate();
      lumen_->set_shader_parameter("centred", true);
      lumen_->set_shader_parameter("canvas_size", kSize);
      // Still and together, as its outline takes it.
      lumen_->set_shader_parameter("breathing", 0.0f);
      lumen_->set_shader_parameter("launch_spread", 0.0f);
      lumen_->set_shader_parameter("launch_glow", 0.0f);
    }
    wear(lumen_);
    const float strength = ScoreHeartModel::strength(frame.combo);
    const float glow = 1.12f + model_.beat * (0.22f + strength * 0.41f) + model_.hit * 0.22f;
    lumen_->set_shader_parameter("glow", glow);
    const float reach = lumen_halo_reach(glow);
    if (reach != lumen_reach_) {
      lumen_reach_ = reach;
      queue_redraw();
    }
    return;
  }
  if (id == themes::PaperTheme::ID) {
    show_pencil(themes::is_pen(frame.pencil_style));
    return;
  }
  wear(original_);
  original_->set_shader_parameter("tint", tint);
  original_->set_shader_parameter("energy", ScoreHeartModel::strength(frame.combo));
  original_->set_shader_parameter("clock", model_.clock);
  original_->set_shader_parameter("pulse", model_.beat);
  original_->set_shader_parameter("hit", model_.hit);
  original_->set_shader_parameter("animated", frame.moving ? 1.0f : 0.0f);
  themes::CleanHeartParams shown;
  shown.energy = ScoreHeartModel::strength(frame.combo);
  shown.pulse = model_.beat;
  shown.hit = model_.hit;
  const float reach = themes::clean_heart_halo_reach(shown);
  if (reach != halo_reach_) {
    halo_reach_ = reach;
    queue_redraw();
  }
}

void ScoreHeart::show_pencil(bool pen) {
  // A heart drawn in graphite, or in ballpoint ink scribbled like the tiles.
  if (!pencil_) {
    pencil_ = themes::PencilArt::graphite(kPencilInk, kPencilSeed);
    pencil_->set_shader_parameter("heart", true);
    pencil_->set_shader_parameter("heart_use_tiles", true);
    pencil_->set_shader_parameter("canvas_size", kSize);
    pencil_->set_shader_parameter("heart_zoom", kPencilZoom);
    pencil_->set_shader_parameter("heart_drop", kPencilDrop);
  }
  wear(pencil_);
  const engine::Color ink = pen ? themes::PEN_INK : kPencilInk;
  const engine::ShaderValue* now = pencil_->get_shader_parameter("ink");
  const engine::Color* current = now ? std::get_if<engine::Color>(now) : nullptr;
  if (current != nullptr && *current == ink) return;
  pencil_->set_shader_parameter("ink", ink);
  pencil_->set_shader_parameter("ballpoint", pen);
  if (pen) pencil_->set_shader_parameter("heart_pen_masks", themes::PencilArt::sampled(themes::PencilArt::pen_masks()));
}

void ScoreHeart::show_ceramic(engine::Color tint, int look_id, const themes::BoardLook& look,
                              float glaze) {
  if (ceramic_ == nullptr) {
    // Three tiles in an L, turned by 45°: two lobes and the point. Kept in the colour it was
    // made with.
    ceramic_ = make_child<engine::Node2D>();
    ceramic_->set_name("CeramicScoreHeart");
    ceramic_->set_position(kSize * 0.5f);
    ceramic_->set_rotation(engine::kPi / 4);
    const game::TileLook tiles = game::TileLook::from(look, look_id);
    for (const engine::Vector2 offset : {engine::Vector2(-1, 0), {0, -1}, {0, 0}}) {
      game::BoardTile* tile = ceramic_->add_child(game::make_square(tint, true, tiles));
      tile->set_position((offset - engine::Vector2(0.23f, 0.23f)) * 68.0f);
      tile->set_scale({66.0f / 72.0f, 66.0f / 72.0f});
    }
  }
  ceramic_->show();
  ceramic_->set_modulate(engine::Color(glaze, glaze, glaze, 1));
}

}  // namespace feedback::energy

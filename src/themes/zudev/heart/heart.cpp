/*
 * Stands three clay bodies in the scene where the flat score heart is and moves them with the
 * beat, the hit and the combo. Setup makes the bodies and their paints in matching order and keeps
 * the flat heart's material; sync swaps that material for the glow while active and puts it back
 * when not. The rules work out pose and crumbs in layout terms, and the view's screen_point lifts
 * them into the scene.
 */
#include "themes/zudev/heart/heart.hpp"

#include "engine/render/canvas_item.hpp"
#include "engine/render/control.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render3d/material_3d.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "themes/zudev/view/clay_view.hpp"

namespace themes {

using H = ClayHeartConstants;

// The view's world and forms must exist by now, since the bodies are made in the one and take
// their meshes from the other.
void ClayHeart::setup(ClayView& owner_view) {
  view = &owner_view;
  game = owner_view.game;
  engine::Control* flat = game ? game->score_heart() : nullptr;
  if (flat != nullptr) original = flat->get_material();
  // A glow that does not load is reported once by the loader; the forms show all the same.
  std::shared_ptr<engine::Shader> glow = engine::Shader::load("themes/zudev/heart_glow");
  if (glow && glow->is_valid()) {
    halo = std::make_shared<engine::ShaderMaterial>(glow);
    halo->set_shader_parameter("canvas_size", flat ? flat->get_size() : engine::Vector2{420.0f, 360.0f});
  }
  for (int i = 0; i < 3; ++i) {
    auto* body = view->world->make_child<engine::MeshNode3D>("ClayScoreHeart" + std::to_string(i));
    const int form = H::FORMS[static_cast<std::size_t>(i)];
    body->set_mesh(view->forms[static_cast<std::size_t>(form)]);
    auto paint = view->paint(form, H::PINK);
    body->set_material(paint);
    body->set_extra_cull_margin(H::CULL_MARGIN);
    body->set_vertex_reach(H::VERTEX_REACH);
    bodies.push_back(body);
    paints.push_back(std::move(paint));
  }
}

void ClayHeart::sync(bool active) {
  if (game == nullptr) return;
  engine::Control* flat = game->score_heart();
  if (!active) {
    // Put back only while the glow is still worn, so a material set elsewhere is not overwritten.
    if (flat != nullptr && halo && flat->get_material() == halo) flat->set_material(original);
    // Forgets the combo, so the first active frame afterwards throws no crumbs.
    watch.sync(false, 0, false);
    return;
  }
  if (flat != nullptr && halo) flat->set_material(halo);
  const int combo = game->combo_level();
  const float e = clay_heart_energy(combo);
  const float p = game->score_heart_beat();
  const float h = game->score_heart_hit();
  const engine::Vector2 centre = clay_heart_centre(game->score_label_rect());
  const ClayHeartPose pose = clay_heart_pose(e, p, h);
  const engine::Basis basis = engine::Basis().rotated({0.0f, 1.0f, 0.0f}, H::TURN).scaled(H::SHAPE * pose.scale);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // The scale spreads the bodies as well as enlarging them, so the heart keeps its proportions
    // as it swells.
    const engine::Vector2 point = clay_heart_body_point(centre, pose.scale, static_cast<int>(i));
    bodies[i]->set_transform({basis, view->screen_point(point, pose.height)});
    paints[i]->set_shader_parameter("press", pose.press);
    bodies[i]->set_visible(!game->game_over());
  }
  if (halo) {
    halo->set_shader_parameter("tint", H::PINK);
    halo->set_shader_parameter("energy", e);
    halo->set_shader_parameter("pulse", p);
    halo->set_shader_parameter("hit", h);
  }
  // Has to run in each active frame, as the call also stores the combo that the next one is
  // compared with.
  if (!watch.sync(true, combo, game->reduced_motion())) return;
  // With the view full there is no room and the burst is dropped, not put off, because the watch
  // has already taken in the new combo.
  const int room = ClayView::MAX_CRUMBS - static_cast<int>(view->crumbs.size());
  for (const ClayHeartCrumb& c : clay_heart_burst(centre, view->clock, room)) {
    ClayViewCrumb crumb;
    crumb.combo = true;
    crumb.position = view->screen_point(c.point, c.height);
    crumb.size = c.size;
    crumb.angle = c.angle;
    crumb.start = view->clock;
    crumb.life = c.life;
    crumb.tint = H::PINK;
    crumb.velocity = c.velocity;
    view->crumbs.push_back(crumb);
  }
}

}  // namespace themes

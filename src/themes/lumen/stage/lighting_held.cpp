// The light stage's held-piece pass: a held lamp carries its light above the board and sinks it
// to board-light height as it lands, then lets it fade while the board's cluster takes over; a
// held dark piece casts shadows from the board's lamps through one caster per cell and takes its
// own faces out of their light; every held piece gets soft contact shadows that close in under
// it as it lands. Casters and contacts are reused by index, never made here.
#include <algorithm>

#include "engine/render/control.hpp"
#include "engine/render/simple_controls.hpp"
#include "themes/lumen/art.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"

namespace themes::lumen {

namespace {

constexpr std::string_view kFacePath = "Face/GradientFace";

engine::CanvasItem* face_of(const engine::Node& square) {
  return square.get_node_as<engine::CanvasItem>(kFacePath);
}

}  // namespace

void LumenLighting::_sync_held(const LumenPlay& game, int held_index) {
  const bool in_tray = held_index >= 0 && held_index < int(game.pieces.size());
  engine::Control* piece = in_tray ? game.pieces[std::size_t(held_index)] : nullptr;

  // 1. No held piece: only a running hand-off keeps the light, where it was.
  if (piece == nullptr || !piece->is_visible_in_tree()) {
    _set_lifted_piece(nullptr);
    _update_held_casters(0);
    _update_held_contacts(0);
    raised_shadows_->project({0.0f, 0.0f}, false);
    const float h = handoff_weight(landing_light_age_);
    if (h > 0.0f) {
      const float energy = landing_light_energy_ * h * landing_hand_share_;
      _configure_light(*held_light_, held_light_->get_position(),
                       radius_for_texture_scale(held_light_->get_texture_scale()), energy);
    } else if (held_light_->is_enabled()) {
      held_light_->set_enabled(false);
    }
    return;
  }

  // 2.
  const std::optional<engine::Color> tint = game.piece_colors[std::size_t(held_index)];
  const float strength = tint && !game.mono_view ? LumenTheme::lamp_strength(*tint) : 0.0f;
  const bool lamp = strength > 0.0f;
  const float descent =
      game.landing_index == held_index ? std::clamp(game.landing_progress, 0.0f, 1.0f) : 0.0f;
  _set_lifted_piece(lamp ? nullptr : piece);
  const engine::Transform2D to_stage = get_global_transform().affine_inverse();
  const engine::Transform2D piece_to_stage = to_stage * piece->get_global_transform();
  const engine::Vector2 k{piece_to_stage.x.length(), piece_to_stage.y.length()};
  const ContactShadow contact = contact_shadow(descent);
  const engine::Color shade{1.0f, 1.0f, 1.0f, contact.alpha};
  const float caster_side = STEP + SHADOW_SEAM_OVERLAP;

  engine::Vector2 centre_sum;
  int count = 0;
  for (int i = 0; i < piece->get_child_count() && count < HELD_CELL_LIMIT; ++i) {
    const auto* square = dynamic_cast<const engine::Panel*>(piece->get_child(i));
    if (square == nullptr || !square->is_visible()) continue;
    const engine::Vector2 p =
        (to_stage * square->get_global_transform()).xform(square->get_size() * 0.5f);
    centre_sum += p;
    engine::Sprite* sprite = held_contacts_[std::size_t(count)];
    const engine::Vector2 at = p + contact.offset * k;
    const engine::Vector2 scale = contact.scale * k;
    if (!(sprite->get_position() == at)) sprite->set_position(at);
    if (!(sprite->get_scale() == scale)) sprite->set_scale(scale);
    if (!(sprite->get_modulate() == shade)) sprite->set_modulate(shade);
    if (!sprite->is_visible()) sprite->show();
    if (!lamp) {
      // A dark piece floats above the board's lamps: its tops get none of their light.
      if (engine::CanvasItem* face = face_of(*square); face != nullptr && face->get_light_mask() != 0)
        face->set_light_mask(0);
      engine::LightOccluder2D* caster = held_casters_[std::size_t(count)];
      const engine::Vector2 side = k * caster_side;
      if (!(caster->get_position() == p)) caster->set_position(p);
      if (!(caster->get_scale() == side)) caster->set_scale(side);
      if (!caster->is_visible()) caster->show();
    }
    ++count;
  }
  _update_held_casters(lamp ? 0 : count);
  _update_held_contacts(count);

  // 7. A lamp's light, between its lifted light and the board light of its cells.
  if (lamp && count > 0) {
    const engine::Vector2 c = centre_sum / float(count);
    const HeldLampLight light =
        held_lamp_light(count, strength, lamp_power_, weather_.wetness(), descent);
    if (held_light_->get_height() != light.height) held_light_->set_height(light.height);
    _configure_light(*held_light_, c, light.radius, light.energy);
    raised_shadows_->project(get_global_transform().xform(c), true, descent);
    return;
  }
  // 8.
  if (held_light_->is_enabled()) held_light_->set_enabled(false);
  raised_shadows_->project({0.0f, 0.0f}, false);
}

void LumenLighting::_set_lifted_piece(engine::Control* piece) {
  engine::Control* lifted = lifted_piece_.get();
  if (lifted != nullptr && lifted != piece) {
    for (int i = 0; i < lifted->get_child_count(); ++i) {
      if (engine::CanvasItem* face = face_of(*lifted->get_child(i))) {
        face->set_light_mask(ART_RECEIVER_MASK);
      }
    }
  }
  lifted_piece_ = piece;
}

void LumenLighting::_update_held_casters(int visible_count) {
  for (int i = std::max(visible_count, 0); i < int(held_casters_.size()); ++i) {
    if (held_casters_[std::size_t(i)]->is_visible()) held_casters_[std::size_t(i)]->hide();
  }
}

void LumenLighting::_update_held_contacts(int visible_count) {
  for (int i = std::max(visible_count, 0); i < int(held_contacts_.size()); ++i) {
    if (held_contacts_[std::size_t(i)]->is_visible()) held_contacts_[std::size_t(i)]->hide();
  }
}

}  // namespace themes::lumen

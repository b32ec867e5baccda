// The drop feedback's scene and its answers to the round: the juice scene built once, the look's
// particle family, the round reset and the relayout. The drop's steps live beside this file:
// line_clear_animation.cpp, placement_impact.cpp, placement_juice.cpp, round_end_feedback.cpp.

#include "feedback/drop/drop_feedback_component.hpp"

#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "engine/time/tween.hpp"
#include "feedback/nodes/juice_layer.hpp"
#include "feedback/nodes/placement_feedback.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback {

namespace {
constexpr const char* kPlushStar = "themes/pluesch/assets/star.webp";
}  // namespace

DropFeedbackComponent::DropFeedbackComponent(const play::PlayContext& context,
                                             play::CellCommands& cells, std::uint64_t seed)
    : view_(context.view),
      components_(context.components),
      host_(context.host),
      cells_(cells),
      ghosts_(context.host) {
  // The juice scene, after the board backdrop and the drop ghost: the juice layer, the landing
  // and lane layer, the clear ghosts and the clear sound's players.
  auto juice = std::make_unique<JuiceLayer>(seed);
  // The sparks give way near the tray with the other board effect layers.
  juice->set_material(components_.stage.get().background_fade_material());
  juice_ = host_.add_child(std::move(juice));
  lanes_ = host_.add_child(std::make_unique<PlacementFeedback>());
  // The clear ghosts come with the first round: the start-up's first frame shows none.
  ghosts_.set_anchor(lanes_.get());
  components_.sound.get().create_feedback_players();
  const themes::BoardLook& look = view_.board_look();
  set_particle_flags(look.plush, view_.look_id() == themes::ApricotTheme::ID, look.glass);
}

DropFeedbackComponent::~DropFeedbackComponent() {
  // Nothing of ours may run on once the component is gone.
  for (const auto& tween : settle_tweens_) {
    if (tween) tween->kill();
  }
  for (const auto& tween : entry_tweens_) {
    if (tween) tween->kill();
  }
  if (impact_tween_) impact_tween_->kill();
  if (fill_tween_) fill_tween_->kill();
}

JuiceSink* DropFeedbackComponent::juice() {
  return juice_.get();
}

JuiceLayer* DropFeedbackComponent::juice_layer() const {
  return juice_.get();
}

PlacementFeedback* DropFeedbackComponent::placement_feedback() const {
  return lanes_.get();
}

const std::shared_ptr<engine::Texture>& DropFeedbackComponent::plush_star() {
  if (!plush_star_) plush_star_ = engine::load_texture(kPlushStar);
  return plush_star_;
}

void DropFeedbackComponent::set_particle_flags(bool plush, bool rounded, bool glass) {
  if (JuiceLayer* juice = juice_.get()) juice->set_look_flags(plush, rounded, glass);
}

void DropFeedbackComponent::home_shown() {
  if (PlacementFeedback* lanes = lanes_.get()) lanes->reset();
}

void DropFeedbackComponent::round_reset() {
  if (JuiceLayer* juice = juice_.get()) juice->clear();
  if (PlacementFeedback* lanes = lanes_.get()) lanes->reset();
  ghosts_.fill(game::TileLook::from(view_.board_look(), view_.look_id()));
  ghosts_.release_running();
  // Nothing of the previous round's drops may go on moving the new round's tiles.
  stop_impact();
  for (int cell = 0; cell < board::CELL_COUNT; ++cell) stop_settle(cell);
  for (auto& tween : entry_tweens_) {
    if (tween) tween->kill();
    tween.reset();
  }
}

void DropFeedbackComponent::viewport_changed() {
  place_fill_tiles();
}

}  // namespace feedback

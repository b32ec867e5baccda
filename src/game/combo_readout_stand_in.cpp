#include "game/combo_readout_stand_in.hpp"

#include <memory>
#include <string>

#include "engine/core/node.hpp"
#include "engine/render/label.hpp"
#include "feedback/line_clears/celebration_rules.hpp"
#include "themes/apricot/theme.hpp"

namespace game {

PlainComboReadout::PlainComboReadout(const play::PlayContext& context, int z_index)
    : view_(context.view), components_(context.components) {
  auto combo = std::make_unique<engine::Label>("");
  combo->set_name("ComboLabel");
  combo->set_font_size(28);
  combo->set_font_color(engine::Color::hex_rgb(0xF3F1EA));
  combo->set_horizontal_alignment(engine::HorizontalAlignment::Center);
  combo->set_mouse_filter(engine::MouseFilter::Ignore);
  combo->set_z_index(z_index);
  label_ = context.host.add_child(std::move(combo));
}

void PlainComboReadout::hud_updated() {
  const int combo = view_.combo_level();
  label_->set_text(combo > 1 ? "Combo x" + std::to_string(combo) : "");
}

double PlainComboReadout::show_combo_popup(int previous_combo, const board::ClearResult& result) {
  const int combo = view_.combo_level();
  if (combo <= 0 || result.lines <= 0) return -1.0;
  // A milestone is answered by the celebration alone, and while it runs nothing else shows.
  play::RewardFeedback& rewards = components_.rewards.get();
  if (line_clears::is_milestone(combo)) {
    hide_combo_popup();
    rewards.celebrate(previous_combo, combo, false);
    return -1.0;
  }
  if (rewards.is_celebrating()) return -1.0;
  // A clear that empties the board is answered by its own count, not by the look's effect.
  if (view_.model().empty()) return -1.0;
  // The Apricot look answers one and two lines with its own lettering.
  if (view_.look_id() == themes::ApricotTheme::ID && result.lines < 3) return -1.0;
  play::LineClearEffects& effects = components_.line_clear_effects.get();
  effects.stop();
  return effects.play(result, combo);
}

void PlainComboReadout::hide_combo_popup() {
  components_.line_clear_effects.get().stop();
}

void PlainComboReadout::viewport_changed() {
  // A band 40 units high right above the board, over the whole layout width.
  label_->set_size({view_.logical_size().x, 40});
  label_->set_position({0, view_.board_rect().position.y - 40.0f});
}

}  // namespace game

#include "game/combo_readout_stand_in.hpp"

#include <memory>
#include <string>

#include "engine/core/node.hpp"
#include "engine/render/label.hpp"

namespace game {

PlainComboReadout::PlainComboReadout(const play::PlayContext& context, int z_index)
    : view_(context.view) {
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

void PlainComboReadout::viewport_changed() {
  // A band 40 units high right above the board, over the whole layout width.
  label_->set_size({view_.logical_size().x, 40});
  label_->set_position({0, view_.board_rect().position.y - 40.0f});
}

}  // namespace game

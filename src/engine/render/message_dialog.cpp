#include "engine/render/message_dialog.hpp"

namespace engine {

MessageDialog::MessageDialog() {
  set_modal(true);
  set_process_mode(ProcessMode::Always);
  set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  set_visible(false);
  backdrop_ = make_child<ColorRect>(Color(0, 0, 0, 0.45f));
  backdrop_->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  backdrop_->set_mouse_filter(MouseFilter::Ignore);
  center_ = make_child<CenterContainer>();
  center_->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  center_->set_mouse_filter(MouseFilter::Ignore);
  panel_ = center_->make_child<PanelContainer>();
  auto style = std::make_shared<StyleBoxFlat>();
  style->bg_color = Color::hex_rgb(0xFFFFFF);
  style->set_corner_radius_all(16);
  style->shadow_color = Color(0, 0, 0, 0.25f);
  style->shadow_size = 12;
  style->shadow_offset = {0, 4};
  style->set_content_margin_all(20);
  panel_->set_style(style);
  auto* column = panel_->make_child<VBoxContainer>();
  column->set_separation(12);
  title_ = column->make_child<Label>();
  title_->set_font_size(22);
  title_->set_font_color(Color::hex_rgb(0x202124));
  text_ = column->make_child<Label>();
  text_->set_autowrap(true);
  text_->set_font_color(Color::hex_rgb(0x53555A));
  buttons_ = column->make_child<HBoxContainer>();
  buttons_->set_separation(10);
  buttons_->set_alignment(BoxAlignment::End);
  cancel_ = buttons_->make_child<Button>("Abbrechen");
  cancel_->pressed.connect(this, [this] {
    close();
    canceled.emit();
  });
  cancel_->hide();
  ok_ = buttons_->make_child<Button>("OK");
  ok_->pressed.connect(this, [this] {
    close();
    confirmed.emit();
  });
  set_panel_width(panel_width_);
}

void MessageDialog::set_panel_width(float width) {
  panel_width_ = width;
  // Wrapped text needs a width before its height is known.
  text_->set_custom_minimum_size({width - 40, 0});
  panel_->set_custom_minimum_size({width, 0});
}

void MessageDialog::set_title(std::string_view title) {
  title_->set_text(title);
}
void MessageDialog::set_text(std::string_view text) {
  text_->set_text(text);
  text_->set_size({panel_width_ - 40, 0});
  text_->update_minimum_size();
}
void MessageDialog::set_ok_text(std::string_view text) {
  ok_->set_text(text);
}
void MessageDialog::set_cancel_text(std::string_view text) {
  cancel_->set_text(text);
  cancel_->set_visible(!text.empty());
}

void MessageDialog::set_panel_size(Vector2 size) {
  set_panel_width(size.x);
  panel_->set_custom_minimum_size(size);
  text_->set_v_size_flags(SIZE_EXPAND_FILL);
}

Button* MessageDialog::add_button(std::string_view text, std::string action, ExtraButton kind) {
  auto* button = buttons_->make_child<Button>(text);
  buttons_->move_child(button, 0);
  button->pressed.connect(this, [this, action = std::move(action), kind] {
    if (kind == ExtraButton::Closes) close();
    custom_action.emit(action);
  });
  return button;
}

void MessageDialog::popup() {
  // Buttons that do not fit side by side in the panel go one below the other, full width.
  buttons_->set_vertical(false);
  buttons_->set_vertical(buttons_->get_combined_minimum_size().x > panel_width_ - 40);
  apply_anchors();
  // The centring box keeps the largest panel it has held (the default width, made before the
  // dialog had a parent) unless it is laid out again with the panel's present size.
  center_->apply_anchors();
  show();
  ok_->grab_focus();
}

void MessageDialog::close() {
  hide();
}

void MessageDialog::_gui_input(InputEvent& event) {
  // Everything outside the panel is swallowed; Escape cancels.
  if (auto* key = event.as<InputEventKey>(); key && key->pressed && key->keycode == Key::Escape) {
    close();
    canceled.emit();
  }
  accept_event();
}

}  // namespace engine

#pragma once
// A modal message dialog: title, wrapped text, OK and optional Cancel plus extra buttons (in a
// row, or a column when the row would not fit the panel). It covers its parent, blocks pointer
// input below it and keeps working while the tree is paused.

#include "engine/render/button.hpp"
#include "engine/render/containers.hpp"
#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"

namespace engine {

class MessageDialog : public Control {
 public:
  // Whether pressing an extra button closes the dialog, or leaves it open for another press.
  enum class ExtraButton { Closes, KeepsOpen };

  MessageDialog();
  void set_title(std::string_view title);
  void set_text(std::string_view text);
  void set_ok_text(std::string_view text);
  // Empty hides the Cancel button.
  void set_cancel_text(std::string_view text);
  // An extra button, placed before the others; pressing it emits `custom_action` with `action`
  // and, unless it keeps the dialog open, closes the dialog first.
  Button* add_button(std::string_view text, std::string action,
                     ExtraButton kind = ExtraButton::Closes);
  void set_panel_width(float width);
  // Width and least height; the text takes the height the buttons leave, so they stay at the
  // bottom.
  void set_panel_size(Vector2 size);
  void popup();
  void close();

  PanelContainer* panel() const { return panel_; }
  Label* title_label() const { return title_; }
  Label* text_label() const { return text_; }
  Button* ok_button() const { return ok_; }
  Button* cancel_button() const { return cancel_; }

  Signal<> confirmed;
  Signal<> canceled;
  Signal<std::string> custom_action;

 protected:
  void _gui_input(InputEvent& event) override;

 private:
  ColorRect* backdrop_ = nullptr;
  CenterContainer* center_ = nullptr;
  PanelContainer* panel_ = nullptr;
  Label* title_ = nullptr;
  Label* text_ = nullptr;
  HBoxContainer* buttons_ = nullptr;
  Button* ok_ = nullptr;
  Button* cancel_ = nullptr;
  float panel_width_ = 420;
};

}  // namespace engine

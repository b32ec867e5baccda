#pragma once
// LineEdit: a single-line text field. Focus selects the whole text; typing replaces the
// selection; Backspace/Delete, Left/Right and Home/End (with Shift to select), Ctrl+A and
// Ctrl+C/X/V edit; Enter submits. Characters come from text events only (key events just move
// and delete), so nothing is typed twice.

#include <functional>
#include <string>

#include "engine/render/control.hpp"

namespace engine {

class LineEdit : public Control {
 public:
  LineEdit();

  // The player's own text: never translated. Longer text is cut at the maximum length and
  // filtered like typing.
  void set_text(std::string_view text);
  std::string get_text() const;
  // Shown greyed while the field is empty (translated).
  void set_placeholder(std::string_view text);
  // In characters; 0 is unlimited.
  void set_max_length(int characters);
  int get_max_length() const { return max_length_; }
  // Characters the field takes; by default everything but control characters.
  void set_character_filter(std::function<bool(char32_t)> accepts);
  void set_font_size(float size);

  int get_caret_column() const { return caret_; }
  void set_caret_column(int column);
  bool has_selection() const { return selection_from_ != selection_to_; }
  std::string get_selected_text() const;
  void select_all();
  void deselect();

  // Inserts at the caret as if typed (filter and maximum length apply).
  void insert_text_at_caret(std::string_view utf8);

  Signal<std::string> text_changed;    // after every edit by the player
  Signal<std::string> text_submitted;  // Enter

  Vector2 get_minimum_size() const override;

 protected:
  void _gui_input(InputEvent& event) override;
  void _input(InputEvent& event) override;
  void _focus_changed(bool focused) override;
  void _exit_tree() override;
  void _draw() override;

 private:
  bool handle_key(const InputEventKey& key);
  // Moves the caret; with `extend` the selection grows from its fixed end (Shift).
  void move_caret(int column, bool extend);
  void delete_selection();
  void erase_range(int from, int to);
  void edited();
  int column_at(float x) const;
  float text_x_of(int column) const;
  void keep_caret_visible();

  std::u32string text_;
  std::string placeholder_;
  int caret_ = 0;
  int selection_from_ = 0, selection_to_ = 0;
  int max_length_ = 0;
  float font_size_ = 16;
  float scroll_x_ = 0;         // how far the text is shifted left so the caret stays in view
  bool just_focused_ = false;  // the click that gave focus keeps the whole text selected
  std::function<bool(char32_t)> accepts_;
  std::shared_ptr<StyleBox> normal_style_, focus_style_;
};

}  // namespace engine

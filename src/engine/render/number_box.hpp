#pragma once
// An integer number box: a value in a range with minus/plus steppers, clamping, read-only
// mode and a way to set the value without emitting `value_changed`.

#include <string>

#include "engine/render/control.hpp"

namespace engine {

class NumberBox : public Control {
 public:
  NumberBox();
  void set_range(int min_value, int max_value);
  int get_min() const { return min_; }
  int get_max() const { return max_; }
  void set_step(int step) { step_ = std::max(1, step); }
  // Clamped to the range; emits `value_changed` when the value moves.
  void set_value(int value);
  void set_value_no_signal(int value);
  int get_value() const { return value_; }
  void set_editable(bool editable);
  bool is_editable() const { return editable_; }
  void set_font_size(float size);
  Vector2 get_minimum_size() const override;
  Signal<int> value_changed;

 protected:
  void _draw() override;
  void _gui_input(InputEvent& event) override;
  void _focus_changed(bool focused) override;

 private:
  int clamp(int v) const;
  // Digits typed while focused; Enter or losing focus applies them (clamped), Escape drops them.
  void commit_typed();
  std::string typed_;
  int min_ = 0, max_ = 100, step_ = 1, value_ = 0;
  bool editable_ = true;
  float font_size_ = 16;
};

}  // namespace engine

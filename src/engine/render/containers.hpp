#pragma once
// Containers arrange their child controls: boxes, grid, margin, centre and a vertical scroll
// area. They re-sort whenever they resize or a child's minimum size, flags or visibility change.

#include <unordered_set>

#include "engine/render/control.hpp"

namespace engine {

class Container : public Control {
 public:
  Container();
  explicit Container(std::string name);
  // Lays the children out now.
  void queue_sort();
  // Places `child` in `rect`, honouring its fill/shrink flags.
  static void fit_child_in_rect(Control& child, const Rect2& rect);
  // Places `child` exactly, ignoring its flags.
  static void place_child(Control& child, Vector2 position, Vector2 size);

 protected:
  virtual void sort_children() = 0;
  void _size_changed() override { queue_sort(); }
  void _enter_tree() override {
    Control::_enter_tree();
    queue_sort();
  }
  // Visible child controls in order.
  std::vector<Control*> layout_children() const;

 private:
  void watch_child(Node* child);
  bool sorting_ = false;
  std::unordered_set<ObjectId> watched_;
};

enum class BoxAlignment { Begin, Center, End };

class BoxContainer : public Container {
 public:
  explicit BoxContainer(bool vertical);
  // Turns a row into a column or back.
  void set_vertical(bool vertical);
  bool is_vertical() const { return vertical_; }
  void set_separation(float separation);
  float get_separation() const { return separation_; }
  void set_alignment(BoxAlignment alignment);
  Vector2 get_minimum_size() const override;

 protected:
  void sort_children() override;

 private:
  bool vertical_;
  float separation_ = 4;
  BoxAlignment alignment_ = BoxAlignment::Begin;
};

class HBoxContainer : public BoxContainer {
 public:
  HBoxContainer() : BoxContainer(false) {}
};

class VBoxContainer : public BoxContainer {
 public:
  VBoxContainer() : BoxContainer(true) {}
};

class GridContainer : public Container {
 public:
  void set_columns(int columns);
  int get_columns() const { return columns_; }
  void set_h_separation(float s);
  void set_v_separation(float s);
  Vector2 get_minimum_size() const override;

 protected:
  void sort_children() override;

 private:
  void measure(std::vector<float>& widths, std::vector<float>& heights) const;
  int columns_ = 1;
  float h_sep_ = 4, v_sep_ = 4;
};

class MarginContainer : public Container {
 public:
  void set_margin(Side side, float margin);
  void set_margin_all(float margin);
  float get_margin(Side side) const { return margins_[side]; }
  Vector2 get_minimum_size() const override;

 protected:
  void sort_children() override;

 private:
  std::array<float, 4> margins_{};
};

// A box style behind children placed in its content rect.
class PanelContainer : public Container {
 public:
  PanelContainer();
  void set_style(std::shared_ptr<StyleBox> style);
  const std::shared_ptr<StyleBox>& get_style() const { return style_; }
  Vector2 get_minimum_size() const override;

 protected:
  void sort_children() override;
  void _draw() override;

 private:
  std::shared_ptr<StyleBox> style_;
};

class CenterContainer : public Container {
 public:
  Vector2 get_minimum_size() const override;

 protected:
  void sort_children() override;
};

enum class ScrollMode { Disabled, Auto, AlwaysShow, ShowNever };

// A vertical scroll area over one content child: wheel and drag scrolling (after a dead zone,
// so taps on buttons inside still work), a settable offset, and an optional thin bar.
class ScrollContainer : public Container {
 public:
  ScrollContainer();
  void set_vertical_scroll_mode(ScrollMode mode);
  void set_horizontal_scroll_mode(ScrollMode mode) { horizontal_mode_ = mode; }
  void set_scroll_vertical(float offset);
  float get_scroll_vertical() const { return scroll_; }
  float get_max_scroll() const;
  void scroll_to_top() { set_scroll_vertical(0); }
  void set_scroll_deadzone(float pixels) { deadzone_ = pixels; }
  void set_wheel_step(float units) { wheel_step_ = units; }
  Vector2 get_minimum_size() const override;
  Signal<> scroll_started;
  Signal<> scroll_ended;

 protected:
  void sort_children() override;
  void _draw() override;
  void _gui_input(InputEvent& event) override;
  // Offered every pointer event aimed at a control inside; true takes the pointer over.
  bool intercept_pointer(const InputEvent& local_event);
  friend class Gui;

 private:
  ScrollMode vertical_mode_ = ScrollMode::Auto;
  ScrollMode horizontal_mode_ = ScrollMode::Disabled;
  float scroll_ = 0;
  float deadzone_ = 8;
  float wheel_step_ = 60;
  bool pressed_ = false;
  bool dragging_ = false;
  Vector2 press_position_;
  float press_scroll_ = 0;
};

}  // namespace engine

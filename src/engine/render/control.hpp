#pragma once
// Control: a rectangle in its parent's space laid out by anchors and offsets, with a minimum
// size, pointer filtering, keyboard focus and a default font for its subtree. Input reaches
// controls through the Gui stage (gui.hpp).

#include <array>
#include <memory>
#include <string>

#include "engine/core/input_event.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/style_box.hpp"

namespace engine {

enum class MouseFilter { Stop, Pass, Ignore };
enum class FocusMode { None, Click, All };
enum class CursorShape { Arrow, PointingHand };
enum SizeFlags : int {
  SIZE_SHRINK_BEGIN = 0,
  SIZE_FILL = 1,
  SIZE_EXPAND = 2,
  SIZE_EXPAND_FILL = 3,
  SIZE_SHRINK_CENTER = 4,
  SIZE_SHRINK_END = 8
};
enum class LayoutPreset {
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  CenterLeft,
  CenterTop,
  CenterRight,
  CenterBottom,
  Center,
  LeftWide,
  TopWide,
  RightWide,
  BottomWide,
  VCenterWide,
  HCenterWide,
  FullRect
};

class Gui;

class Control : public CanvasItem {
 public:
  Control();
  explicit Control(std::string name);
  ~Control() override;

  // --- rectangle ----------------------------------------------------------------------------
  void set_anchor(Side side, float anchor);
  float get_anchor(Side side) const { return anchors_[side]; }
  void set_offset(Side side, float offset);
  float get_offset(Side side) const { return offsets_[side]; }
  // Anchors only; offsets kept.
  void set_anchors_preset(LayoutPreset preset);
  // Anchors and offsets so the control fills (or sits at) the preset's place at its size.
  void set_anchors_and_offsets_preset(LayoutPreset preset);

  void set_position(Vector2 position);
  Vector2 get_position() const { return position_; }
  void set_size(Vector2 size);
  Vector2 get_size() const { return size_; }
  Rect2 get_rect() const { return {position_, size_}; }
  void set_global_position(Vector2 position);
  Vector2 get_global_position() const { return get_global_transform().origin; }
  void set_rotation(float radians);
  float get_rotation() const { return rotation_; }
  void set_scale(Vector2 scale);
  Vector2 get_scale() const { return scale_; }
  // Rotation and scale happen around this point (local units).
  void set_pivot_offset(Vector2 pivot);
  Vector2 get_pivot_offset() const { return pivot_; }
  Transform2D get_transform() const override;
  Rect2 get_clip_rect() const override { return {{}, size_}; }
  void set_clip_contents(bool clip) {
    set_clip_children(clip ? ClipChildren::Rect : ClipChildren::Off);
  }
  bool is_clipping_contents() const { return get_clip_children() != ClipChildren::Off; }

  // --- minimum size and container hints ------------------------------------------------------
  void set_custom_minimum_size(Vector2 size);
  Vector2 get_custom_minimum_size() const { return custom_minimum_size_; }
  // What the content needs (text, styles, children of containers).
  virtual Vector2 get_minimum_size() const { return {}; }
  Vector2 get_combined_minimum_size() const;
  // Content changed: re-lay out this control and let the parent container re-sort.
  void update_minimum_size();
  void set_h_size_flags(int flags);
  int get_h_size_flags() const { return h_flags_; }
  void set_v_size_flags(int flags);
  int get_v_size_flags() const { return v_flags_; }
  void set_stretch_ratio(float ratio);
  float get_stretch_ratio() const { return stretch_ratio_; }

  // --- input --------------------------------------------------------------------------------
  void set_mouse_filter(MouseFilter filter) { mouse_filter_ = filter; }
  MouseFilter get_mouse_filter() const { return mouse_filter_; }
  void set_focus_mode(FocusMode mode);
  FocusMode get_focus_mode() const { return focus_mode_; }
  void grab_focus();
  void release_focus();
  bool has_focus() const;
  void set_tooltip_text(std::string_view text);  // translated
  const std::string& get_tooltip_text() const { return tooltip_; }
  void set_accessibility_name(std::string name) { accessibility_name_ = std::move(name); }
  const std::string& get_accessibility_name() const { return accessibility_name_; }
  void set_default_cursor_shape(CursorShape shape) { cursor_ = shape; }
  CursorShape get_default_cursor_shape() const { return cursor_; }
  // Hit test in local units. Pointer routing maps the point without this control's own scale
  // and rotation, so a control squashed by an animation still takes touches at its edge.
  virtual bool has_point(Vector2 local) const { return Rect2({}, size_).has_point(local); }
  // Ends routing of the event being delivered.
  void accept_event();
  // Modal controls receive all pointer input while visible (dialogs).
  void set_modal(bool modal) { modal_ = modal; }
  bool is_modal() const { return modal_; }

  // --- theme --------------------------------------------------------------------------------
  // Font for this control only; empty falls back to the nearest default font above.
  void set_font_override(std::shared_ptr<Font> font);
  // Default font for this control and every control below it.
  void set_theme_default_font(std::shared_ptr<Font> font);
  std::shared_ptr<Font> get_theme_font() const;

  // --- signals ------------------------------------------------------------------------------
  Signal<> resized;
  Signal<> mouse_entered;
  Signal<> mouse_exited;
  Signal<> focus_entered;
  Signal<> focus_exited;
  Signal<> minimum_size_changed;
  Signal<InputEvent&> gui_input;

  // Re-applies anchors against the parent rect (the viewport at the top).
  void apply_anchors();
  Vector2 parent_area_size() const;

 protected:
  friend class Gui;
  friend class Container;
  virtual void _gui_input(InputEvent& event) { (void)event; }
  virtual void _size_changed() {}
  virtual void _mouse_enter() {}
  virtual void _mouse_exit() {}
  virtual void _focus_changed(bool focused) { (void)focused; }
  // The pointer press this control was tracking was taken away (e.g. a scroll drag).
  virtual void _pointer_cancelled() {}
  void _enter_tree() override;
  void _notification(int what) override;

  // Places position and size at once; keeps anchors, rewrites offsets.
  void set_rect_internal(Vector2 position, Vector2 size);

 private:
  void offsets_from_rect();
  void on_parent_resized();

  std::array<float, 4> anchors_{};
  std::array<float, 4> offsets_{};
  Vector2 position_, size_;
  float rotation_ = 0;
  Vector2 scale_{1, 1};
  Vector2 pivot_;
  Vector2 custom_minimum_size_;
  int h_flags_ = SIZE_FILL, v_flags_ = SIZE_FILL;
  float stretch_ratio_ = 1;
  MouseFilter mouse_filter_ = MouseFilter::Stop;
  FocusMode focus_mode_ = FocusMode::None;
  std::string tooltip_;
  std::string accessibility_name_;
  CursorShape cursor_ = CursorShape::Arrow;
  bool modal_ = false;
  bool in_layout_ = false;
  std::shared_ptr<Font> font_override_;
  std::shared_ptr<Font> theme_default_font_;
};

}  // namespace engine

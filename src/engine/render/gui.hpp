#pragma once
// The control layer's input stage: pointer events go to the topmost control under the pointer
// (canvas layer, then drawing layer, then tree order), which stops, passes them to its parent
// control, or is ignored by hit testing. Presses capture the pointer until release; scroll
// areas can take a drag over after their dead zone; modal controls confine input to themselves;
// keys go to the focused control.

#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/render/control.hpp"

namespace engine {

class Gui : public GuiInputStage {
 public:
  // Installs itself as the tree's GUI stage; removes itself when destroyed.
  explicit Gui(SceneTree& tree);
  ~Gui() override;
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  void gui_input(InputEvent& event) override;

  // The control a pointer at `screen` (window pixels) would reach first, or nullptr.
  Control* find_control_at(Vector2 screen) const;
  Control* get_hovered() const { return hovered_.get(); }
  Control* get_captured() const { return captured_.get(); }
  // The pointer shape the hovered control asks for.
  CursorShape get_cursor_shape() const;
  // The tooltip of the control under `screen` or its nearest ancestor with one.
  std::string get_tooltip_at(Vector2 screen) const;
  // Moves keyboard focus to the next (+1) or previous (-1) control in tree order; Tab and
  // Shift+Tab do this.
  void move_focus(int direction);

  // `screen` in the control's unscaled local space: its parent's space moved to its position,
  // ignoring its own scale and rotation.
  static Vector2 unscaled_local(const Control& control, Vector2 screen);

 private:
  std::vector<Control*> hit_order() const;
  Control* modal_root() const;
  bool deliver_chain(Control* target, const InputEvent& screen_event);
  bool deliver(Control* control, const InputEvent& screen_event);
  void set_hovered(Control* control);
  bool offer_to_scrollers(Control* from, const InputEvent& screen_event);

  SceneTree& tree_;
  WeakRef<Control> hovered_;
  WeakRef<Control> captured_;
};

}  // namespace engine

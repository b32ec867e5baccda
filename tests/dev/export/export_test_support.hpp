#pragma once
// What both export suites use: pointer presses in window pixels and the dialogs of the export
// layer found by name.

#include <memory>
#include <string_view>

#include "dev/export/diagnostic_export_dialogs.hpp"
#include "engine/core/input_event.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/control.hpp"

namespace dev::testing {

// A press and release on the middle of `control`, routed at once (paused or not).
inline void click(engine::SceneTree& tree, const engine::Control& control) {
  const engine::Vector2 at = control.get_global_transform().xform(control.get_size() * 0.5f);
  for (const bool down : {true, false}) {
    auto event = std::make_unique<engine::InputEventMouseButton>();
    event->position = at;
    event->button_index = engine::MouseButton::Left;
    event->pressed = down;
    event->button_mask = down ? unsigned(engine::MOUSE_MASK_LEFT) : 0u;
    tree.push_input(std::move(event));
    tree.flush_input();
  }
}

template <class T = engine::MessageDialog>
T* dialog_named(const DiagnosticExportDialogs& layer, std::string_view name) {
  return dynamic_cast<T*>(layer.find_child(name, false));
}

inline engine::Button* button_named(const engine::MessageDialog& dialog, std::string_view name) {
  return dynamic_cast<engine::Button*>(dialog.find_child(name, true));
}

}  // namespace dev::testing

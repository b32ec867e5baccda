/*
 * Each helper builds its events and passes them to send(), which queues and flushes them at once,
 * so a test sees the effect as soon as the helper returns. Clicks and keys are a press followed by
 * a release; typed text is a single event.
 */
#pragma once
// A headless scene tree with the GUI stage and helpers that feed it pointer, key and text
// input the way the app does.

#include <memory>
#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/render/control.hpp"
#include "engine/render/gui.hpp"

namespace engine::testing {

class GuiDriver {
 public:
  explicit GuiDriver(Vector2i viewport = {720, 1280}) : gui(tree) {
    tree.set_viewport_size(viewport);
  }

  void send(std::unique_ptr<InputEvent> event) {
    tree.push_input(std::move(event));
    tree.flush_input();
  }
  void click(Vector2 at) {
    for (const bool down : {true, false}) {
      auto e = std::make_unique<InputEventMouseButton>();
      e->position = at;
      e->button_index = MouseButton::Left;
      e->pressed = down;
      // The mask holds the buttons still down, so it is empty on release.
      e->button_mask = down ? unsigned(MOUSE_MASK_LEFT) : 0u;
      send(std::move(e));
    }
  }
  void click(const Control& control) {
    // Aims at the centre: a 300 by 40 control is hit at its local point (150, 20).
    click(control.get_global_transform().xform(control.get_size() * 0.5f));
  }
  void key(Key keycode, KeyModifiers modifiers = {}, char32_t unicode = 0) {
    for (const bool down : {true, false}) {
      auto e = std::make_unique<InputEventKey>();
      e->keycode = keycode;
      e->pressed = down;
      e->modifiers = modifiers;
      e->unicode = unicode;
      send(std::move(e));
    }
  }
  void type(std::string text) {
    auto e = std::make_unique<InputEventText>();
    e->text = std::move(text);
    send(std::move(e));
  }

  // Declared before gui, which is built from it and must be destroyed first.
  SceneTree tree;
  Gui gui;
};

}  // namespace engine::testing

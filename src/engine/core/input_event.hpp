#pragma once
// Input events as the app delivers them to the scene tree. Positions are in window pixels
// (the app converts from SDL); controls use xformed_by() to get local coordinates.
// Mouse events the platform synthesises from touches carry device kDeviceIdEmulation, so
// drag code can ignore them while buttons still get their clicks.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.hpp"

namespace engine {

inline constexpr int kDeviceIdEmulation = -1;

enum class MouseButton : int {
  None = 0,
  Left = 1,
  Right = 2,
  Middle = 3,
  WheelUp = 4,
  WheelDown = 5,
  WheelLeft = 6,
  WheelRight = 7,
};

// Bits of InputEventMouse::button_mask.
enum MouseButtonMask : unsigned {
  MOUSE_MASK_LEFT = 1u << 0,
  MOUSE_MASK_RIGHT = 1u << 1,
  MOUSE_MASK_MIDDLE = 1u << 2,
};

// Printable keys use their upper-case ASCII code; the rest lie above the character range.
enum class Key : std::uint32_t {
  None = 0,
  Space = ' ',
  Num0 = '0',
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  A = 'A',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Special = 0x400000,
  Escape,
  Tab,
  Backspace,
  Enter,
  KeypadEnter,
  Insert,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  Left,
  Up,
  Right,
  Down,
  Shift,
  Ctrl,
  Alt,
  Meta,
  Back,  // platform back button (phones)
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// Readable name for logs ("Escape", "A", "F1"...).
std::string key_name(Key key);

class InputEvent {
 public:
  virtual ~InputEvent() = default;

  int device = 0;

  bool is_handled() const { return handled_; }
  void set_handled(bool handled = true) { handled_ = handled; }

  virtual bool is_pressed() const { return false; }
  virtual bool is_echo() const { return false; }
  // The same event with positions mapped through `xform` (window -> local coordinates),
  // relative motion and velocity through its basis only.
  virtual std::unique_ptr<InputEvent> xformed_by(const Transform2D& xform) const = 0;
  virtual std::unique_ptr<InputEvent> clone() const = 0;
  // Folds a later event of the same kind and device/finger into this one (accumulated
  // input). Returns false, changing nothing, when the two cannot merge.
  virtual bool accumulate(const InputEvent& later) {
    (void)later;
    return false;
  }
  virtual std::string to_string() const = 0;

  template <class T>
  T* as() {
    return dynamic_cast<T*>(this);
  }
  template <class T>
  const T* as() const {
    return dynamic_cast<const T*>(this);
  }

 private:
  bool handled_ = false;
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

class InputEventKey : public InputEvent {
 public:
  Key keycode = Key::None;
  char32_t unicode = 0;  // the typed character, 0 for none
  bool pressed = false;
  bool echo = false;  // auto-repeat of a held key
  KeyModifiers modifiers;

  bool is_pressed() const override { return pressed; }
  bool is_echo() const override { return echo; }
  // A fresh press of `key` (not an auto-repeat).
  bool is_key_press(Key key) const { return pressed && !echo && keycode == key; }
  std::unique_ptr<InputEvent> xformed_by(const Transform2D&) const override { return clone(); }
  std::unique_ptr<InputEvent> clone() const override;
  std::string to_string() const override;
};

// Shared part of mouse button and motion events.
class InputEventMouse : public InputEvent {
 public:
  Vector2 position;
  unsigned button_mask = 0;
  KeyModifiers modifiers;

  bool emulated_from_touch() const { return device == kDeviceIdEmulation; }
  void set_emulated_from_touch(bool emulated) { device = emulated ? kDeviceIdEmulation : 0; }
};

class InputEventMouseButton : public InputEventMouse {
 public:
  MouseButton button_index = MouseButton::None;
  bool pressed = false;
  bool canceled = false;
  bool double_click = false;
  float factor = 1.0f;  // wheel amount for precise wheels, 1 otherwise

  bool is_pressed() const override { return pressed; }
  std::unique_ptr<InputEvent> xformed_by(const Transform2D& xform) const override;
  std::unique_ptr<InputEvent> clone() const override;
  std::string to_string() const override;
};

class InputEventMouseMotion : public InputEventMouse {
 public:
  Vector2 relative;
  Vector2 velocity;  // pixels per second

  std::unique_ptr<InputEvent> xformed_by(const Transform2D& xform) const override;
  std::unique_ptr<InputEvent> clone() const override;
  bool accumulate(const InputEvent& later) override;
  std::string to_string() const override;
};

class InputEventScreenTouch : public InputEvent {
 public:
  int index = 0;  // finger; the first finger down is 0
  Vector2 position;
  bool pressed = false;
  bool canceled = false;  // the platform took the touch away (treat as focus loss)
  bool double_tap = false;

  bool is_pressed() const override { return pressed; }
  std::unique_ptr<InputEvent> xformed_by(const Transform2D& xform) const override;
  std::unique_ptr<InputEvent> clone() const override;
  std::string to_string() const override;
};

class InputEventScreenDrag : public InputEvent {
 public:
  int index = 0;
  Vector2 position;
  Vector2 relative;
  Vector2 velocity;  // pixels per second

  std::unique_ptr<InputEvent> xformed_by(const Transform2D& xform) const override;
  std::unique_ptr<InputEvent> clone() const override;
  bool accumulate(const InputEvent& later) override;
  std::string to_string() const override;
};

// Text the player typed, as UTF-8 (an input method may deliver several characters at once).
// Key events still arrive for the keys themselves; text fields take their characters only
// from here, so nothing is typed twice.
class InputEventText : public InputEvent {
 public:
  std::string text;

  std::unique_ptr<InputEvent> xformed_by(const Transform2D&) const override { return clone(); }
  std::unique_ptr<InputEvent> clone() const override;
  std::string to_string() const override;
};

// Text entry on or off: a text field asks for the platform's text input (input method,
// on-screen keyboard) while it has focus. The app installs the handler; until then, and
// headless, requests change nothing. Main thread only.
void set_text_input_handler(std::function<void(bool active)> handler);  // empty: no-op
void request_text_input(bool active);

}  // namespace engine

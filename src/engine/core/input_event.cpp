/*
 * Implements how input events are copied, mapped to other coordinates, merged and described for
 * logs, and holds the hook for switching text input. xformed_by and clone return new events owned
 * by the caller and leave the original unchanged, while accumulate alters the event it is called
 * on. The text input functions share one process-wide handler, which starts out empty.
 */
#include "engine/core/input_event.hpp"

#include <cstdio>

namespace engine {
namespace {

// Formats a point with one decimal for the to_string methods; snprintf cuts text that would exceed
// the buffer.
std::string vec(Vector2 v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", double(v.x), double(v.y));
  return buffer;
}

// T must be the event's exact class, since copying through a base type would slice off the derived
// fields. The copy also carries the device and the handled flag.
template <class T>
std::unique_ptr<InputEvent> copy_of(const T& event) {
  auto out = std::make_unique<T>(event);
  return out;
}

// A function-local static is built on first use, so a handler can be installed even during static
// initialisation elsewhere.
std::function<void(bool)>& text_input_handler() {
  static std::function<void(bool)> handler;
  return handler;
}

}  // namespace

std::string key_name(Key key) {
  const auto code = static_cast<std::uint32_t>(key);
  // These keys have their ASCII codes as enum values, so the code itself is the name: Key::A is 65
  // and gives "A".
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
    return std::string(1, char(code));
  if (key >= Key::F1 && key <= Key::F12) {
    // Appended rather than "F" + ...: GCC 12 at -O3 reports a false -Wrestrict on the latter.
    std::string name = "F";
    // Relies on F1 to F12 being consecutive in the enum: F5 lies 4 after F1, and 4 + 1 gives "F5".
    // A key inserted between them would shift the names.
    name += std::to_string(code - static_cast<std::uint32_t>(Key::F1) + 1);
    return name;
  }
  switch (key) {
    case Key::None:
      return "None";
    case Key::Space:
      return "Space";
    case Key::Escape:
      return "Escape";
    case Key::Tab:
      return "Tab";
    case Key::Backspace:
      return "Backspace";
    case Key::Enter:
      return "Enter";
    case Key::KeypadEnter:
      return "KeypadEnter";
    case Key::Insert:
      return "Insert";
    case Key::Delete:
      return "Delete";
    case Key::Home:
      return "Home";
    case Key::End:
      return "End";
    case Key::PageUp:
      return "PageUp";
    case Key::PageDown:
      return "PageDown";
    case Key::Left:
      return "Left";
    case Key::Up:
      return "Up";
    case Key::Right:
      return "Right";
    case Key::Down:
      return "Down";
    case Key::Shift:
      return "Shift";
    case Key::Ctrl:
      return "Ctrl";
    case Key::Alt:
      return "Alt";
    case Key::Meta:
      return "Meta";
    case Key::Back:
      return "Back";
    default:
      // Keys without a name keep their number, so logs can still tell them apart: code 59 gives
      // "Key59".
      return "Key" + std::to_string(code);
  }
}

std::unique_ptr<InputEvent> InputEventKey::clone() const {
  return copy_of(*this);
}

std::string InputEventKey::to_string() const {
  return "Key " + key_name(keycode) + (pressed ? " pressed" : " released") + (echo ? " echo" : "");
}

// Starts from a full copy, so button, modifiers, device and handled state survive and only the
// position changes.
std::unique_ptr<InputEvent> InputEventMouseButton::xformed_by(const Transform2D& xform) const {
  auto out = std::make_unique<InputEventMouseButton>(*this);
  out->position = xform.xform(position);
  return out;
}

std::unique_ptr<InputEvent> InputEventMouseButton::clone() const {
  return copy_of(*this);
}

std::string InputEventMouseButton::to_string() const {
  // The button appears as its enum number, so a left press reads "MouseButton 1 pressed at (10.0,
  // 20.0)".
  return "MouseButton " + std::to_string(int(button_index)) + (pressed ? " pressed" : " released") +
         " at " + vec(position) + (emulated_from_touch() ? " emulated" : "");
}

std::unique_ptr<InputEvent> InputEventMouseMotion::xformed_by(const Transform2D& xform) const {
  auto out = std::make_unique<InputEventMouseMotion>(*this);
  out->position = xform.xform(position);
  // Relative motion and velocity are differences, so the transform's offset must not be added.
  // With a pure shift by (-100, 0), position (150, 20) becomes (50, 20) while a motion of (3, 0)
  // stays (3, 0).
  out->relative = xform.basis_xform(relative);
  out->velocity = xform.basis_xform(velocity);
  return out;
}

std::unique_ptr<InputEvent> InputEventMouseMotion::clone() const {
  return copy_of(*this);
}

// Merges a newer motion into this one. Position, velocity and modifiers come from the newer event,
// but relative motion is summed so that no distance is lost: (2, 0) followed by (3, 1) gives (5,
// 1). The handled flag stays this event's own.
bool InputEventMouseMotion::accumulate(const InputEvent& later) {
  const auto* next = later.as<InputEventMouseMotion>();
  // All checks come before the first write, so a refusal changes nothing. Comparing the masks
  // keeps movement with a button held apart from movement without it.
  if (next == nullptr || next->device != device || next->button_mask != button_mask) return false;
  position = next->position;
  relative += next->relative;
  velocity = next->velocity;
  modifiers = next->modifiers;
  return true;
}

std::string InputEventMouseMotion::to_string() const {
  return "MouseMotion at " + vec(position) + " rel " + vec(relative) +
         (emulated_from_touch() ? " emulated" : "");
}

std::unique_ptr<InputEvent> InputEventScreenTouch::xformed_by(const Transform2D& xform) const {
  auto out = std::make_unique<InputEventScreenTouch>(*this);
  out->position = xform.xform(position);
  return out;
}

std::unique_ptr<InputEvent> InputEventScreenTouch::clone() const {
  return copy_of(*this);
}

std::string InputEventScreenTouch::to_string() const {
  return "ScreenTouch " + std::to_string(index) + (pressed ? " pressed" : " released") +
         (canceled ? " canceled" : "") + " at " + vec(position);
}

std::unique_ptr<InputEvent> InputEventScreenDrag::xformed_by(const Transform2D& xform) const {
  auto out = std::make_unique<InputEventScreenDrag>(*this);
  out->position = xform.xform(position);
  out->relative = xform.basis_xform(relative);
  out->velocity = xform.basis_xform(velocity);
  return out;
}

std::unique_ptr<InputEvent> InputEventScreenDrag::clone() const {
  return copy_of(*this);
}

// Works like the mouse version, but the finger index must match: merging two fingers would add up
// unrelated movements and make the position jump between them.
bool InputEventScreenDrag::accumulate(const InputEvent& later) {
  const auto* next = later.as<InputEventScreenDrag>();
  if (next == nullptr || next->index != index || next->device != device) return false;
  position = next->position;
  relative += next->relative;
  velocity = next->velocity;
  return true;
}

std::string InputEventScreenDrag::to_string() const {
  return "ScreenDrag " + std::to_string(index) + " at " + vec(position) + " rel " + vec(relative);
}

std::unique_ptr<InputEvent> InputEventText::clone() const {
  return copy_of(*this);
}

std::string InputEventText::to_string() const {
  // The text is inserted as it is, so quotes or line breaks in it appear unescaped in the log.
  return "Text \"" + text + "\"";
}

// Replaces any earlier handler; there is only one at a time, and passing an empty function
// uninstalls it.
void set_text_input_handler(std::function<void(bool active)> handler) {
  text_input_handler() = std::move(handler);
}

void request_text_input(bool active) {
  // An empty std::function tests false, so without a handler the request is dropped, not
  // remembered for one installed later. The handler runs before this call returns.
  if (const auto& handler = text_input_handler()) handler(active);
}

}  // namespace engine

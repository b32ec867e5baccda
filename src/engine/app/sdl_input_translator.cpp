/*
 * Turns SDL events, one at a time, into the engine's input events and notifications and delivers
 * them to the sink within the same call. translate picks a handler by event type; the handler
 * drops events of other windows, converts positions to framebuffer pixels and fills in the engine
 * event. State carried between calls covers the fingers now down, the emulated button mask and the
 * times of the last mouse motions. set_surface_sizes has to keep up with the window, since
 * positions are scaled by the sizes it stored last.
 */
#include "engine/app/sdl_input_translator.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/node.hpp"

namespace engine {
namespace {

KeyModifiers modifiers_from_sdl(Uint16 mod) {
  KeyModifiers out;
  out.shift = (mod & KMOD_SHIFT) != 0;
  out.ctrl = (mod & KMOD_CTRL) != 0;
  out.alt = (mod & KMOD_ALT) != 0;
  out.meta = (mod & KMOD_GUI) != 0;
  return out;
}

MouseButton button_from_sdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    default:
      return MouseButton::None;
  }
}

// Keeps only the three buttons the engine mask knows; SDL's extra side buttons are dropped.
unsigned mask_from_sdl_state(Uint32 state) {
  unsigned mask = 0;
  if (state & SDL_BUTTON_LMASK) mask |= MOUSE_MASK_LEFT;
  if (state & SDL_BUTTON_RMASK) mask |= MOUSE_MASK_RIGHT;
  if (state & SDL_BUTTON_MMASK) mask |= MOUSE_MASK_MIDDLE;
  return mask;
}

unsigned mask_of(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return MOUSE_MASK_LEFT;
    case MouseButton::Right:
      return MOUSE_MASK_RIGHT;
    case MouseButton::Middle:
      return MOUSE_MASK_MIDDLE;
    default:
      return 0;
  }
}

// Gives pixels per second from a distance and two SDL times in milliseconds: 10 pixels in 20 ms is
// 10 / 0.02 = 500. A before_ms of 0 means there was no earlier event. Equal times would divide by
// zero, and a time running backwards would wrap to a huge unsigned gap, so these give zero
// velocity too.
Vector2 velocity_of(Vector2 relative, std::uint32_t now_ms, std::uint32_t before_ms) {
  if (before_ms == 0 || now_ms <= before_ms) return {};
  return relative / (float(now_ms - before_ms) / 1000.0f);
}

}  // namespace

// Letters and digits are mapped by their offset in SDL's consecutive codes: SDLK_c is 2 after
// SDLK_a and becomes 'A' + 2 = 'C'. The function keys work the same way and need F1 to F12
// consecutive in Key. Anything unlisted becomes Key::None, which key_event drops.
Key key_from_sdl(std::int32_t code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>('A' + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>('0' + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) {
    return static_cast<Key>(static_cast<std::uint32_t>(Key::F1) + std::uint32_t(code - SDLK_F1));
  }
  switch (code) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_RETURN:
      return Key::Enter;
    case SDLK_RETURN2:
      return Key::Enter;
    case SDLK_KP_ENTER:
      return Key::KeypadEnter;
    case SDLK_INSERT:
      return Key::Insert;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_UP:
      return Key::Up;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_DOWN:
      return Key::Down;
    // Left and right modifier keys become one key, so the receiver cannot tell the sides apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Key::Ctrl;
    case SDLK_LALT:
    case SDLK_RALT:
      return Key::Alt;
    case SDLK_LGUI:
    case SDLK_RGUI:
      return Key::Meta;
    case SDLK_AC_BACK:
      return Key::Back;
    default:
      return Key::None;
  }
}

// Lets engine code switch text input on and off without calling SDL itself. SDL sends the
// SDL_TEXTINPUT events that text_event handles only while it is on.
void install_sdl_text_input_handler() {
  set_text_input_handler([](bool active) {
    if (active)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  });
}

SdlInputTranslator::SdlInputTranslator() {
  install_sdl_text_input_handler();
}

void SdlInputTranslator::set_surface_sizes(Vector2i window_size, Vector2i framebuffer_size) {
  window_size_ = window_size;
  framebuffer_size_ = framebuffer_size;
}

// Scales window units to framebuffer pixels, which differ on high-density displays: with a window
// 400 wide and a framebuffer 800 wide, x = 150 becomes 300. There is no offset, so it serves for
// distances as well as positions. Without a valid window size the values pass through unscaled,
// which avoids dividing by zero.
Vector2 SdlInputTranslator::to_pixels(float x, float y) const {
  if (window_size_.x <= 0 || window_size_.y <= 0) return {x, y};
  return {x * float(framebuffer_size_.x) / float(window_size_.x),
          y * float(framebuffer_size_.y) / float(window_size_.y)};
}

// SDL gives finger positions as fractions of the window, so 0.5 on a framebuffer 800 wide is 400.
// The window size plays no part.
Vector2 SdlInputTranslator::finger_to_pixels(float nx, float ny) const {
  return {nx * float(framebuffer_size_.x), ny * float(framebuffer_size_.y)};
}

// SDL's finger ids can be any number, while the engine gets small indices that are used again.
// With indices 0 and 2 held the next finger gets 1, and a finger that lands alone gets 0.
int SdlInputTranslator::lowest_free_index() const {
  std::set<int> used;
  for (const auto& [id, finger] : fingers_) used.insert(finger.index);
  int index = 0;
  while (used.count(index) != 0) ++index;
  return index;
}

void SdlInputTranslator::translate(const SDL_Event& event, AppEventSink& sink) {
  switch (event.type) {
    case SDL_QUIT:
      sink.quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      // Open touches end before the pause is announced, as their release may not arrive once the
      // app is in the background.
      cancel_touches(sink);
      sink.notification(NOTIFICATION_APPLICATION_PAUSED);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      sink.notification(NOTIFICATION_APPLICATION_RESUMED);
      break;
    case SDL_WINDOWEVENT:
      window_event(event, sink);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key_event(event, sink);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      finger_event(event, sink);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouse_button_event(event, sink);
      break;
    case SDL_MOUSEMOTION:
      mouse_motion_event(event, sink);
      break;
    case SDL_MOUSEWHEEL:
      mouse_wheel_event(event, sink);
      break;
    case SDL_TEXTINPUT:
      text_event(event, sink);
      break;
    default:
      break;
  }
}

// Ends every open touch with a cancelled release at its last known position. Clearing the map
// afterwards makes finger_event ignore later motion or release from those fingers until they press
// again.
void SdlInputTranslator::cancel_touches(AppEventSink& sink) {
  for (const auto& [id, finger] : fingers_) {
    auto touch = std::make_unique<InputEventScreenTouch>();
    touch->index = finger.index;
    touch->position = finger.position;
    touch->pressed = false;
    touch->canceled = true;
    sink.input(std::move(touch));
  }
  fingers_.clear();
}

void SdlInputTranslator::window_event(const SDL_Event& event, AppEventSink& sink) {
  if (is_other_window(event.window.windowID)) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The same order as for the background: touches end first, then the receiver learns that
      // focus is gone.
      cancel_touches(sink);
      sink.notification(NOTIFICATION_WM_WINDOW_FOCUS_OUT);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      sink.notification(NOTIFICATION_WM_WINDOW_FOCUS_IN);
      break;
    // SDL sends this for every size change, by the program or from outside, so
    // SDL_WINDOWEVENT_RESIZED needs no case of its own. The two values are in window units, not
    // framebuffer pixels.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      sink.window_resized({event.window.data1, event.window.data2});
      break;
    case SDL_WINDOWEVENT_CLOSE:
      sink.notification(NOTIFICATION_WM_CLOSE_REQUEST);
      break;
    default:
      break;
  }
}

void SdlInputTranslator::key_event(const SDL_Event& event, AppEventSink& sink) {
  if (is_other_window(event.key.windowID)) return;
  const Key keycode = key_from_sdl(event.key.keysym.sym);
  // A key without a mapping gives no key event, but the text it types can still arrive through
  // text_event.
  if (keycode == Key::None) return;
  auto key = std::make_unique<InputEventKey>();
  key->keycode = keycode;
  key->pressed = event.type == SDL_KEYDOWN;
  key->echo = event.key.repeat != 0;
  key->modifiers = modifiers_from_sdl(event.key.keysym.mod);
  const auto code = static_cast<std::uint32_t>(keycode);
  // Only keys numbered below Key::Special get a character. Letter codes are upper case, so A (65)
  // becomes 'a' (97) unless shift is held. Shift changes letters only: shift with 1 still reports
  // '1', and the character really typed comes as text.
  if (code < static_cast<std::uint32_t>(Key::Special)) {
    const bool upper = key->modifiers.shift && code >= 'A' && code <= 'Z';
    key->unicode = char32_t(upper ? code : std::uint32_t(std::tolower(int(code))));
  }
  // Worked out before the event is moved into the sink, because key is null after that.
  // Auto-repeat is left out, so holding the key asks to go back once.
  const bool back = key->pressed && !key->echo && (keycode == Key::Escape || keycode == Key::Back);
  sink.input(std::move(key));
  if (back) sink.notification(NOTIFICATION_WM_GO_BACK_REQUEST);
}

// Follows each finger from press to release through its entry in fingers_. The entry holds the
// index given at the press, so that a finger keeps its number while others come and go.
void SdlInputTranslator::finger_event(const SDL_Event& event, AppEventSink& sink) {
  const SDL_TouchFingerEvent& tf = event.tfinger;
  if (is_other_window(tf.windowID)) return;
  const Vector2 position = finger_to_pixels(tf.x, tf.y);
  const auto found = fingers_.find(tf.fingerId);
  if (event.type == SDL_FINGERMOTION) {
    if (found == fingers_.end()) return;  // its press went to another window or was cancelled
    auto drag = std::make_unique<InputEventScreenDrag>();
    drag->index = found->second.index;
    drag->position = position;
    // SDL gives the distance as a fraction of the window too, so it is scaled like the position.
    drag->relative = finger_to_pixels(tf.dx, tf.dy);
    // Uses the time of this finger's previous event, the press for a first drag, and so must run
    // before the entry is updated below.
    drag->velocity =
        velocity_of(drag->relative, event.common.timestamp, found->second.timestamp_ms);
    found->second.position = position;
    found->second.timestamp_ms = event.common.timestamp;
    sink.input(std::move(drag));
    return;
  }
  auto touch = std::make_unique<InputEventScreenTouch>();
  touch->position = position;
  if (event.type == SDL_FINGERDOWN) {
    // The old entry must go before an index is chosen, so that its number is free again: a lone
    // finger that held 0 gets 0 once more.
    if (found != fingers_.end()) fingers_.erase(found);  // a repeated down: take it afresh
    const int index = lowest_free_index();
    fingers_[tf.fingerId] = Finger{index, position, event.common.timestamp};
    touch->index = index;
    touch->pressed = true;
  } else {
    if (found == fingers_.end()) return;  // already cancelled
    // The index is read before the erase, which makes the iterator invalid.
    touch->index = found->second.index;
    touch->pressed = false;
    fingers_.erase(found);
  }
  sink.input(std::move(touch));
}

void SdlInputTranslator::mouse_button_event(const SDL_Event& event, AppEventSink& sink) {
  const SDL_MouseButtonEvent& mb = event.button;
  if (is_other_window(mb.windowID)) return;
  const MouseButton button = button_from_sdl(mb.button);
  if (button == MouseButton::None) return;
  // SDL marks mouse events it makes from touches with this device id.
  const bool emulated = mb.which == SDL_TOUCH_MOUSEID;
  const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
  auto out = std::make_unique<InputEventMouseButton>();
  out->button_index = button;
  out->pressed = pressed;
  // Set on the second press of a quick series only; a third click does not count as another double
  // click.
  out->double_click = pressed && mb.clicks == 2;
  out->position = to_pixels(float(mb.x), float(mb.y));
  out->modifiers = modifiers_from_sdl(Uint16(SDL_GetModState()));
  // The button mask after this event; emulated and real buttons are counted apart.
  unsigned mask =
      emulated ? emulated_mask_ : mask_from_sdl_state(SDL_GetMouseState(nullptr, nullptr));
  // SDL's state may already be ahead of this event. If press and release were both queued, it
  // shows the button up while the press is handled, so the event's own button is set or cleared
  // here.
  mask = pressed ? (mask | mask_of(button)) : (mask & ~mask_of(button));
  // Only the emulated mask is remembered; the real one is asked from SDL each time.
  if (emulated) emulated_mask_ = mask;
  out->button_mask = mask;
  out->set_emulated_from_touch(emulated);
  sink.input(std::move(out));
}

void SdlInputTranslator::mouse_motion_event(const SDL_Event& event, AppEventSink& sink) {
  const SDL_MouseMotionEvent& mm = event.motion;
  if (is_other_window(mm.windowID)) return;
  const bool emulated = mm.which == SDL_TOUCH_MOUSEID;
  auto out = std::make_unique<InputEventMouseMotion>();
  out->position = to_pixels(float(mm.x), float(mm.y));
  out->relative = to_pixels(float(mm.xrel), float(mm.yrel));
  // Real and emulated motion keep separate times, so a touch does not shorten the interval used
  // for the real mouse's velocity.
  std::uint32_t& last = emulated ? last_emulated_motion_ms_ : last_motion_ms_;
  out->velocity = velocity_of(out->relative, event.common.timestamp, last);
  // last refers to the member, so this must follow the velocity, which needs the old time.
  last = event.common.timestamp;
  // The motion event carries its own button state, so neither SDL's current state nor
  // emulated_mask_ is needed here.
  out->button_mask = mask_from_sdl_state(mm.state);
  out->modifiers = modifiers_from_sdl(Uint16(SDL_GetModState()));
  out->set_emulated_from_touch(emulated);
  sink.input(std::move(out));
}

void SdlInputTranslator::mouse_wheel_event(const SDL_Event& event, AppEventSink& sink) {
  const SDL_MouseWheelEvent& mw = event.wheel;
  if (is_other_window(mw.windowID)) return;
  // With reversed scrolling SDL reports the opposite sign; this turns it back. A flipped -1 on y
  // becomes +1 and counts as a step up.
  const float flip = mw.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
  const float dx = mw.preciseX * flip;
  const float dy = mw.preciseY * flip;
  const Vector2 position = to_pixels(float(mw.mouseX), float(mw.mouseY));
  const bool emulated = mw.which == SDL_TOUCH_MOUSEID;
  // Each axis becomes a press and release of its wheel button, the amount in `factor`.
  auto emit = [&](MouseButton button, float amount) {
    for (const bool pressed : {true, false}) {
      auto out = std::make_unique<InputEventMouseButton>();
      out->button_index = button;
      out->pressed = pressed;
      out->factor = amount;
      out->position = position;
      out->button_mask = mask_from_sdl_state(SDL_GetMouseState(nullptr, nullptr));
      out->set_emulated_from_touch(emulated);
      sink.input(std::move(out));
    }
  };
  // One event can move both axes: y = 2 with x = -0.5 gives press and release of WheelUp with
  // factor 2, then of WheelLeft with factor 0.5. The factor is always positive, as the button
  // tells the direction, and an axis at 0 sends nothing.
  if (dy > 0) emit(MouseButton::WheelUp, dy);
  if (dy < 0) emit(MouseButton::WheelDown, -dy);
  if (dx > 0) emit(MouseButton::WheelRight, dx);
  if (dx < 0) emit(MouseButton::WheelLeft, -dx);
}

void SdlInputTranslator::text_event(const SDL_Event& event, AppEventSink& sink) {
  if (is_other_window(event.text.windowID)) return;
  // The buffer is NUL-terminated within its fixed size; never read past it.
  const char* text = event.text.text;
  const char* end = std::find(text, text + sizeof event.text.text, '\0');
  // Empty text gives no event.
  if (end == text) return;
  auto out = std::make_unique<InputEventText>();
  // Copies the bytes, which SDL supplies as UTF-8, so the new event does not depend on the SDL
  // event's buffer.
  out->text.assign(text, end);
  sink.input(std::move(out));
}

}  // namespace engine

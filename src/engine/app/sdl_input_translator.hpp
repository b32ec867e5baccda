#pragma once
// Turns SDL events into the scene tree's input events and notifications. Kept apart from the
// loop so tests can feed it synthetic SDL events.
//
// Positions become window pixels (the drawable's pixels, the viewport's units), so on a
// high-DPI screen mouse coordinates are scaled by drawable size / window size. Touch fingers
// get small indices (the first finger down is 0, a lifted finger's index is reused). Mouse
// events SDL synthesises from touches are flagged as emulated. Escape and the platform back
// key also raise the back request; losing focus or going to the background cancels every
// touch still down, since its release may never arrive.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/input_event.hpp"
#include "engine/core/math.hpp"

union SDL_Event;

namespace engine {

// Where translated events go; the app forwards them to its SceneTree.
class AppEventSink {
 public:
  virtual ~AppEventSink() = default;
  virtual void input(std::unique_ptr<InputEvent> event) = 0;
  virtual void notification(int what) = 0;
  // The window's size in screen coordinates changed; the app re-reads its drawable size.
  virtual void window_resized(Vector2i window_size) = 0;
  virtual void quit() = 0;
};

class SdlInputTranslator {
 public:
  // Installs the SDL text-input handler (install_sdl_text_input_handler), so text fields can
  // switch the platform's text input on and off.
  SdlInputTranslator();
  // Screen coordinates (window size) and pixels (drawable size) of the window.
  void set_surface_sizes(Vector2i window_size, Vector2i framebuffer_size);
  // Only events of this window are taken (0: any window).
  void set_window_id(std::uint32_t id) { window_id_ = id; }

  void translate(const SDL_Event& event, AppEventSink& sink);

  // Releases every finger still down as a cancelled touch (focus loss, background).
  void cancel_touches(AppEventSink& sink);

  int active_touch_count() const { return int(fingers_.size()); }

 private:
  struct Finger {
    int index = 0;
    Vector2 position;
    std::uint32_t timestamp_ms = 0;
  };

  Vector2 to_pixels(float window_x, float window_y) const;
  Vector2 finger_to_pixels(float normalized_x, float normalized_y) const;
  int lowest_free_index() const;
  void window_event(const SDL_Event& event, AppEventSink& sink);
  void key_event(const SDL_Event& event, AppEventSink& sink);
  void finger_event(const SDL_Event& event, AppEventSink& sink);
  void mouse_button_event(const SDL_Event& event, AppEventSink& sink);
  void mouse_motion_event(const SDL_Event& event, AppEventSink& sink);
  void mouse_wheel_event(const SDL_Event& event, AppEventSink& sink);
  void text_event(const SDL_Event& event, AppEventSink& sink);
  bool is_other_window(std::uint32_t id) const {
    return window_id_ != 0 && id != 0 && id != window_id_;
  }

  Vector2i window_size_{720, 1280};
  Vector2i framebuffer_size_{720, 1280};
  std::uint32_t window_id_ = 0;
  std::map<std::int64_t, Finger> fingers_;  // by SDL finger id
  unsigned emulated_mask_ = 0;
  std::uint32_t last_motion_ms_ = 0;
  std::uint32_t last_emulated_motion_ms_ = 0;
};

// Text fields' requests for text input start and stop SDL's text input (input methods, the
// on-screen keyboard where there is one).
void install_sdl_text_input_handler();

// The engine key for an SDL keycode, Key::None for keys the game does not know.
Key key_from_sdl(std::int32_t sdl_keycode);

}  // namespace engine

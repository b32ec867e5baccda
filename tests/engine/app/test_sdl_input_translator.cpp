// Synthetic SDL events go through SDL's own queue (SDL_PushEvent / SDL_PollEvent) under the
// offscreen video driver, then through the translator.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/sdl_input_translator.hpp"
#include "engine/core/node.hpp"
#include "recording_sink.hpp"

namespace engine {
namespace {

using testing::RecordingSink;

class SdlInputTranslatorTest : public ::testing::Test {
 protected:
  // Starting the video subsystem can queue events of its own. The flush removes them, so the sink
  // sees only what a test pushes.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // A high-DPI window: 360 x 640 points drawn as 720 x 1280 pixels.
    translator.set_surface_sizes({360, 640}, {720, 1280});
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  // SDL copies the event into its queue, so a local one is enough and callers may change theirs
  // and push it again. The result is 1 on success, 0 when a filter dropped the event and negative
  // on failure.
  void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  // Empties the queue in the order of the pushes. Nothing reaches the sink before this runs, so
  // tests call it between the last push and the first check.
  void pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) translator.translate(event, sink);
  }

  // Positions and movements are fractions of the window, from 0 to 1, as SDL reports fingers; the
  // translator turns them into pixels.
  void finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    push(e);
  }
  // Coordinates are in window points, not pixels. The which value separates a real mouse from the
  // one SDL makes out of touches, and state is derived from type so that the two agree.
  void mouse_button(Uint32 type, Uint32 which, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  void key(Uint32 type, SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    push(e);
  }
  // Of the window events used here, only the size change needs data1 and data2, as width and
  // height in points.
  void window_event(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    push(e);
  }

  // Keeps finger indices between events. GoogleTest builds a new fixture for each test, so
  // numbering starts at 0 again.
  SdlInputTranslator translator;
  RecordingSink sink;
};

TEST_F(SdlInputTranslatorTest, FingersGetSmallIndicesInPixels) {
  finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f);
  finger(SDL_FINGERMOTION, 42, 0.2f, 0.1f, 0.1f, 0.0f);
  finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 7, 0.9f, 0.9f);  // takes the freed index 0
  pump();
  ASSERT_EQ(sink.inputs.size(), 5u);

  const auto* first = sink.input_as<InputEventScreenTouch>(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->index, 0);
  EXPECT_TRUE(first->pressed);
  EXPECT_EQ(first->position, Vector2(360, 320));  // normalised × framebuffer pixels

  const auto* second = sink.input_as<InputEventScreenTouch>(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->index, 1);

  const auto* drag = sink.input_as<InputEventScreenDrag>(2);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->index, 1);
  // 0.1 of the 720 pixel width is 72. The tolerance is there because 0.1f is not exact.
  EXPECT_NEAR(drag->relative.x, 72.0f, 1e-3f);

  const auto* release = sink.input_as<InputEventScreenTouch>(3);
  ASSERT_NE(release, nullptr);
  EXPECT_EQ(release->index, 0);
  EXPECT_FALSE(release->pressed);
  EXPECT_FALSE(release->canceled);

  const auto* third = sink.input_as<InputEventScreenTouch>(4);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->index, 0);
  // Three fingers went down and one was lifted, which leaves 42 and 7.
  EXPECT_EQ(translator.active_touch_count(), 2);
}

TEST_F(SdlInputTranslatorTest, MouseFromTouchIsFlaggedAndScaledToPixels) {
  mouse_button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 100, 200);
  mouse_button(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 100, 200);
  mouse_button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 10, 20, 2);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.which = SDL_TOUCH_MOUSEID;
  motion.motion.state = SDL_BUTTON_LMASK;
  motion.motion.x = 5;
  motion.motion.y = 6;
  motion.motion.xrel = 1;
  push(motion);
  pump();
  ASSERT_EQ(sink.inputs.size(), 4u);

  const auto* emulated_down = sink.input_as<InputEventMouseButton>(0);
  ASSERT_NE(emulated_down, nullptr);
  EXPECT_TRUE(emulated_down->emulated_from_touch());
  EXPECT_EQ(emulated_down->button_index, MouseButton::Left);
  EXPECT_EQ(emulated_down->button_mask, unsigned(MOUSE_MASK_LEFT));
  // Twice as many pixels as points in both directions: (100, 200) becomes (200, 400), and below a
  // movement of 1 point becomes 2 pixels.
  EXPECT_EQ(emulated_down->position, Vector2(200, 400));

  const auto* emulated_up = sink.input_as<InputEventMouseButton>(1);
  ASSERT_NE(emulated_up, nullptr);
  // The mask describes the buttons after the event, so the released one is already gone.
  EXPECT_EQ(emulated_up->button_mask, 0u);

  const auto* real = sink.input_as<InputEventMouseButton>(2);
  ASSERT_NE(real, nullptr);
  EXPECT_FALSE(real->emulated_from_touch());
  EXPECT_EQ(real->button_index, MouseButton::Right);
  EXPECT_TRUE(real->double_click);

  const auto* moved = sink.input_as<InputEventMouseMotion>(3);
  ASSERT_NE(moved, nullptr);
  EXPECT_TRUE(moved->emulated_from_touch());
  // The emulated left button was released and the right one is still down, yet only the left bit
  // is set: the mask follows the state field of the motion event itself, not earlier presses.
  EXPECT_EQ(moved->button_mask, unsigned(MOUSE_MASK_LEFT));
  EXPECT_EQ(moved->relative, Vector2(2, 0));
}

TEST_F(SdlInputTranslatorTest, KeysCarryRepeatAndBackKeysRequestBack) {
  key(SDL_KEYDOWN, SDLK_F1);
  key(SDL_KEYDOWN, SDLK_SPACE, /*repeat=*/true);
  key(SDL_KEYDOWN, SDLK_KP_ENTER);
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_ESCAPE, /*repeat=*/true);
  key(SDL_KEYUP, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_AC_BACK);
  key(SDL_KEYDOWN, SDLK_a, false, KMOD_LSHIFT);
  key(SDL_KEYDOWN, SDLK_CAPSLOCK);  // unknown to the game: dropped
  pump();
  // Nine keys were pushed and Caps Lock is dropped, which leaves eight. The table below lists them
  // in push order, so its index is also the sink's index.
  ASSERT_EQ(sink.inputs.size(), 8u);

  struct Expected {
    Key key;
    bool pressed;
    bool echo;
  };
  const Expected expected[] = {
      {Key::F1, true, false},     {Key::Space, true, true},  {Key::KeypadEnter, true, false},
      {Key::Escape, true, false}, {Key::Escape, true, true}, {Key::Escape, false, false},
      {Key::Back, true, false},   {Key::A, true, false},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto* event = sink.input_as<InputEventKey>(i);
    ASSERT_NE(event, nullptr) << i;
    EXPECT_EQ(event->keycode, expected[i].key) << i;
    EXPECT_EQ(event->pressed, expected[i].pressed) << i;
    EXPECT_EQ(event->echo, expected[i].echo) << i;
  }
  EXPECT_TRUE(sink.input_as<InputEventKey>(7)->modifiers.shift);
  // The keycode stays Key::A whatever the case; Shift only shows in the modifiers and in the
  // capital letter here.
  EXPECT_EQ(sink.input_as<InputEventKey>(7)->unicode, U'A');
  // One back request for the Escape press and one for the back key; none for repeat or release.
  EXPECT_EQ(sink.notifications,
            (std::vector<int>{NOTIFICATION_WM_GO_BACK_REQUEST, NOTIFICATION_WM_GO_BACK_REQUEST}));
}

TEST_F(SdlInputTranslatorTest, WindowAndAppEventsBecomeNotifications) {
  finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  // Losing the focus ends the touch with a cancel event, and the finger's slot is freed at once.
  // The motion and release that follow find no known finger and give nothing.
  window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  finger(SDL_FINGERMOTION, 5, 0.6f, 0.5f, 0.1f, 0.0f);  // the cancelled finger is forgotten
  finger(SDL_FINGERUP, 5, 0.6f, 0.5f);
  window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
  window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 700);
  SDL_Event app{};
  app.type = SDL_APP_WILLENTERBACKGROUND;
  push(app);
  app.type = SDL_APP_DIDENTERFOREGROUND;
  push(app);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  pump();

  ASSERT_EQ(sink.inputs.size(), 2u);  // the press and its cancellation, nothing after
  const auto* cancelled = sink.input_as<InputEventScreenTouch>(1);
  ASSERT_NE(cancelled, nullptr);
  EXPECT_TRUE(cancelled->canceled);
  EXPECT_FALSE(cancelled->pressed);
  // The cancel carries the same index as the press, so a receiver can match the two.
  EXPECT_EQ(cancelled->index, 0);
  EXPECT_EQ(translator.active_touch_count(), 0);

  EXPECT_EQ(sink.notifications,
            (std::vector<int>{NOTIFICATION_WM_WINDOW_FOCUS_OUT, NOTIFICATION_WM_WINDOW_FOCUS_IN,
                              NOTIFICATION_APPLICATION_PAUSED, NOTIFICATION_APPLICATION_RESUMED}));
  ASSERT_EQ(sink.resizes.size(), 1u);
  // The size is passed on in points as it came; scaled like a position it would be 800 x 1400.
  EXPECT_EQ(sink.resizes[0], Vector2i(400, 700));
  EXPECT_EQ(sink.quits, 1);
}

TEST_F(SdlInputTranslatorTest, DragVelocityComesFromEventTimestamps) {
  // SDL stamps pushed events itself, so these go to the translator directly.
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 3;
  e.tfinger.x = 0.5f;
  e.common.timestamp = 2000;
  translator.translate(e, sink);
  e.type = SDL_FINGERMOTION;
  e.tfinger.x = 0.6f;
  e.tfinger.dx = 0.1f;
  // Timestamps are in milliseconds, so the drag comes 10 ms after the press.
  e.common.timestamp = 2010;
  translator.translate(e, sink);
  const auto* drag = sink.input_as<InputEventScreenDrag>(1);
  ASSERT_NE(drag, nullptr);
  // 72 / 0.010 s = 7200 pixels per second. The position moves by the same 0.1 as dx, so both
  // describe one movement.
  EXPECT_NEAR(drag->velocity.x, 7200.0f, 1.0f);  // 72 px in 10 ms
  EXPECT_EQ(drag->velocity.y, 0.0f);
}

// The key helper leaves windowID at 0, so these events are built by hand. With the id set to 3,
// the event for window 4 is dropped and the one for window 3 passes; the tests that set no id
// accept events with windowID 0.
TEST_F(SdlInputTranslatorTest, EventsOfAnotherWindowAreIgnored) {
  translator.set_window_id(3);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = 4;
  e.key.keysym.sym = SDLK_SPACE;
  push(e);
  e.key.windowID = 3;
  push(e);
  pump();
  EXPECT_EQ(sink.inputs.size(), 1u);
}

}  // namespace
}  // namespace engine

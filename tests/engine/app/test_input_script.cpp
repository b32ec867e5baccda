/*
 * Feeds small text scripts to the parser and checks the list that comes back: the order of the
 * events, their typed fields and the errors kept beside them. The tests look at ok() or the error
 * list first, then pick events by position and cast them with event_as. Positions need care,
 * because one line can give two events: a wheel line does, and so does a touch line of finger 0.
 * Some expected values rest on state carried from line to line, such as a finger's last position
 * or a mouse button still held.
 */
#include <gtest/gtest.h>

#include "engine/app/input_script.hpp"
#include "engine/core/node.hpp"

namespace engine {
namespace {

template <class T>
const T* event_as(const ScriptedInput& item) {
  // An item without an event, such as a resize or a quit, gives null here instead of a
  // dereference. The pointer is borrowed from the item, so the script must outlive it.
  return item.event ? item.event->as<T>() : nullptr;
}

TEST(InputScript, ParsesEveryKindOfLine) {
  // Besides the events, the text holds a trailing comment, an empty line and one line ending in
  // \r\n; none of them may cause an error.
  const InputScript script = parse_input_script(
      "# a comment line\n"
      "\n"
      "frame 3 touch 1 press 360 900   # trailing comment\n"
      "frame 4 touch 1 drag 370 880\n"
      "frame 5 touch 1 cancel 370 880\n"
      "frame 6 mouse press right 10.5 20\n"
      "frame 6 mouse move 30 40\n"
      "frame 7 mouse wheel down 5 6\n"
      "frame 8 key F1 press\n"
      "frame 8 key enter repeat\n"
      "frame 9 focus_lost\n"
      "frame 9 resize 400 800\r\n"
      "frame 10 quit\n");
  ASSERT_TRUE(script.ok()) << script.errors.front().message;
  // Eleven event lines give twelve events, because the wheel line yields a press and a release.
  // Finger 1 adds no mouse events. The indices below depend on this count.
  ASSERT_EQ(script.events.size(), 12u);

  const auto* press = event_as<InputEventScreenTouch>(script.events[0]);
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(script.events[0].frame, 3u);
  EXPECT_EQ(press->index, 1);
  EXPECT_TRUE(press->pressed);
  EXPECT_EQ(press->position, Vector2(360, 900));

  const auto* drag = event_as<InputEventScreenDrag>(script.events[1]);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->relative, Vector2(10, -20));  // from the finger's last position

  const auto* cancel = event_as<InputEventScreenTouch>(script.events[2]);
  ASSERT_NE(cancel, nullptr);
  EXPECT_TRUE(cancel->canceled);
  EXPECT_FALSE(cancel->pressed);

  const auto* right = event_as<InputEventMouseButton>(script.events[3]);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->button_index, MouseButton::Right);
  EXPECT_EQ(right->button_mask, unsigned(MOUSE_MASK_RIGHT));
  EXPECT_FALSE(right->emulated_from_touch());
  EXPECT_EQ(right->position, Vector2(10.5f, 20));

  const auto* move = event_as<InputEventMouseMotion>(script.events[4]);
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->button_mask, unsigned(MOUSE_MASK_RIGHT));  // still held
  // The press left the mouse at (10.5, 20), so the move to (30, 40) gives 30 - 10.5 = 19.5 and 40
  // - 20 = 20.
  EXPECT_EQ(move->relative, Vector2(19.5f, 20));

  const auto* wheel_press = event_as<InputEventMouseButton>(script.events[5]);
  const auto* wheel_release = event_as<InputEventMouseButton>(script.events[6]);
  ASSERT_NE(wheel_press, nullptr);
  ASSERT_NE(wheel_release, nullptr);
  EXPECT_EQ(wheel_press->button_index, MouseButton::WheelDown);
  EXPECT_TRUE(wheel_press->pressed);
  EXPECT_FALSE(wheel_release->pressed);

  const auto* f1 = event_as<InputEventKey>(script.events[7]);
  const auto* enter = event_as<InputEventKey>(script.events[8]);
  ASSERT_NE(f1, nullptr);
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(f1->keycode, Key::F1);
  EXPECT_FALSE(f1->echo);
  EXPECT_EQ(enter->keycode, Key::Enter);
  EXPECT_TRUE(enter->pressed);
  // A repeat is a press with echo set, not a kind of its own.
  EXPECT_TRUE(enter->echo);

  // From here the items carry no input event; kind tells whether notification or size holds the
  // value.
  EXPECT_EQ(script.events[9].kind, ScriptedInput::Kind::Notification);
  EXPECT_EQ(script.events[9].notification, NOTIFICATION_WM_WINDOW_FOCUS_OUT);
  EXPECT_EQ(script.events[10].kind, ScriptedInput::Kind::Resize);
  EXPECT_EQ(script.events[10].size, Vector2i(400, 800));
  EXPECT_EQ(script.events[11].kind, ScriptedInput::Kind::Quit);
}

TEST(InputScript, FirstFingerAlsoDrivesTheEmulatedMouse) {
  const InputScript script = parse_input_script(
      "frame 1 touch 0 press 10 10\n"
      "frame 2 touch 0 drag 15 12\n"
      "frame 3 touch 0 release 15 12\n"
      "frame 4 touch 1 press 50 50\n");
  ASSERT_TRUE(script.ok());
  ASSERT_EQ(script.events.size(), 7u);  // three touch + three mouse, second finger alone
  // Each line of finger 0 gives its touch event and then the mouse event made from it, so the
  // mouse events sit at 1, 3 and 5.
  const auto* down = event_as<InputEventMouseButton>(script.events[1]);
  const auto* motion = event_as<InputEventMouseMotion>(script.events[3]);
  const auto* up = event_as<InputEventMouseButton>(script.events[5]);
  ASSERT_TRUE(down && motion && up);
  EXPECT_TRUE(down->emulated_from_touch());
  EXPECT_TRUE(down->pressed);
  EXPECT_TRUE(motion->emulated_from_touch());
  EXPECT_EQ(motion->button_mask, unsigned(MOUSE_MASK_LEFT));
  EXPECT_TRUE(up->emulated_from_touch());
  EXPECT_FALSE(up->pressed);
  const auto* second = event_as<InputEventScreenTouch>(script.events[6]);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->index, 1);
}

TEST(InputScript, EscapeAndBackKeysAlsoRaiseTheBackRequest) {
  const InputScript script = parse_input_script(
      "frame 1 key escape press\n"
      "frame 1 key escape repeat\n"
      "frame 2 key back press\n"
      "frame 2 key back release\n");
  ASSERT_TRUE(script.ok());
  int back_requests = 0;
  for (const auto& item : script.events) {
    // The filter keeps key events out of the count, and the check inside fails on a notification
    // of another sort.
    if (item.kind == ScriptedInput::Kind::Notification) {
      EXPECT_EQ(item.notification, NOTIFICATION_WM_GO_BACK_REQUEST);
      ++back_requests;
    }
  }
  EXPECT_EQ(back_requests, 2);  // one per press, none for the repeat or the release
}

// The file order is A, B, C with frames 5, 2, 5. The sort must be stable: B moves to the front,
// while A stays ahead of C.
TEST(InputScript, EventsAreOrderedByFrameKeepingFileOrderWithinAFrame) {
  const InputScript script = parse_input_script(
      "frame 5 key a press\n"
      "frame 2 key b press\n"
      "frame 5 key c press\n");
  ASSERT_TRUE(script.ok());
  ASSERT_EQ(script.events.size(), 3u);
  EXPECT_EQ(event_as<InputEventKey>(script.events[0])->keycode, Key::B);
  EXPECT_EQ(event_as<InputEventKey>(script.events[1])->keycode, Key::A);
  EXPECT_EQ(event_as<InputEventKey>(script.events[2])->keycode, Key::C);
}

TEST(InputScript, BadLinesAreReportedWithTheirNumberAndSkipped) {
  const std::vector<std::string> bad = {
      "touch 0 press 1 2",  // no frame
      "frame 0 quit",       // frames count from 1
      "frame -3 quit",
      "frame x quit",
      "frame 2",                     // no event
      "frame 2 wiggle",              // unknown event
      "frame 2 touch 0 press 1",     // missing y
      "frame 2 touch 99 press 1 2",  // finger out of range
      "frame 2 touch 0 poke 1 2",
      "frame 2 touch 0 press 1 nan",
      "frame 2 touch 0 press 1 1e9",  // beyond any screen
      "frame 2 mouse press thumb 1 2",
      "frame 2 mouse move 1",
      "frame 2 mouse wheel sideways 1 2",
      "frame 2 key nosuchkey press",
      "frame 2 key a tap",
      "frame 2 resize 0 100",
      "frame 2 resize 100",
      "frame 2 quit now",
      "frame 2 back twice",
  };
  std::string text = "frame 1 key space press\n";
  for (const auto& line : bad) text += line + "\n";
  text += "frame 9 key space release\n";

  const InputScript script = parse_input_script(text);
  // One error per bad line, no more: a second error for the same line would shift the entries
  // after it and break the match by index.
  ASSERT_EQ(script.errors.size(), bad.size());
  for (std::size_t i = 0; i < bad.size(); ++i) {
    EXPECT_EQ(script.errors[i].line, int(i) + 2) << bad[i];
    EXPECT_FALSE(script.errors[i].message.empty());
  }
  EXPECT_EQ(script.events.size(), 2u);  // the good lines around them survive
}

TEST(InputScript, MissingFileIsOneError) {
  const InputScript script = load_input_script("/nonexistent/plinvor/input.txt");
  ASSERT_EQ(script.errors.size(), 1u);
  // Lines of a script count from 1, so 0 marks an error that belongs to the file as a whole.
  EXPECT_EQ(script.errors[0].line, 0);
  EXPECT_TRUE(script.events.empty());
}

}  // namespace
}  // namespace engine

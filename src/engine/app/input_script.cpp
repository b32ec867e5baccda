/*
 * Turns a line-based text into a list of timed input events, collecting an error for each line it
 * rejects. load_input_script reads a file and passes its text to parse_input_script, which feeds
 * one Parser line by line and then calls take for the sorted result. Parser::line reads the frame
 * number and hands the remaining words to a handler, which checks them all before it appends an
 * event. Lines must be fed in file order, because drag distances, relative mouse motion and button
 * masks are worked out from what earlier lines left behind.
 */
#include "engine/app/input_script.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/node.hpp"

namespace engine {
namespace {

// Far beyond any screen; keeps scripted positions finite and sane.
constexpr float kMaxCoordinate = 100000.0f;
// Fingers run from 0 to 31, both ends allowed.
constexpr int kMaxFinger = 31;
constexpr std::uint64_t kMaxFrame = std::uint64_t{1} << 40;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// The words are views into the given line, so they are valid only as long as the text behind it.
// Runs of blanks count as one separator, and a blank line gives an empty list.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Trailing blanks leave i equal to start at the end of the line; without this test they would
    // add an empty word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Succeeds only when the whole word is a number that fits T: "12" passes, while "12px" stops at
// 'p' and fails. In that failing case out has already been set to 12, so callers must not use it
// after false. std::from_chars ignores the locale, skips no blanks and takes no leading plus sign.
template <typename T>
bool parse_number(std::string_view word, T& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The finite test matters because std::from_chars also reads "inf" and "nan" as floats.
bool parse_coordinate(std::string_view word, float& out) {
  return parse_number(word, out) && std::isfinite(out) && std::fabs(out) <= kMaxCoordinate;
}

// Builds events line by line; keeps what later lines need (last pointer positions, buttons).
class Parser {
 public:
  // Moves the result out, so it is the last call on a parser. The sort has to be stable: frames 5,
  // 3, 5 become 3, 5, 5 with the two events of frame 5 still in file order, which also keeps a
  // touch ahead of the mouse event made from it.
  InputScript take() {
    std::stable_sort(
        script_.events.begin(), script_.events.end(),
        [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    return std::move(script_);
  }

  // Handles one line of the script. A handler reports a bad line and returns before it adds an
  // event or changes pointer state, so a rejected line does not disturb the ones after it.
  void line(int number, std::string_view text) {
    // A '#' starts a comment wherever it stands, even in the middle of a word.
    if (const auto hash = text.find('#'); hash != std::string_view::npos)
      text = text.substr(0, hash);
    const auto words = split_words(text);
    if (words.empty()) return;
    // Stored before the first possible failure, since fail takes the line number from here.
    line_ = number;
    std::uint64_t frame = 0;
    // The count is tested first, so words[0] here and words[1] and words[2] below exist.
    if (words.size() < 3 || lower(words[0]) != "frame") {
      return fail("expected \"frame <N> <event> ...\"");
    }
    // The unsigned type makes "-1" fail in parsing, and the range test then rejects 0.
    if (!parse_number(words[1], frame) || frame < 1 || frame > kMaxFrame) {
      return fail("frame must be a whole number from 1");
    }
    // Every event added for this line is stamped with this frame, including the extra ones a touch
    // or a back key brings.
    frame_ = frame;
    const std::string kind = lower(words[2]);
    const std::vector<std::string_view> args(words.begin() + 3, words.end());
    if (kind == "touch") return touch(args);
    if (kind == "mouse") return mouse(args);
    if (kind == "key") return key(args);
    if (kind == "resize") return resize(args);
    if (kind == "quit") return args.empty() ? add_quit() : fail("quit takes no arguments");
    // Reached only for names the tests above did not take; these notifications come without
    // arguments.
    if (const auto what = notification_named(kind)) {
      return args.empty() ? add_notification(*what) : fail(kind + " takes no arguments");
    }
    fail("unknown event \"" + std::string(words[2]) + "\"");
  }

  void fail(std::string message) { script_.errors.push_back({line_, std::move(message)}); }

 private:
  // Expects a name already in lower case, as line passes it. The table is built on the first call
  // and kept.
  static std::optional<int> notification_named(const std::string& name) {
    static const std::map<std::string, int> kNames = {
        {"back", NOTIFICATION_WM_GO_BACK_REQUEST},
        {"focus_lost", NOTIFICATION_WM_WINDOW_FOCUS_OUT},
        {"focus_gained", NOTIFICATION_WM_WINDOW_FOCUS_IN},
        {"paused", NOTIFICATION_APPLICATION_PAUSED},
        {"resumed", NOTIFICATION_APPLICATION_RESUMED},
        {"close", NOTIFICATION_WM_CLOSE_REQUEST},
    };
    const auto it = kNames.find(name);
    if (it == kNames.end()) return std::nullopt;
    return it->second;
  }

  void add_input(std::shared_ptr<InputEvent> event) {
    ScriptedInput item;
    item.frame = frame_;
    item.kind = ScriptedInput::Kind::Input;
    item.event = std::move(event);
    script_.events.push_back(std::move(item));
  }

  void add_notification(int what) {
    ScriptedInput item;
    item.frame = frame_;
    item.kind = ScriptedInput::Kind::Notification;
    item.notification = what;
    script_.events.push_back(std::move(item));
  }

  void add_quit() {
    ScriptedInput item;
    item.frame = frame_;
    item.kind = ScriptedInput::Kind::Quit;
    script_.events.push_back(std::move(item));
  }

  // Handles one touch and, for finger 0, the emulated mouse event that follows it. Press at 10 20
  // and then drag to 15 26: the drag's relative is (5, 6), and so is that of the emulated motion,
  // because the press also set emulated_position_.
  void touch(const std::vector<std::string_view>& args) {
    int finger = 0;
    if (args.size() != 4) return fail("touch needs: <finger> press|release|cancel|drag <x> <y>");
    if (!parse_number(args[0], finger) || finger < 0 || finger > kMaxFinger) {
      return fail("finger must be 0 to " + std::to_string(kMaxFinger));
    }
    Vector2 position;
    if (!parse_coordinate(args[2], position.x) || !parse_coordinate(args[3], position.y)) {
      return fail("touch position must be two numbers");
    }
    const std::string action = lower(args[1]);
    if (action == "drag") {
      auto drag = std::make_shared<InputEventScreenDrag>();
      drag->index = finger;
      drag->position = position;
      const auto last = fingers_.find(finger);
      // Must come before the position is overwritten on the next line. A drag with no known
      // earlier position keeps the relative value the event was made with.
      if (last != fingers_.end()) drag->relative = position - last->second;
      // Stored even without a press before it, so a second drag is measured from the first.
      fingers_[finger] = position;
      add_input(drag);
      if (finger == 0) mouse_motion(position, true);
      return;
    }
    if (action != "press" && action != "release" && action != "cancel") {
      return fail("touch action must be press, release, cancel or drag");
    }
    auto event = std::make_shared<InputEventScreenTouch>();
    event->index = finger;
    event->position = position;
    event->pressed = action == "press";
    event->canceled = action == "cancel";
    if (event->pressed) {
      fingers_[finger] = position;
    } else {
      // Release and cancel forget the finger, so a later drag is not measured from where this
      // touch ended.
      fingers_.erase(finger);
    }
    add_input(event);
    if (finger == 0)
      mouse_button(MouseButton::Left, event->pressed, position, true, event->canceled);
  }

  void mouse(const std::vector<std::string_view>& args) {
    if (args.empty()) return fail("mouse needs: press|release|move|wheel ...");
    const std::string action = lower(args[0]);
    std::vector<std::string_view> rest(args.begin() + 1, args.end());
    bool emulated = false;
    // The optional last word is removed before the words are counted, so "move 10 20 emulated"
    // leaves two in rest and passes the same test as "move 10 20".
    if (!rest.empty() && lower(rest.back()) == "emulated") {
      emulated = true;
      rest.pop_back();
    }
    Vector2 position;
    if (action == "move") {
      if (rest.size() != 2) return fail("mouse move needs: <x> <y> [emulated]");
      if (!parse_coordinate(rest[0], position.x) || !parse_coordinate(rest[1], position.y)) {
        return fail("mouse position must be two numbers");
      }
      return mouse_motion(position, emulated);
    }
    if (action != "press" && action != "release" && action != "wheel") {
      return fail("mouse action must be press, release, move or wheel");
    }
    if (rest.size() != 3) return fail("mouse " + action + " needs: <button> <x> <y>");
    if (!parse_coordinate(rest[1], position.x) || !parse_coordinate(rest[2], position.y)) {
      return fail("mouse position must be two numbers");
    }
    const std::string button = lower(rest[0]);
    if (action == "wheel") {
      static const std::map<std::string, MouseButton> kWheel = {{"up", MouseButton::WheelUp},
                                                                {"down", MouseButton::WheelDown},
                                                                {"left", MouseButton::WheelLeft},
                                                                {"right", MouseButton::WheelRight}};
      const auto it = kWheel.find(button);
      if (it == kWheel.end()) return fail("wheel direction must be up, down, left or right");
      // A wheel step arrives as a press and a release, like a click of a wheel button.
      mouse_button(it->second, true, position, emulated, false);
      mouse_button(it->second, false, position, emulated, false);
      return;
    }
    static const std::map<std::string, MouseButton> kButtons = {{"left", MouseButton::Left},
                                                                {"right", MouseButton::Right},
                                                                {"middle", MouseButton::Middle}};
    const auto it = kButtons.find(button);
    if (it == kButtons.end()) return fail("mouse button must be left, right or middle");
    mouse_button(it->second, action == "press", position, emulated, false);
  }

  // Wheel directions have no mask bit here: they give 0, so a wheel step leaves the held buttons
  // as they are.
  static unsigned mask_of(MouseButton button) {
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

  void mouse_button(MouseButton button, bool pressed, Vector2 position, bool emulated,
                    bool canceled) {
    // Real and emulated buttons have separate masks, so a button held by one does not show up in
    // the events of the other. The mask is updated before it is copied into the event and thus
    // shows the state after it: pressing right while left is held reports both bits.
    unsigned& mask = emulated ? emulated_mask_ : mouse_mask_;
    mask = pressed ? (mask | mask_of(button)) : (mask & ~mask_of(button));
    auto event = std::make_shared<InputEventMouseButton>();
    event->button_index = button;
    event->pressed = pressed;
    event->canceled = canceled;
    event->position = position;
    event->button_mask = mask;
    event->set_emulated_from_touch(emulated);
    (emulated ? emulated_position_ : mouse_position_) = position;
    add_input(event);
  }

  // The relative motion runs from the last position of the same source, real or emulated, whether
  // a button or a motion event set it. last is a reference into the parser, so it may be
  // overwritten only after the difference is taken.
  void mouse_motion(Vector2 position, bool emulated) {
    auto event = std::make_shared<InputEventMouseMotion>();
    Vector2& last = emulated ? emulated_position_ : mouse_position_;
    event->position = position;
    event->relative = position - last;
    event->button_mask = emulated ? emulated_mask_ : mouse_mask_;
    event->set_emulated_from_touch(emulated);
    last = position;
    add_input(event);
  }

  void key(const std::vector<std::string_view>& args) {
    if (args.size() != 2) return fail("key needs: <name> press|release|repeat");
    const auto keycode = key_from_script_name(args[0]);
    if (!keycode) return fail("unknown key \"" + std::string(args[0]) + "\"");
    const std::string action = lower(args[1]);
    if (action != "press" && action != "release" && action != "repeat") {
      return fail("key action must be press, release or repeat");
    }
    auto event = std::make_shared<InputEventKey>();
    event->keycode = *keycode;
    // A repeat counts as pressed and is told apart from a first press by echo.
    event->pressed = action != "release";
    event->echo = action == "repeat";
    const auto code = static_cast<std::uint32_t>(*keycode);
    // Keys numbered below Key::Special carry their character code, with letters in upper case: A
    // is 65 and becomes 97, 'a'. Other keys get no character.
    if (code < static_cast<std::uint32_t>(Key::Special))
      event->unicode = char32_t(std::tolower(int(code)));
    add_input(event);
    // The request follows the key event in the same frame. A repeat raises none, so a held key
    // asks to go back once.
    if (action == "press" && (*keycode == Key::Escape || *keycode == Key::Back)) {
      add_notification(NOTIFICATION_WM_GO_BACK_REQUEST);
    }
  }

  void resize(const std::vector<std::string_view>& args) {
    Vector2i size;
    // The count is tested before args[0] and args[1] are read.
    if (args.size() != 2 || !parse_number(args[0], size.x) || !parse_number(args[1], size.y) ||
        size.x < 1 || size.y < 1 || size.x > 16384 || size.y > 16384) {
      return fail("resize needs a width and height of 1 to 16384 pixels");
    }
    ScriptedInput item;
    item.frame = frame_;
    item.kind = ScriptedInput::Kind::Resize;
    item.size = size;
    script_.events.push_back(std::move(item));
  }

  InputScript script_;
  int line_ = 0;
  // Frame of the line being parsed.
  std::uint64_t frame_ = 1;
  // Last position by finger number, for fingers pressed or dragged and not yet released or
  // cancelled.
  std::map<int, Vector2> fingers_;
  Vector2 mouse_position_;
  Vector2 emulated_position_;
  unsigned mouse_mask_ = 0;
  unsigned emulated_mask_ = 0;
};

}  // namespace

// Looks the name up in lower case, in a table built on the first call. The function keys count up
// from Key::F1, so those twelve values must be consecutive: "F10" becomes "f10", stored at i = 9
// as F1 + 9. Letters map to their upper-case character code and digits to their own.
std::optional<Key> key_from_script_name(std::string_view name) {
  static const std::map<std::string, Key> kKeys = [] {
    std::map<std::string, Key> keys = {
        {"escape", Key::Escape},       {"back", Key::Back},
        {"enter", Key::Enter},         {"kp_enter", Key::KeypadEnter},
        {"space", Key::Space},         {"tab", Key::Tab},
        {"backspace", Key::Backspace}, {"left", Key::Left},
        {"right", Key::Right},         {"up", Key::Up},
        {"down", Key::Down},
    };
    for (int i = 0; i < 12; ++i) {
      keys["f" + std::to_string(i + 1)] =
          static_cast<Key>(static_cast<std::uint32_t>(Key::F1) + std::uint32_t(i));
    }
    for (char c = 'a'; c <= 'z'; ++c) keys[std::string(1, c)] = static_cast<Key>(std::toupper(c));
    for (char c = '0'; c <= '9'; ++c) keys[std::string(1, c)] = static_cast<Key>(c);
    return keys;
  }();
  const auto it = kKeys.find(lower(name));
  if (it == kKeys.end()) return std::nullopt;
  return it->second;
}

// Splits at newlines and counts every line from 1, blank ones included, so error numbers match the
// file. The last line needs no newline: a failed find gives npos, which std::min cuts to the
// text's size, and the loop ends there.
InputScript parse_input_script(std::string_view text) {
  Parser parser;
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    parser.line(++number, line);
    if (end == text.size()) break;
    start = end + 1;
  }
  return parser.take();
}

InputScript load_input_script(const std::string& path) {
  // Binary mode leaves line endings as they are in the file; parse_input_script drops the '\r'
  // itself.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    InputScript script;
    script.errors.push_back({0, "cannot read input script \"" + path + "\""});
    return script;
  }
  std::ostringstream text;
  text << file.rdbuf();
  // The temporary string lives until the parser returns, and the result holds no views into it.
  return parse_input_script(text.str());
}

}  // namespace engine

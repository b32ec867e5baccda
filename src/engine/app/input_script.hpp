#pragma once
// Scripted input for tests and the developer tool: a small text format, one event per line,
// each tied to the frame whose input pass receives it.
//
//   # comment; blank lines are ignored
//   frame <N> touch <finger> press|release|cancel <x> <y>
//   frame <N> touch <finger> drag <x> <y>
//   frame <N> mouse press|release left|right|middle <x> <y> [emulated]
//   frame <N> mouse move <x> <y> [emulated]
//   frame <N> mouse wheel up|down|left|right <x> <y>
//   frame <N> key <name> press|release|repeat
//   frame <N> back | focus_lost | focus_gained | paused | resumed | close
//   frame <N> resize <width> <height>
//   frame <N> quit
//
// Frames count from 1 (the first frame processed). Positions are in window pixels, the
// viewport's own units. Key names: escape, back, enter, kp_enter, space, tab, backspace,
// left, right, up, down, f1 … f12, a … z, 0 … 9 (any case). A touch of finger 0 also
// produces the mouse event the platform emulates from it (flagged as emulated), as SDL does
// for real touches. Escape and back keys also raise the platform back request, as in the app.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input_event.hpp"
#include "engine/core/math.hpp"

namespace engine {

struct ScriptedInput {
  enum class Kind { Input, Notification, Resize, Quit };

  std::uint64_t frame = 1;
  Kind kind = Kind::Input;
  std::shared_ptr<const InputEvent> event;  // Kind::Input; clone it before handing it on
  int notification = 0;                     // Kind::Notification
  Vector2i size;                            // Kind::Resize
};

struct InputScriptError {
  int line = 0;  // 1-based
  std::string message;
};

struct InputScript {
  std::vector<ScriptedInput> events;  // sorted by frame, file order kept within a frame
  std::vector<InputScriptError> errors;

  bool ok() const { return errors.empty(); }
};

// Parses the whole text; bad lines are reported and skipped, good ones kept.
InputScript parse_input_script(std::string_view text);

// Reads and parses a file; an unreadable file is one error on line 0.
InputScript load_input_script(const std::string& path);

// Key named as in the script format, or nullopt.
std::optional<Key> key_from_script_name(std::string_view name);

}  // namespace engine

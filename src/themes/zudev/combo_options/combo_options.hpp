#pragma once
// The clay combo paint's developer preview: a button on the developer menu that puts the
// running round at combo 50 in the clay look and runs the combo paint's demo, so the paint can
// be seen without playing up to a high combo. Nothing in the game installs it; the tool's clay
// scene does. Both operations keep no state of their own.

#include <string_view>

#include "engine/core/math.hpp"
#include "engine/time/task.hpp"

namespace play {
class DeveloperCommands;
}

namespace themes {

class ClayGameExtension;

namespace combo_options {

// Not an interface text: the same in every language.
inline constexpr std::string_view PREVIEW_TITLE = "Zudev-Kleckse testen";
inline constexpr std::string_view PREVIEW_NAME = "ClayComboPreview";
// In the developer menu's panel units.
inline constexpr engine::Rect2 PREVIEW_RECT{26, 444, 568, 66};
inline constexpr int PREVIEW_COMBO = 50;

// Puts the preview button on the game's developer menu; nothing without the developer tools or
// before the game's start-up has ended.
void install(ClayGameExtension& game);

// Brings a round to play (starting one from the home page or the result screen), makes it a
// developer round in the clay look at combo 50 with no placement since the last clear, and
// three frames later runs the demo of the clay view's combo paint; returns when the demo has
// ended. Without a clay view there is no demo.
engine::Task<> show_preview(ClayGameExtension& game, play::DeveloperCommands& commands);

}  // namespace combo_options
}  // namespace themes

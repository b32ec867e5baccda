#pragma once
// The settings page, built into the emptied front-end page for the route "settings". It has two
// faces on one card:
//
//   SettingsCard      (42, 24) 636 wide; 716 tall from a round, 690 from home
//   SettingsTitle     "Einstellungen"
//   PageBack          the close button at (568, 56), 76 x 76
//   MuteSwitch, HapticsSwitch, MotionChoice   the three toggles at y 166
//   from a round:     ResumeGame, RestartGame, MainMenu
//   from home:        DevelopmentData (the data choice), ResetProgress (the progress reset)
//
// The hidden developer zone, when the tools are built in, lies over the card's top-left corner
// and is added after the title so that it takes the touch first.

#include <functional>
#include <string>

#include "engine/render/control.hpp"
#include "play/components.hpp"
#include "play/play_view.hpp"
#include "play/settings_commands.hpp"
#include "play/shell_commands.hpp"
#include "shell/kit/button_glyphs.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"

namespace shell {

inline constexpr int SETTINGS_CONFIRM_HAPTIC_MS = 24;

// What the settings page needs of the front end around it.
struct SettingsPageServices {
  const play::PlayView* view = nullptr;
  play::ShellCommands* shell = nullptr;
  play::SettingsCommands* settings = nullptr;
  play::Components* components = nullptr;
  engine::Control* page = nullptr;  // emptied for the route "settings"
  ButtonKit buttons;
  GlyphPlace glyphs;
  LabelPlace labels;
  // The hidden developer zone on the page (nothing without the tools).
  std::function<void(engine::Control& page)> add_developer_access;
  // The home face's two actions.
  std::function<void()> show_development_data;
  std::function<void()> ask_progress_reset;
};

// "Spieldaten · Ein" or "Spieldaten · Aus". The recorder's text wins in a developer build;
// otherwise the stored choice counts.
std::string development_data_button_text(const play::PlayView& view,
                                         const play::PlaytestRecorder& recorder);

void build_settings_page(const SettingsPageServices& services, bool from_game);

}  // namespace shell

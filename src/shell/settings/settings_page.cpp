/*
 * Builds the shared part of the page (card, title, close button, toggles) and then the face chosen
 * by from_game. The result lives only as children of the page; nothing is returned or remembered.
 * The callbacks run long after the build, so they hold copies of the pointers from the services,
 * and the objects behind those pointers must outlive the page. The view, shell, settings,
 * components and page pointers must be set before the call.
 */
#include "shell/settings/settings_page.hpp"

#include <memory>

#include "engine/render/simple_controls.hpp"
#include "play/playtest_recorder.hpp"
#include "shell/kit/settings_toggle.hpp"

namespace shell {
namespace {

void add_round_face(const SettingsPageServices& s, const game::ShellColors& colors) {
  struct Row {
    const char* name;
    const char* title;
    float y;
    bool primary;
    const char* glyph;
    void (play::ShellCommands::*action)();
  };
  // The rows stand 126 apart and are 108 tall, leaving 18 between them. The last ends at 698,
  // inside the taller card, which reaches down to 24 + 716 = 740.
  static constexpr Row kRows[] = {
      {"ResumeGame", "Weiterspielen", 338, true, "play",
       &play::ShellCommands::resume_from_settings},
      {"RestartGame", "Neustart", 464, false, "replay",
       &play::ShellCommands::restart_from_settings},
      {"MainMenu", "Hauptmenü", 590, false, "home", &play::ShellCommands::home_from_settings},
  };
  for (const Row& row : kRows) {
    // The handler outlives this call, so it captures the pointer and the method by value, not the
    // services reference.
    play::ShellCommands* shell = s.shell;
    const auto action = row.action;
    MenuPressButton* button = shell_button(
        *s.page, row.title, {{100, row.y}, {520, 108}}, [shell, action] { (shell->*action)(); },
        s.buttons, row.primary, 32);
    button->set_name(row.name);
    // The icon follows the button's fill: the primary button needs the ink made for it, the others
    // take the normal one.
    menu_action_icon(*button, row.glyph, row.primary ? colors.button_ink : colors.ink, s.glyphs);
  }
}

void add_home_face(const SettingsPageServices& s, const game::ShellColors& colors) {
  // Both texts stay German in every language: they have no entry in the text table.
  MenuPressButton* data = shell_button(
      *s.page, development_data_button_text(*s.view, s.components->recorder.get()),
      {{100, 330}, {520, 108}}, s.show_development_data, s.buttons, false, 27);
  data->set_name("DevelopmentData");
  MenuPressButton* reset = shell_button(*s.page, "Fortschritt zurücksetzen",
                                        {{100, 450}, {520, 108}}, s.ask_progress_reset, s.buttons,
                                        false, 25);
  reset->set_name("ResetProgress");
  menu_action_icon(*reset, "replay", colors.ink, s.glyphs);
}

}  // namespace

std::string development_data_button_text(const play::PlayView& view,
                                         const play::PlaytestRecorder& recorder) {
  const std::string recorder_text = recorder.data_option_text();
  if (!recorder_text.empty()) return recorder_text;
  // Only the exact value "yes" reads as "Ein"; an empty choice, or one not made yet, reads as
  // "Aus".
  return std::string("Spieldaten · ") +
         (view.records().development_data_choice == "yes" ? "Ein" : "Aus");
}

void build_settings_page(const SettingsPageServices& s, bool from_game) {
  const game::ShellColors colors = s.buttons.colors;
  engine::Control& page = *s.page;

  auto card = std::make_unique<engine::Panel>();
  card->set_name("SettingsCard");
  card->set_style(style_box(colors.bg, 28));
  card->set_position({42, 24});
  // The home face ends at 450 + 108 = 558 and gets by with the shorter card.
  card->set_size({636, from_game ? 716.0f : 690.0f});
  card->set_mouse_filter(engine::MouseFilter::Ignore);
  page.add_child(std::move(card));
  make_label(page, "Einstellungen", {{112, 54}, {440, 72}}, 42, colors.ink, true, s.labels)
      ->set_name("SettingsTitle");
  // Calling an empty std::function would throw, so the optional step is tested first.
  if (s.add_developer_access) s.add_developer_access(page);

  MenuPressButton* close =
      shell_button(page, "", {{568, 56}, {76, 76}}, [shell = s.shell] { shell->settings_back(); },
                   s.buttons);
  close->set_name("PageBack");
  // Back to 76 tall after the shell button's minimum height.
  close->set_size({76, 76});
  menu_action_icon(*close, "close", colors.ink, s.glyphs);

  const board::Records& records = s.view->records();
  play::SettingsCommands* settings = s.settings;
  play::Components* components = s.components;
  // The setting stores silence while the switch shows sound, so the value is negated both ways: a
  // stored true shows the switch off, and turning it on stores false.
  settings_toggle(
      page, "MuteSwitch", "Ton", "sound", {100, 166}, !records.setting_muted,
      [settings](bool on) { settings->set_setting(play::Setting::Muted, !on); }, s.buttons,
      s.glyphs);
  settings_toggle(
      page, "HapticsSwitch", "Vibration", "vibration", {278, 166}, records.setting_haptics,
      [settings, components](bool on) {
        // Turning the switch off gives no pulse.
        settings->set_setting(play::Setting::Haptics, on);
        // The confirmation comes once the setting is on.
        if (on) components->haptics.get().pulse(SETTINGS_CONFIRM_HAPTIC_MS);
      },
      s.buttons, s.glyphs);
  // Negated like the sound switch: animations on means reduced motion off.
  settings_toggle(
      page, "MotionChoice", "Animationen", "motion", {456, 166}, !records.setting_reduced_motion,
      [settings, components](bool on) {
        // The setting is stored before the lights are synchronised, so that the sync comes after
        // the new value is in place.
        settings->set_setting(play::Setting::ReducedMotion, !on);
        components->combo_energy.get().sync_combo_lights();
      },
      s.buttons, s.glyphs);

  if (from_game) {
    add_round_face(s, colors);
  } else {
    add_home_face(s, colors);
  }
}

}  // namespace shell

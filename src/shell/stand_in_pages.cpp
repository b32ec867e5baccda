// STAND-IN page of the front end, built on the real page frame and kit: the settings page with
// its three toggles, the hidden developer zone and the in-game buttons. The settings page issue
// replaces it.

#include <memory>
#include <string>

#include "engine/render/button.hpp"
#include "engine/render/simple_controls.hpp"
#include "play/components.hpp"
#include "shell/developer_access.hpp"
#include "shell/front_end_shell.hpp"
#include "shell/haptics.hpp"
#include "shell/kit/secret_developer_access.hpp"
#include "shell/kit/settings_toggle.hpp"
#include "shell/text/interface_language.hpp"

namespace shell {

// Adds the settings controls to page_ one after another, then the three round buttons when opened
// from a game. The callbacks reach this object's own members, through this or through pointers to
// them, so the shell must live at least as long as the controls it puts on the page.
void FrontEndShell::build_stand_in_settings(bool from_game) {
  const game::ShellColors colors = shell_colors();
  auto card = std::make_unique<engine::Panel>();
  card->set_name("SettingsCard");
  card->set_style(style_box(colors.bg, 28));
  card->set_position({42, 24});
  // The extra height makes room for the round buttons: the last ends at 590 + 108 = 698 and the
  // card at 740.
  card->set_size({636, from_game ? 716.0f : 690.0f});
  card->set_mouse_filter(engine::MouseFilter::Ignore);
  page_->add_child(std::move(card));
  label(*page_, "Einstellungen", {{112, 54}, {440, 72}}, 42, colors.ink)->set_name("SettingsTitle");
  // A null result means that no zone was added, so there is no signal to connect.
  if (SecretDeveloperAccess* zone = add_secret_developer_access(*page_)) {
    zone->unlocked.connect([this] { open_secret_developer_tools(); });
  }

  MenuPressButton* close =
      shell_button(*page_, "", {{568, 56}, {76, 76}}, [this] { shell_.settings_back(); });
  close->set_name("PageBack");
  // Set again because the shell button brings its own minimum height, which would leave the cross
  // on a button that is not square.
  close->set_size({76, 76});
  const GlyphPlace glyphs = glyph_place();
  menu_action_icon(*close, "close", colors.ink, glyphs);

  const ButtonKit buttons = button_kit();
  const board::Records& records = view_.records();
  // Plain pointers to the members let the toggle handlers copy what they need instead of referring
  // to locals that are gone when they run.
  play::SettingsCommands* settings = &settings_;
  play::Components* components = &components_;
  // The switch means sound on, the setting means muted, hence the negation on reading and on
  // writing.
  settings_toggle(
      *page_, "MuteSwitch", "Ton", "sound", {100, 166}, !records.setting_muted,
      [settings](bool on) { settings->set_setting(play::Setting::Muted, !on); }, buttons, glyphs);
  settings_toggle(
      *page_, "HapticsSwitch", "Vibration", "vibration", {278, 166}, records.setting_haptics,
      [settings, components](bool on) {
        // Stored first, so the pulse below runs with vibration already enabled; switching off
        // stays silent.
        settings->set_setting(play::Setting::Haptics, on);
        // The confirmation comes once the setting is on.
        if (on) components->haptics.get().pulse(HAPTIC_CONFIRM_MS);
      },
      buttons, glyphs);
  settings_toggle(
      *page_, "MotionChoice", "Animationen", "motion", {456, 166}, !records.setting_reduced_motion,
      [settings, components](bool on) {
        // The switch shows animations, the setting their reduction, so switching on stores false.
        // The combo lights are synchronised only after that.
        settings->set_setting(play::Setting::ReducedMotion, !on);
        components->combo_energy.get().sync_combo_lights();
      },
      buttons, glyphs);

  // From home there is no round to resume, restart or leave, so the page ends with the toggles.
  if (!from_game) return;
  struct Row {
    const char* name;
    const char* title;
    float y;
    bool primary;
    const char* glyph;
    void (play::ShellCommands::*action)();
  };
  const Row rows[] = {
      {"ResumeGame", "Weiterspielen", 338, true, "play",
       &play::ShellCommands::resume_from_settings},
      {"RestartGame", "Neustart", 464, false, "replay",
       &play::ShellCommands::restart_from_settings},
      {"MainMenu", "Hauptmenü", 590, false, "home", &play::ShellCommands::home_from_settings},
  };
  for (const Row& row : rows) {
    play::ShellCommands* shell = &shell_;
    // The table is a local array that ends with this call, so the handler must hold a copy of the
    // method pointer, not a reference to the row.
    const auto action = row.action;
    // Only the first row is primary, which makes resuming the emphasised choice.
    MenuPressButton* button = shell_button(
        *page_, row.title, {{100, row.y}, {520, 108}}, [shell, action] { (shell->*action)(); },
        row.primary, 32);
    button->set_name(row.name);
    menu_action_icon(*button, row.glyph, row.primary ? colors.button_ink : colors.ink, glyphs);
  }
}

}  // namespace shell

/*
 * Lays out the updates page at fixed positions and later fills it from an update status. The
 * builder keeps no pointers for the refresh: apply_update_status finds the controls again by the
 * names set here, so a name changed in one place only leaves that control without updates. The
 * status line and three of the buttons start with empty text and stay blank until the first
 * apply_update_status after the build.
 */
#include "shell/updates/updates_page.hpp"

#include <memory>
#include <string>

#include "engine/render/button.hpp"
#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "shell/kit/update_screen_poll.hpp"

namespace shell {

void build_updates_page(const UpdatesPageServices& s) {
  const game::ShellColors& colors = s.buttons.colors;
  engine::Control& page = *s.page;

  auto card = std::make_unique<engine::Panel>();
  card->set_name("UpdatesCard");
  card->set_style(style_box(colors.card, 28));
  card->set_position({42, 24});
  card->set_size({636, 990});
  // The card (y 24 to 1014) lies under all the buttons, so it must not take their presses.
  card->set_mouse_filter(engine::MouseFilter::Ignore);
  page.add_child(std::move(card));

  make_label(page, "Updates", {{84, 52}, {552, 70}}, 42, colors.ink, true, s.labels)
      ->set_name("UpdatesTitle");
  make_label(page, "Plinvor " + std::string(s.app_version), {{84, 125}, {552, 44}}, 27,
             colors.muted, true, s.labels)
      ->set_name("UpdatesVersion");
  engine::Label* status =
      make_label(page, "", {{100, 184}, {520, 100}}, 30, colors.ink, true, s.labels);
  status->set_name("UpdateStatus");
  status->set_autowrap(true);

  struct Row {
    const char* name;
    const char* title;
    float y;
    bool primary;
    int text_size;
    const std::function<void()>* action;
  };
  // Rows step by 122, a height of 108 and a gap of 14; the last ends at 770, just above the info
  // text at 777. The permission row has its title here because a refresh changes only its
  // visibility.
  const Row rows[] = {
      {"UpdateAction", "", 296, true, 30, &s.primary_action},
      {"UpdateEnabled", "", 418, false, 26, &s.toggle_notifications},
      {"UpdateWifi", "", 540, false, 26, &s.toggle_wifi},
      {"UpdatePermission", "Android-Mitteilungen erlauben", 662, false, 24, &s.open_permissions},
  };
  for (const Row& row : rows) {
    MenuPressButton* button = shell_button(page, row.title, {{100, row.y}, {520, 108}},
                                           *row.action, s.buttons, row.primary, row.text_size);
    button->set_name(row.name);
  }

  engine::Label* info = make_label(
      page, "Plinvor sucht Updates automatisch.\nAndroid fragt vor der Installation.",
      {{100, 777}, {520, 86}}, 24, colors.muted, true, s.labels);
  info->set_name("UpdatesInfo");
  info->set_autowrap(true);
  shell_button(page, "Zurück", {{100, 882}, {520, 108}}, s.back, s.buttons, false, 28)
      ->set_name("UpdatesBack");

  // Added last, when every control a refresh looks up is already in place.
  page.add_child(
      std::make_unique<UpdateScreenPoll>(s.refresh, UpdateScreenPoll::WhilePaused::Run));
}

void apply_update_status(engine::Control& page, const UpdateStatus& status, bool plugin_present) {
  auto* label = dynamic_cast<engine::Label*>(page.find_child("UpdateStatus", false));
  // The status label stands for the whole page: without it no button is looked up either.
  if (label == nullptr) return;
  label->set_text(update_status_text(status));
  const auto button = [&page](const char* name) {
    return dynamic_cast<engine::Button*>(page.find_child(name, false));
  };
  // Each button is looked up on its own, so a missing one does not stop the rest. Without the
  // plugin both switches still show their state but cannot be pressed.
  if (engine::Button* enabled = button("UpdateEnabled")) {
    enabled->set_text(update_notifications_text(status));
    enabled->set_disabled(!plugin_present);
  }
  if (engine::Button* wifi = button("UpdateWifi")) {
    wifi->set_text(update_wifi_text(status));
    wifi->set_disabled(!plugin_present);
  }
  if (engine::Button* action = button("UpdateAction")) {
    action->set_text(update_action_text(status));
    action->set_disabled(update_action_disabled(status, plugin_present));
  }
  if (engine::Button* permission = button("UpdatePermission")) {
    permission->set_visible(update_permission_visible(status, plugin_present));
  }
}

}  // namespace shell

#pragma once
// The updates page (route "updates"): what the updater plugin reports, one action and two
// switches, built into the emptied front-end page:
//
//   UpdatesCard        (42, 24) 636 x 990
//   UpdatesTitle, UpdatesVersion ("Plinvor " and the version)
//   UpdateStatus       (100, 184) 520 x 100, the state's line
//   UpdateAction       y 296, primary     UpdateEnabled   y 418
//   UpdateWifi         y 540              UpdatePermission y 662 (hidden until the refresh)
//   UpdatesInfo        (100, 777)
//   UpdatesBack        "Zurück" at y 882
//   UpdateScreenPoll   the half-second refresh
//
// The refresh (`apply_update_status`) fills the texts and switches. Only "Zurück" has an entry
// in the text table; the rest reads in German in every language.

#include <functional>
#include <string_view>

#include "engine/render/control.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"
#include "shell/updates/update_status.hpp"

namespace shell {

struct UpdatesPageServices {
  engine::Control* page = nullptr;  // emptied for the route "updates"
  ButtonKit buttons;
  LabelPlace labels;
  std::string_view app_version;
  std::function<void()> primary_action;
  std::function<void()> toggle_notifications;
  std::function<void()> toggle_wifi;
  std::function<void()> open_permissions;
  std::function<void()> back;
  std::function<void()> refresh;  // every poll
};

void build_updates_page(const UpdatesPageServices& services);
// Steps 5 to 8 of a refresh on the updates page: nothing without its status label.
void apply_update_status(engine::Control& page, const UpdateStatus& status, bool plugin_present);

}  // namespace shell

#pragma once
// The updater plugin's report as the game reads it (pure): its status JSON merged over the
// defaults key by key, and the texts and switches of the updates page that follow from it.
//
// The plugin lies outside the game, so its report is checked: a key of the wrong type keeps
// its default, and the progress is a finite number from 0 to 100 whatever was sent.

#include <optional>
#include <string>
#include <string_view>

namespace shell {

inline constexpr std::string_view UPDATE_DESKTOP_STATE = "desktop";

struct UpdateStatus {
  bool enabled = true;        // automatic checks with notifications
  bool wifi_only = false;     // automatic downloads over Wi-Fi only
  std::string state{UPDATE_DESKTOP_STATE};
  bool ready = false;         // a verified update waits to be installed
  bool available = false;     // a newer version can be downloaded
  bool notifications = true;  // the system lets the app notify
  std::optional<std::string> version;
  double progress = 0;  // percent, 0 to 100

  bool operator==(const UpdateStatus&) const = default;
};

// The defaults with every key of `status_json` that is there and of its type; the defaults
// alone when the text is not one JSON object.
UpdateStatus read_update_status(std::string_view status_json);

// The status line of the updates page.
std::string update_status_text(const UpdateStatus& status);
// "Jetzt installieren", "Update laden" or "Nach Updates suchen".
std::string update_action_text(const UpdateStatus& status);
// Without the plugin, and while it checks, downloads or verifies, the action waits.
bool update_action_disabled(const UpdateStatus& status, bool plugin_present);
std::string update_notifications_text(const UpdateStatus& status);
std::string update_wifi_text(const UpdateStatus& status);
// The way to the system's notification settings: only when the checks are on and the system
// does not let the app notify.
bool update_permission_visible(const UpdateStatus& status, bool plugin_present);
// The home page's badge: while an update is available or ready.
bool update_badge_visible(const UpdateStatus& status);

}  // namespace shell

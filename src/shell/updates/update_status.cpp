/*
 * Turns the updater's JSON report into a status, and that status into the German texts and button
 * states of the updates page. Reading is tolerant: a field that is missing or has the wrong type
 * keeps its default while the others are still taken. The remaining functions depend only on their
 * arguments and change nothing, so they can be called on every refresh.
 */
#include "shell/updates/update_status.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/os/json.hpp"

namespace shell {
namespace {

// Only a real JSON boolean counts; the number 1 or the string "true" leaves the flag as it was.
void read_flag(const engine::Json& report, const char* key, bool& out) {
  const auto found = report.find(key);
  if (found != report.end() && found->is_boolean()) out = found->get<bool>();
}

// An empty result means missing or not a string, which keeps it distinct from a string that is
// present but empty.
std::optional<std::string> read_text(const engine::Json& report, const char* key) {
  const auto found = report.find(key);
  if (found == report.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

UpdateStatus read_update_status(std::string_view status_json) {
  UpdateStatus status;
  const engine::JsonParseResult parsed = engine::json_parse(status_json);
  // Broken JSON and valid JSON of another kind, such as [1], both end here with the defaults.
  if (!parsed.ok() || !parsed.value->is_object()) return status;
  const engine::Json& report = *parsed.value;
  read_flag(report, "enabled", status.enabled);
  read_flag(report, "wifi_only", status.wifi_only);
  read_flag(report, "ready", status.ready);
  read_flag(report, "available", status.available);
  read_flag(report, "notifications", status.notifications);
  // A missing state keeps the default one, whereas a missing version below is stored as no
  // version.
  if (std::optional<std::string> state = read_text(report, "state")) {
    status.state = std::move(*state);
  }
  status.version = read_text(report, "version");
  const auto progress = report.find("progress");
  if (progress != report.end() && progress->is_number()) {
    const double value = progress->get<double>();
    // A report of 140 becomes 100 and one of -5 becomes 0. The finite check comes first because
    // clamp would let a NaN through, and the later conversion to int needs a number in range.
    if (std::isfinite(value)) status.progress = std::clamp(value, 0.0, 100.0);
  }
  return status;
}

// States are matched exactly, and an unknown or empty one falls through to the connection message
// at the end. The texts that name a version simply end without it when none was reported.
std::string update_status_text(const UpdateStatus& status) {
  const std::string_view state = status.state;
  const std::string version = status.version.value_or("");
  if (state == "desktop") return "Updates sind in der Android-App verfügbar.";
  if (state == "off") return "Automatische Update-Prüfung wartet.";
  if (state == "idle") return "Neue Versionen werden automatisch geprüft.";
  if (state == "waiting_wifi") return "Wartet auf WLAN für den Download …";
  if (state == "waiting_network") return "Wartet auf eine Internetverbindung …";
  if (state == "checking") return "Prüft im Hintergrund auf Updates …";
  if (state == "current") return "Du hast die aktuelle Version.";
  if (state == "available") return "Neue Version zum Download\n" + version;
  if (state == "downloading") {
    // Cut, not rounded: 99.9 % is not done yet.
    return "Update wird geladen … " + std::to_string(int(status.progress)) + " %";
  }
  if (state == "verifying") return "Download wird geprüft …";
  if (state == "ready") return "Bereit zur Installation\nVersion " + version;
  if (state == "storage") return "Für das Update fehlt freier Speicher.";
  if (state == "rejected") return "Die Datei passt nicht zu Plinvor.";
  return "Keine Verbindung.\nPlinvor versucht es später erneut.";
}

std::string update_action_text(const UpdateStatus& status) {
  // Both flags may be set at once; installing then wins over downloading.
  if (status.ready) return "Jetzt installieren";
  if (status.available) return "Update laden";
  return "Nach Updates suchen";
}

bool update_action_disabled(const UpdateStatus& status, bool plugin_present) {
  // The button is blocked while a check, download or verification is running, and without a
  // plugin, since a press could reach nobody.
  return !plugin_present || status.state == "checking" || status.state == "downloading" ||
         status.state == "verifying";
}

std::string update_notifications_text(const UpdateStatus& status) {
  return std::string("Benachrichtigungen: ") + (status.enabled ? "Ein" : "Aus");
}

std::string update_wifi_text(const UpdateStatus& status) {
  return std::string("Automatisch laden: ") + (status.wifi_only ? "nur WLAN" : "auch mobil");
}

// With enabled set and notifications not set, this is true as long as there is a plugin to ask; it
// turns false once notifications are reported as set.
bool update_permission_visible(const UpdateStatus& status, bool plugin_present) {
  return plugin_present && status.enabled && !status.notifications;
}

bool update_badge_visible(const UpdateStatus& status) {
  return status.available || status.ready;
}

}  // namespace shell

// The updates page and the home badge over the updater plugin: none on the desktop, and a fake
// one that plays every other state; and the reader of the plugin's report, which keeps each key
// of the wrong type at its default and the progress in range.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/os/platform_plugins.hpp"
#include "engine/render/button.hpp"
#include "engine/render/label.hpp"
#include "front_end_fixture.hpp"
#include "shell/updates/update_status.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class FakeUpdater final : public engine::PlatformPlugin {
 public:
  std::string status = "{}";
  std::vector<std::string> calls;  // every operation but the status
  // Counted apart from the calls, so a test can show that polling has stopped without the reads
  // cluttering the list of operations.
  int status_reads = 0;

  std::string_view name() const override { return engine::UPDATER_PLUGIN_NAME; }
  bool has_operation(std::string_view) const override { return true; }
  engine::Json call(std::string_view operation, const engine::Json& arguments) override {
    if (operation == "status_json") {
      ++status_reads;
      return status;
    }
    // A boolean argument becomes part of the recorded text, so set_enabled with false is stored as
    // "set_enabled false"; an argument of another type leaves no trace.
    calls.push_back(std::string(operation) +
                    (arguments.is_boolean() ? (arguments.get<bool>() ? " true" : " false") : ""));
    return nullptr;
  }
  // Compares the whole recorded text, so an operation sent with a boolean matches only with its "
  // true" or " false" suffix.
  int count(std::string_view operation) const {
    int n = 0;
    for (const std::string& call : calls) n += call == operation ? 1 : 0;
    return n;
  }
};

class UpdatesTest : public shell::testing::FrontEndFixture {
 public:
  // The registration outlives a single test, so it is removed here; otherwise the next test would
  // start with this fake. This also runs when nothing was installed.
  ~UpdatesTest() override { engine::unregister_platform_plugin(engine::UPDATER_PLUGIN_NAME); }

  // The local shared pointer ends on return, so the reference is valid only while the registration
  // keeps the plugin alive.
  FakeUpdater& install_plugin() {
    auto plugin = std::make_shared<FakeUpdater>();
    plugin_ = plugin.get();
    engine::register_platform_plugin(plugin);
    return *plugin_;
  }
  // Rounds to the nearest whole frame: 0.6 s gives 36 frames. Without the 0.5, a quotient just
  // below a whole number would lose one.
  void seconds(double duration) {
    for (int i = 0; i < int(duration / kFrame + 0.5); ++i) tree_.process_frame(kFrame);
  }
  // Searches the current page on each call, as showing another page can replace the widgets. The
  // result is null when the name is absent or is no button.
  engine::Button* button(std::string_view name) {
    return dynamic_cast<engine::Button*>(front_end_->frontend_page()->find_child(name, false));
  }
  std::string status_line() {
    auto* label = dynamic_cast<engine::Label*>(
        front_end_->frontend_page()->find_child("UpdateStatus", false));
    return label == nullptr ? std::string() : label->get_text();
  }
  engine::Control* badge() {
    return front_end_->frontend_page()->get_node_as<engine::Control>("Settings/UpdateBadge");
  }

  FakeUpdater* plugin_ = nullptr;
};

TEST_F(UpdatesTest, WithoutThePluginThePageShowsTheDesktopStateAndWaits) {
  view_.saved.development_data_choice = "no";
  open();
  front_end_->show_home();
  ASSERT_NE(badge(), nullptr);
  EXPECT_FALSE(badge()->is_visible());
  front_end_->show_updates();
  ASSERT_EQ(front_end_->route(), "updates");
  EXPECT_EQ(status_line(), "Updates sind in der Android-App verfügbar.");
  EXPECT_EQ(button("UpdateAction")->get_text(), "Nach Updates suchen");
  // With no report the switches still show the defaults, here checks on and mobile loading
  // allowed, though they cannot be pressed.
  EXPECT_EQ(button("UpdateEnabled")->get_text(), "Benachrichtigungen: Ein");
  EXPECT_EQ(button("UpdateWifi")->get_text(), "Automatisch laden: auch mobil");
  for (const char* name : {"UpdateAction", "UpdateEnabled", "UpdateWifi"}) {
    EXPECT_TRUE(button(name)->is_disabled()) << name;
  }
  EXPECT_FALSE(button("UpdatePermission")->is_visible());
  // Only "Zurück" is translated.
  shell::init_device_language("en");
  front_end_->show_updates();
  EXPECT_EQ(status_line(), "Updates sind in der Android-App verfügbar.");
  EXPECT_NE(button("UpdatesBack")->get_text(), "Zurück");
  // The device language is not part of the fixture, so German is restored for the later tests that
  // compare German texts.
  shell::init_device_language("de");
  front_end_->navigate_back();
  EXPECT_EQ(commands_.calls.back(), "home");
}

TEST_F(UpdatesTest, ThePageFollowsThePluginOnEveryPoll) {
  view_.saved.development_data_choice = "no";
  FakeUpdater& plugin = install_plugin();
  plugin.status = R"({"state":"downloading","progress":42.7,"available":true})";
  open();
  front_end_->show_updates();
  // No frame has run yet, so showing the page must itself read the report. The percentage is cut,
  // not rounded: 42.7 shows as 42.
  EXPECT_EQ(status_line(), "Update wird geladen … 42 %");
  EXPECT_EQ(button("UpdateAction")->get_text(), "Update laden");
  EXPECT_TRUE(button("UpdateAction")->is_disabled());
  EXPECT_FALSE(button("UpdateEnabled")->is_disabled());

  // The half-second poll picks up the next report, also while the game is paused.
  plugin.status = R"({"state":"available","available":true,"version":"3.10","wifi_only":true})";
  tree_.set_paused(true);
  // 36 frames pass the half-second mark once, enough for one poll.
  seconds(0.6);
  tree_.set_paused(false);
  EXPECT_EQ(status_line(), "Neue Version zum Download\n3.10");
  EXPECT_FALSE(button("UpdateAction")->is_disabled());
  EXPECT_EQ(button("UpdateWifi")->get_text(), "Automatisch laden: nur WLAN");

  // The primary action and the switches ask the plugin, each with the opposite value.
  button("UpdateAction")->pressed.emit();
  button("UpdateEnabled")->pressed.emit();
  button("UpdateWifi")->pressed.emit();
  // The report has no "enabled" key, so it counts as true and the press sends false; wifi_only was
  // reported true and also flips to false.
  EXPECT_EQ(plugin.calls,
            (std::vector<std::string>{"download_now", "set_enabled false", "set_wifi_only false"}));

  // A page that was replaced is not refreshed any more.
  front_end_->show_settings(false);
  // Taken after the settings page is up, so only reads caused by the explicit refresh or the
  // following 60 frames would show.
  const int reads = plugin.status_reads;
  front_end_->refresh_updates();
  seconds(1.0);
  EXPECT_EQ(plugin.status_reads, reads);
}

TEST_F(UpdatesTest, ThePermissionButtonShowsOnlyWhileChecksAreOnAndNotificationsAreNot) {
  FakeUpdater& plugin = install_plugin();
  open();
  struct Row {
    const char* status;
    bool shown;
  };
  for (const Row& row : {Row{R"({"enabled":false,"notifications":false})", false},
                         Row{R"({"enabled":true,"notifications":false})", true},
                         Row{R"({"enabled":true,"notifications":true})", false}}) {
    SCOPED_TRACE(row.status);
    plugin.status = row.status;
    front_end_->show_updates();
    EXPECT_EQ(button("UpdatePermission")->is_visible(), row.shown);
  }
  // The last row left the button hidden; emitting the signal directly reaches its handler all the
  // same.
  button("UpdatePermission")->pressed.emit();
  EXPECT_EQ(plugin.calls.back(), "open_notification_settings");
}

TEST_F(UpdatesTest, AReadyVersionIsOfferedOnceAndOnlyAfterTheDataChoice) {
  FakeUpdater& plugin = install_plugin();
  plugin.status = R"({"state":"ready","ready":true,"version":"3.10"})";
  open();
  // The first launch: no choice yet, so no install however often the home page polls.
  front_end_->show_home();
  seconds(2.0);
  EXPECT_EQ(plugin.count("install_ready"), 0);
  EXPECT_TRUE(badge()->is_visible());

  // The home page is still open, so a later poll notices the choice. The remaining polls of the
  // two seconds must not ask again.
  view_.saved.development_data_choice = "no";
  seconds(2.0);
  EXPECT_EQ(plugin.count("install_ready"), 1);
  // The prompted version is kept in the bridge, so showing the home page anew does not repeat the
  // request.
  front_end_->show_home();
  seconds(1.0);
  EXPECT_EQ(plugin.count("install_ready"), 1);
  EXPECT_EQ(front_end_->update_bridge().prompted_version(), "3.10");

  // 3.11 differs from the remembered 3.10, which allows one more request.
  plugin.status = R"({"state":"ready","ready":true,"version":"3.11"})";
  seconds(1.0);
  EXPECT_EQ(plugin.count("install_ready"), 2);

  // The updates page asks as well; the player's own press asks again whatever was asked.
  plugin.status = R"({"state":"ready","ready":true,"version":"3.12"})";
  front_end_->show_updates();
  seconds(1.0);
  EXPECT_EQ(plugin.count("install_ready"), 3);
  EXPECT_EQ(button("UpdateAction")->get_text(), "Jetzt installieren");
  button("UpdateAction")->pressed.emit();
  EXPECT_EQ(plugin.count("install_ready"), 4);
  // Never while the shell is busy (a round being started).
  plugin.status = R"({"state":"ready","ready":true,"version":"3.13"})";
  // 3.13 has not been offered yet, so only the busy flag can hold the request back.
  view_.busy = true;
  seconds(1.0);
  EXPECT_EQ(plugin.count("install_ready"), 4);
  view_.busy = false;
}

TEST(UpdateStatusReader, EachKeyKeepsItsDefaultOnAMismatchAndTheProgressStaysInRange) {
  const shell::UpdateStatus defaults;
  struct Row {
    const char* report;
    double progress;
    bool enabled;
    std::string state;
  };
  // Text that is not a JSON object gives all defaults, while a wrong type affects only its own
  // key. Progress is clamped, -5 to 0 and 250 to 100, but 1e400 exceeds a double and falls back to
  // 0 rather than 100.
  const Row rows[] = {
      {"not json", 0, true, "desktop"},
      {"[1, 2]", 0, true, "desktop"},
      {R"({"progress": 42.7, "enabled": false, "state": "idle"})", 42.7, false, "idle"},
      {R"({"progress": "NaN", "enabled": "no", "state": 7})", 0, true, "desktop"},
      {R"({"progress": -5})", 0, true, "desktop"},
      {R"({"progress": 250})", 100, true, "desktop"},
      {R"({"progress": 1e400})", 0, true, "desktop"},
      {R"({"progress": 99})", 99, true, "desktop"},
      {R"({"progress": null, "enabled": null})", 0, true, "desktop"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.report);
    const shell::UpdateStatus status = shell::read_update_status(row.report);
    EXPECT_DOUBLE_EQ(status.progress, row.progress);
    EXPECT_EQ(status.enabled, row.enabled);
    EXPECT_EQ(status.state, row.state);
  }
  // A version that is no text is absent; an unknown state reads as no connection.
  shell::UpdateStatus odd = shell::read_update_status(R"({"version": 3.1, "state": "gone"})");
  EXPECT_FALSE(odd.version.has_value());
  EXPECT_EQ(shell::update_status_text(odd),
            "Keine Verbindung.\nPlinvor versucht es später erneut.");
  // The version is still absent from the read above, so the text ends right after "Version ".
  odd.state = "ready";
  EXPECT_EQ(shell::update_status_text(odd), "Bereit zur Installation\nVersion ");
  odd.state = "downloading";
  // Rounding would show 100 % before the download is complete; cutting keeps it at 99.
  odd.progress = 99.99;
  EXPECT_EQ(shell::update_status_text(odd), "Update wird geladen … 99 %");
}

}  // namespace

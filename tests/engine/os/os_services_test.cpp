/*
 * Covers the small system services: system facts, clipboard and vibration, URL checks, platform
 * plugins, the save dialog, and hashing with random numbers. The tests run without a window, so
 * they rely on headless behaviour such as fixed screen values, recorded vibrations and a dialog
 * that cancels. The plugin registry, the GPU name and the vibration record outlive a single call,
 * so tests set or clear them before they check.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/os/os_info.hpp"
#include "engine/os/platform_plugins.hpp"
#include "engine/os/save_file_dialog.hpp"
#include "engine/os/secure_random.hpp"
#include "engine/os/sha256.hpp"
#include "temp_folder.hpp"

namespace engine {
namespace {

TEST(OsInfo, FactsAreAvailableWithoutAWindow) {
  EXPECT_EQ(os_name(), "Linux");
  EXPECT_EQ(engine_version(), PLINVOR_VERSION_TEXT);
  EXPECT_FALSE(engine_name().empty());
  EXPECT_GT(process_id(), 0);
  EXPECT_FALSE(device_name().empty());
  EXPECT_FALSE(cpu_name().empty());
  EXPECT_GT(memory_in_use_bytes(), 0u);
  EXPECT_EQ(locale_language_code().empty(), false);
  const ScreenInfo screen = screen_info();
  // Without a window the screen facts fall back to fixed values, 720 by 1280 at scale 1.
  EXPECT_EQ(screen.safe_area.width, 720);
  EXPECT_EQ(screen.safe_area.height, 1280);
  EXPECT_EQ(screen.scale, 1.0);
  set_gpu_name("Test GPU");
  EXPECT_EQ(gpu_name(), "Test GPU");
}

TEST(OsInfo, FeatureTagsFollowTheBuildSwitch) {
  EXPECT_TRUE(has_feature("linux"));
  // The tag is compared with the build's macro, so the test holds with the switch on or off.
  EXPECT_EQ(has_feature("plinvor_dev"), PLINVOR_FEATURE_DEV != 0);
  EXPECT_EQ(DEVELOPER_TOOLS_ENABLED, PLINVOR_DEVELOPER_TOOLS_ENABLED != 0);
}

TEST(OsInfo, HeadlessClipboardAndVibrationRecord) {
  ASSERT_TRUE(clipboard_set("Bericht äöü"));
  EXPECT_EQ(clipboard_get(), "Bericht äöü");
  // The record keeps growing across calls, so it is emptied before the count is checked.
  clear_recorded_vibrations();
  vibrate(30, 0.5);
  vibrate(12);
  const auto calls = recorded_vibrations();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].duration_ms, 30);
  EXPECT_EQ(calls[1].duration_ms, 12);
}

TEST(OsInfo, OnlyPlainHttpsUrlsQualify) {
  EXPECT_TRUE(is_openable_url("https://example.org/path?q=1"));
  // Refused are other schemes, a missing host, and spaces, newlines or quotes inside the address.
  // The scheme must also be in lower case.
  for (const char* url : {"http://example.org", "file:///etc/passwd", "https://", "javascript:x",
                          "https://a b", "https://a\n", "https://x\"; rm", "HTTPS://x"})
    EXPECT_FALSE(is_openable_url(url)) << url;
  EXPECT_FALSE(open_url("file:///etc/passwd"));
}

TEST(PlatformPlugins, NoneOnDesktopAndRegisteredOnesAreFound) {
  EXPECT_EQ(find_platform_plugin(UPDATER_PLUGIN_NAME), nullptr);
  // Asking about a plugin that is not registered answers false instead of failing.
  EXPECT_FALSE(plugin_has_operation(UPDATER_PLUGIN_NAME, "get_status"));

  struct FakeUpdater : PlatformPlugin {
    std::string_view name() const override { return UPDATER_PLUGIN_NAME; }
    bool has_operation(std::string_view op) const override { return op == "get_status"; }
    Json call(std::string_view op, const Json&) override {
      return op == "get_status" ? Json{{"state", "idle"}} : Json();
    }
  };
  register_platform_plugin(std::make_shared<FakeUpdater>());
  EXPECT_TRUE(plugin_has_operation(UPDATER_PLUGIN_NAME, "get_status"));
  EXPECT_FALSE(plugin_has_operation(UPDATER_PLUGIN_NAME, "install"));
  EXPECT_EQ(find_platform_plugin(UPDATER_PLUGIN_NAME)->call("get_status", {})["state"], "idle");
  // The registry is shared by the whole process; leaving the fake in it would break the check for
  // no plugin at the top if the test were repeated.
  unregister_platform_plugin(UPDATER_PLUGIN_NAME);
  EXPECT_FALSE(has_platform_plugin(UPDATER_PLUGIN_NAME));
}

TEST(SaveFileDialog, ChecksTheChosenName) {
  plinvor::test::TempFolder folder;
  SaveFileRequest request;
  request.proposed_name = "plinvor-report.zip";
  request.folder = folder.path();
  // With sub really there, "sub/report.zip" is refused for leaving the folder itself, not because
  // a folder is missing.
  ASSERT_TRUE(std::filesystem::create_directories(folder / "sub"));
  { std::ofstream(folder / "taken.zip") << "x"; }

  // A name without an extension gets .zip before the check for an existing file, so "taken"
  // collides with taken.zip just as the full name does.
  const std::pair<const char*, SaveFileCheck> cases[] = {
      {"report.zip", SaveFileCheck::Ok},
      {"report", SaveFileCheck::Ok},
      {"", SaveFileCheck::EmptyName},
      {"../report.zip", SaveFileCheck::OutsideFolder},
      {"sub/report.zip", SaveFileCheck::OutsideFolder},
      {"..", SaveFileCheck::OutsideFolder},
      {".hidden.zip", SaveFileCheck::UnsafeName},
      {"a;rm -rf.zip", SaveFileCheck::UnsafeName},
      {"bericht\xc3\xa4.zip", SaveFileCheck::UnsafeName},
      {"taken.zip", SaveFileCheck::NeedsConfirmation},
      {"taken", SaveFileCheck::NeedsConfirmation},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(check_save_choice(request, name, false).check, expected) << name;
  EXPECT_EQ(check_save_choice(request, "report", false).path, folder / "report.zip");
  // The last argument says the user has confirmed overwriting, which turns NeedsConfirmation into
  // Ok.
  EXPECT_EQ(check_save_choice(request, "taken.zip", true).check, SaveFileCheck::Ok);
}

TEST(SaveFileDialog, HeadlessDefaultCancels) {
  bool answered = false;
  // The headless dialog must answer before ask returns: the callback refers to a local variable
  // that is checked right afterwards.
  save_file_dialog().ask(SaveFileRequest{}, [&answered](const SaveFileAnswer& answer) {
    answered = true;
    EXPECT_TRUE(answer.cancelled);
  });
  EXPECT_TRUE(answered);
}

TEST(Crypto, Sha256AndSecureRandom) {
  // This is the well-known SHA-256 test vector for "abc".
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  Sha256 incremental;
  // Feeding the text in pieces must give the same digest as hashing it at once.
  incremental.update("a");
  incremental.update("bc");
  EXPECT_EQ(digest_hex(incremental.finish()), sha256_hex("abc"));
  const std::string id = secure_random_hex(16);
  // 16 random bytes become 32 hex digits. Two equal draws of 128 bits are too unlikely to matter
  // for the next check.
  EXPECT_EQ(id.size(), 32u);
  EXPECT_NE(id, secure_random_hex(16));
  EXPECT_NE(secure_random_u64(), secure_random_u64());
}

}  // namespace
}  // namespace engine

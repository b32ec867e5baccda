// The one back rule that the system back request and Escape share, in the running game: each
// row starts a launch, brings it to a page, sends back requests at the given times and reads
// the route and what was stored afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/records.hpp"
#include "diagnostics/uploads/round_upload.hpp"
#include "engine/core/scene_tree.hpp"
#include "game_harness.hpp"
#include "shell/front_end_shell.hpp"

namespace game::testing {
namespace {

// Frames of 1/60 s: 6 make 100 ms, 12 make 200 ms.
int frames_for_ms(int ms) {
  // Integer division drops the fraction: 84 ms gives 5040 / 1000 = 5 frames, and anything under 17
  // ms gives none.
  return int(ms * 60 / 1000);
}

// Rows are filled by position, so a new or moved field has to be matched in the whole table.
struct BackRow {
  const char* name;
  bool first_launch;  // no stored development-data choice
  // Runs before route_before is checked, and may use ASSERT because it returns void.
  std::function<void(GameHarness&)> bring;
  const char* route_before;
  // Has to ascend, since the loop turns the difference between neighbours into frames to run.
  std::vector<int> request_ms;  // times of the requests, from the first
  bool by_escape;
  const char* route_after;  // "" while no page shows
  std::function<void(GameHarness&)> check_after;
};

// The button is never released here, so the piece is still held when the row's first request
// arrives.
void hold_a_piece(GameHarness& h) {
  ASSERT_TRUE(h.start_round());
  h.mouse_button(h.slot_point(0), true);
  h.frames(1);
  ASSERT_EQ(h.game().active_piece(), 0);
}

TEST(GameBackRule, EachPageAndDialogAnswersTheBackRequest) {
  const auto nothing = [](GameHarness&) {};
  const auto unpaused = [](GameHarness& h) { EXPECT_FALSE(h.tree().is_paused()); };
  const std::vector<BackRow> rows = {
      {"home does nothing", false, nothing, "home", {0}, false, "home",
       [](GameHarness& h) { EXPECT_EQ(h.game().shell_mode(), "home"); }},
      {"loading does nothing", false,
       [](GameHarness& h) {
         h.game()._request_start();
         // A single frame, so that the request still meets the loading page; route_before confirms
         // it.
         h.frames(1);
       },
       "loading", {0}, false, "loading", nothing},
      {"play: a second request 100 ms later is ignored", false,
       [](GameHarness& h) { ASSERT_TRUE(h.start_round()); }, "", {0, 100}, false, "settings",
       [](GameHarness& h) { EXPECT_TRUE(h.tree().is_paused()); }},
      {"play: a second request 200 ms later resumes", false,
       [](GameHarness& h) { ASSERT_TRUE(h.start_round()); }, "", {0, 200}, false, "", unpaused},
      {"Escape shares the window", false,
       [](GameHarness& h) { ASSERT_TRUE(h.start_round()); }, "", {0, 100}, true, "settings",
       nothing},
      {"settings from home lead home", false,
       [](GameHarness& h) { h.game().shell()->show_settings(false); }, "settings", {0}, false,
       "home", nothing},
      {"the reset dialog closes, the settings stay", false,
       [](GameHarness& h) {
         h.game().shell()->show_settings(false);
         h.game().shell()->ask_progress_reset();
         ASSERT_EQ(h.game().shell()->progress_reset_stage(), 1);
       },
       "settings", {0}, false, "settings",
       [](GameHarness& h) {
         // The route is "settings" both before and after, so only the stage falling from 1 to 0
         // and the missing dialog show that the request did something.
         EXPECT_EQ(h.game().shell()->progress_reset_stage(), 0);
         EXPECT_EQ(h.game().shell()->progress_reset_dialog(), nullptr);
       }},
      {"a held piece goes back, no settings", false, hold_a_piece, "", {0}, false, "",
       [](GameHarness& h) {
         // hold_a_piece left slot 0 active; -1 means that no piece is held any more.
         EXPECT_EQ(h.game().active_piece(), -1);
         EXPECT_FALSE(h.tree().is_paused());
       }},
      {"the next request opens the settings", false, hold_a_piece, "", {0, 200}, false,
       "settings", nothing},
      {"a level page leads to the achievements page", false,
       [](GameHarness& h) { h.game().shell()->show_achievement_levels(1); },
       "achievement_levels", {0}, false, "challenges", nothing},
      {"and the achievements page home", false,
       [](GameHarness& h) { h.game().shell()->show_achievement_levels(1); },
       "achievement_levels", {0, 200}, false, "home", nothing},
      {"the high scores page leads home", false,
       [](GameHarness& h) { h.game().shell()->show_highscores(); }, "scores", {0}, false, "home",
       nothing},
      {"the first consent page stores no", true, nothing, "data_privacy", {0}, false, "home",
       [](GameHarness& h) {
         // This is the choice in memory; the loop checks the stored one after closing the game.
         EXPECT_EQ(h.game().records().development_data_choice, "no");
         auto* uploader = dynamic_cast<diagnostics::uploads::RoundUpload*>(
             &h.game().components().uploader.get());
         ASSERT_NE(uploader, nullptr);
         EXPECT_FALSE(uploader->enabled());
       }},
  };
  for (const BackRow& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    // The flag is static, so it is set before the harness is built and cleared right after, or
    // later launches would ask as well.
    GameHarness::ask_development_data = row.first_launch;
    GameHarness h(folder.path());
    GameHarness::ask_development_data = false;
    Game& g = h.game();
    const std::string stored_before = g.records().development_data_choice;
    row.bring(h);
    // A failed ASSERT inside bring leaves only that callable, so the loop has to look for it
    // before going on with a half-prepared game.
    if (::testing::Test::HasFatalFailure()) continue;
    ASSERT_EQ(g.shell()->route(), row.route_before);
    int last_ms = 0;
    for (const int at : row.request_ms) {
      // The first request is at 0 and runs no frames; a second at 200 runs 12 first.
      h.frames(frames_for_ms(at - last_ms));
      last_ms = at;
      if (row.by_escape) {
        h.key(engine::Key::Escape);
        h.frames(1);
        // The key press needs a frame of its own, counted as 16 ms. A request at 100 then waits
        // for 84 ms, which is 5 frames, and with the key's frame the two presses are 6 frames
        // apart, as with direct calls.
        last_ms += 16;
      } else {
        g._navigate_back();
      }
    }
    EXPECT_EQ(g.shell()->route(), row.route_after);
    row.check_after(h);
    if (!row.first_launch) {
      EXPECT_EQ(g.records().development_data_choice, stored_before);
    } else {
      // The game is shut down before its records file is read, so the check sees what the next
      // launch would load.
      h.close();
      const board::Records stored =
          board::RecordsFile(folder.path() / std::string(board::RECORDS_FILE_NAME))
              .load_records();
      EXPECT_EQ(stored.development_data_choice, "no");
    }
  }
}

}  // namespace
}  // namespace game::testing

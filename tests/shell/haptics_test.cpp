// Haptics: the pulse of each placement, the follow-up of a multi-line clear 0.104 s later on a
// timer that stands still while the game is paused, every case that drops the follow-up, and no
// pulse at all on a desktop or with the setting off. Pulses are read back from the OS layer's
// recording vibration call.

#include "shell/haptics.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/shape.hpp"
#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/os/os_info.hpp"
#include "fake_play.hpp"

namespace {

using shell::testing::FakePlayView;

// The follow-up wait of 0.104 s falls between the sixth frame (0.100 s) and the seventh (0.117 s).
constexpr double kFrame = 1.0 / 60.0;

// The lengths in milliseconds of all pulses since the last clear, in the order sent. Reading does
// not empty the record, so a later call in the same test returns the earlier pulses too.
std::vector<int> pulses() {
  std::vector<int> out;
  for (const engine::VibrationCall& call : engine::recorded_vibrations()) {
    EXPECT_EQ(call.amplitude, -1.0) << "every pulse uses the device's default strength";
    out.push_back(call.duration_ms);
  }
  return out;
}

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record is shared by all tests in the process, so it is emptied before and after each
    // one.
    engine::clear_recorded_vibrations();
    tree_.set_headless(true);
    host_ = tree_.get_root()->add_child(std::make_unique<engine::Node>("Host"));
    view_.mode = "play";
    // With no cell occupied, a cleared line would count as a board clear and give 67 instead of
    // the usual pulse.
    view_.board.occupied[20] = true;  // a board with a piece on it
  }
  void TearDown() override { engine::clear_recorded_vibrations(); }

  // The platform name is passed in, so one test run can act as a phone, a browser or a desktop.
  shell::ShellHaptics make(std::string os = "Android") { return {view_, *host_, std::move(os)}; }
  void frames(int count) {
    for (int i = 0; i < count; ++i) tree_.process_frame(kFrame);
  }

  engine::SceneTree tree_;
  engine::Node* host_ = nullptr;
  FakePlayView view_;
};

TEST(HapticProfile, PulsePerLineCountAndBoardClear) {
  struct Case {
    int lines;
    bool board_clear;
    bool on;
    int ms;
  };
  // Strength grows by 10 ms a line from 30 and stays at 60 from four lines on. A board clear gives
  // 67 whatever the number of lines. With the setting off the length is 0.
  const Case cases[] = {
      {0, false, true, 17},
      {1, false, true, 30},
      {2, false, true, 40},
      {3, false, true, 50},
      {4, false, true, 60},
      {7, false, true, 60},
      {1, true, true, 67},
      {2, true, true, 67},
      // A board clear needs a line; the flag alone changes nothing.
      {0, true, true, 17},
      {2, false, false, 0},
      {0, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines, board clear " << c.board_clear);
    EXPECT_EQ(shell::haptic_profile(c.lines, c.board_clear, c.on),
              (shell::HapticPulse{c.ms, -1.0}));
  }
}

TEST_F(HapticsTest, MultiLineClearsGetTheirFollowUpAfterTheWait) {
  struct Case {
    int lines;
    bool board_empty;
    std::vector<int> at_release;
    std::vector<int> after_wait;
  };
  // Two lines are followed by 18 ms, three or four by 24, fewer by nothing. A board clear changes
  // the first pulse but not the follow-up: two lines give 67, then 18.
  const Case cases[] = {
      {0, false, {17}, {17}},     {1, false, {30}, {30}},     {2, false, {40}, {40, 18}},
      {3, false, {50}, {50, 24}}, {4, false, {60}, {60, 24}}, {2, true, {67}, {67, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    engine::clear_recorded_vibrations();
    shell::ShellHaptics haptics = make();
    haptics.placement(c.lines, c.board_empty);
    EXPECT_EQ(pulses(), c.at_release);
    frames(6);  // 0.100 s: still waiting
    EXPECT_EQ(pulses(), c.at_release);
    frames(1);  // 0.117 s
    EXPECT_EQ(pulses(), c.after_wait);
    // False both after a follow-up went out and where none was due.
    EXPECT_FALSE(haptics.follow_up_pending());
  }
}

TEST_F(HapticsTest, AClearOnAnEmptyBoardCountsAsABoardClear) {
  // The caller's prediction aside: lines cleared while no cell is occupied empty the board too.
  shell::ShellHaptics haptics = make();
  view_.board = board::BoardModel{};
  // The flag says no board clear, yet the empty board alone is enough for 67.
  haptics.placement(1, false);
  EXPECT_EQ(pulses(), std::vector<int>{67});
  engine::clear_recorded_vibrations();
  // A single occupied cell brings back the plain one-line pulse of 30.
  view_.board.occupied[0] = true;
  haptics.placement(1, false);
  EXPECT_EQ(pulses(), std::vector<int>{30});
}

TEST_F(HapticsTest, TheFollowUpDropsWhenPlayMovesOnDuringTheWait) {
  struct Case {
    const char* what;
    void (*change)(FakePlayView&);
  };
  const Case cases[] = {
      {"a second piece released", [](FakePlayView& v) { ++v.move_id; }},
      {"a piece picked up", [](FakePlayView& v) { v.held_slot = 1; }},
      {"a new round", [](FakePlayView& v) { ++v.serial; }},
      {"the app in the background", [](FakePlayView& v) { v.foreground = false; }},
      {"the shell leaving play", [](FakePlayView& v) { v.mode = "home"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigned in place, so every field goes back to its default and one case's change cannot drop
    // the next case's follow-up.
    view_ = FakePlayView{};
    view_.mode = "play";
    view_.board.occupied[20] = true;
    engine::clear_recorded_vibrations();
    shell::ShellHaptics haptics = make();
    haptics.placement(3, false);
    // About 0.05 s in, so the change falls in the middle of the wait.
    frames(3);
    c.change(view_);
    // 13 frames in all, about 0.217 s: a follow-up still alive would have gone out by now.
    frames(10);
    EXPECT_EQ(pulses(), std::vector<int>{50});
  }
}

TEST_F(HapticsTest, TheWaitStandsStillWhileTheGameIsPaused) {
  shell::ShellHaptics haptics = make("iOS");
  haptics.placement(2, false);
  frames(3);
  tree_.set_paused(true);
  // Half a second of paused frames, several times the wait. Just running frames count: 3 before
  // and 3 after the pause make 0.100 s, and one more sends the pulse.
  frames(30);
  EXPECT_EQ(pulses(), std::vector<int>{40});
  tree_.set_paused(false);
  frames(3);
  EXPECT_EQ(pulses(), std::vector<int>{40});
  frames(1);
  EXPECT_EQ(pulses(), (std::vector<int>{40, 18}));
}

TEST_F(HapticsTest, NothingOnADesktopOrWithTheSettingOff) {
  {
    shell::ShellHaptics desktop = make("Linux");
    desktop.placement(4, true);
    // Pulses asked for directly are held back as well, not just those of a placement.
    desktop.pulse(24);
    desktop.pulse(15);
    frames(10);
    EXPECT_FALSE(desktop.follow_up_pending());
  }
  view_.saved.setting_haptics = false;
  for (const char* os : {"Android", "iOS", "Web"}) {
    shell::ShellHaptics phone = make(os);
    phone.placement(4, false);
    phone.pulse(24);
    frames(10);
  }
  EXPECT_TRUE(pulses().empty());
  // Switched on, the phones and the web platform vibrate; a zero pulse never goes out.
  view_.saved.setting_haptics = true;
  // The component is a temporary that is gone after the call, so the pulse has to go out at once.
  for (const char* os : {"Android", "iOS", "Web"}) make(os).pulse(24);
  make("Android").pulse(0);
  EXPECT_EQ(pulses(), (std::vector<int>{24, 24, 24}));
}

TEST_F(HapticsTest, TheRetroLookTicksAgainWhenTheCellsLand) {
  shell::ShellHaptics haptics = make();
  const board::Shape single = board::shape_from_picture("#");
  const std::vector<int> placed{7};
  const board::BoardMask row = 0xFF;  // the piece completes row 0
  // Look 1 is the comparison: the same calls there give no pulse when the cells land.
  for (const int look : {1, shell::HAPTIC_RETRO_LOOK_ID}) {
    view_.look = look;
    haptics.placement(1, false);
    // 0xFF without bit 7 (0x80) is 0x7F: the other seven cells of row 0, which the piece in cell 7
    // completes.
    haptics.cells_committed({0, single, {7, 0}, placed, row & ~board::BoardMask{0x80}, row, {}});
    haptics.placement(0, false);
    haptics.cells_committed({0, single, {7, 1}, placed, 0, 0x8000, {}});
  }
  // Look 1 gives 30 and 17 for the two placements. The retro look adds a pulse after each: 17 when
  // the landing completes a line, 8 when it does not.
  EXPECT_EQ(pulses(), (std::vector<int>{30, 17, 30, 17, 17, 8}));
}

// The component is destroyed with its follow-up still waiting, while the tree and the host node
// live on. The frames after that must find nothing left to fire.
TEST_F(HapticsTest, AFollowUpAfterTheComponentWentSendsNothing) {
  {
    shell::ShellHaptics haptics = make();
    haptics.placement(2, false);
  }
  frames(10);
  EXPECT_EQ(pulses(), std::vector<int>{40});
}

}  // namespace

/*
 * Runs the whole app loop without a window and checks frame counts, time steps, launch settings,
 * scripted input and the user-data folder. The fixture holds the options, which a test changes
 * before it builds an AppRunner. The runner gets its game root from a factory, here a probe node
 * that records what the tree hands it, and calls an observer after each frame. The probe does not
 * outlive the run, so its records must be copied out by the observer. The last test uses the
 * user-data functions directly, without a runner.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/app/app_runner.hpp"
#include "engine/app/main_window.hpp"
#include "engine/app/user_data.hpp"
#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

// Records what the tree hands its nodes.
class ProbeNode final : public Node {
 public:
  ProbeNode() : Node("Probe") {}

  std::vector<double> deltas;
  // Both lists use the frame numbers of the input script, which start at 1.
  std::vector<std::pair<std::uint64_t, std::string>> inputs;  // frame, event text
  std::vector<std::pair<std::uint64_t, int>> notifications;   // frame, what
  Vector2i viewport_at_ready;
  bool headless_at_ready = false;

 protected:
  void _ready() override {
    viewport_at_ready = get_tree()->get_viewport_size();
    headless_at_ready = get_tree()->is_headless();
  }
  void _process(double delta) override { deltas.push_back(delta); }
  void _input(InputEvent& event) override {
    inputs.emplace_back(get_tree()->get_frame_count(), event.to_string());
  }
  void _notification(int what) override {
    // Notifications reach the node before the tree has counted the new frame, input only
    // afterwards. Hence the added 1 here and not in _input(): a focus loss scripted for frame 4
    // arrives while the count is still 3. Codes below 1000 are left out.
    if (what >= 1000) notifications.emplace_back(get_tree()->get_frame_count() + 1, what);
  }
};

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep the folder apart from those of other tests and of test runs
    // going on at the same time.
    user_data = std::filesystem::temp_directory_path() /
                ("plinvor-app-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    options.mode = RunMode::Headless;
    options.size = {360, 640};
    options.user_data_dir = user_data;
  }
  void TearDown() override { std::filesystem::remove_all(user_data); }

  AppRunResult run() {
    AppRunner runner(options);
    runner.set_game_root_factory([this](const LaunchSettings& settings) {
      // Copied, so that a test can still read the settings when the run is over.
      launch = settings;
      auto node = std::make_unique<ProbeNode>();
      // The pointer has to be taken before the node is returned, because ownership passes to the
      // runner there.
      probe = node.get();
      return node;
    });
    runner.set_frame_observer([this](SceneTree& tree, std::uint64_t frame) {
      observed.push_back(frame);
      // Element 0 belongs to frame 1, and the value is the size after that frame's input was
      // handled.
      viewport_after.push_back(tree.get_viewport_size());
    });
    return runner.run();
  }

  std::filesystem::path user_data;
  AppRunOptions options;
  LaunchSettings launch;
  ProbeNode* probe = nullptr;  // valid during run() only
  std::vector<std::uint64_t> observed;
  std::vector<Vector2i> viewport_after;
};

TEST_F(HeadlessRunTest, RunsExactlyNFramesWithFixedSixtiethSteps) {
  options.max_frames = 5;
  std::vector<double> deltas;
  // Built here and not through run(), because this test needs an observer of its own that reads
  // the probe.
  AppRunner runner(options);
  runner.set_game_root_factory([&](const LaunchSettings&) {
    auto node = std::make_unique<ProbeNode>();
    probe = node.get();
    return node;
  });
  bool had_window = false;
  runner.set_frame_observer([&](SceneTree&, std::uint64_t) {
    // Copied again after each frame; the last copy, made after frame 5, holds all five steps.
    deltas = probe->deltas;
    // Gathers the answer over the frames, so a window that existed for just one of them would
    // still be noticed.
    had_window = had_window || main_window() != nullptr;
  });
  const AppRunResult result = runner.run();
  EXPECT_FALSE(had_window);

  ASSERT_TRUE(result.started);
  EXPECT_EQ(result.frames, 5u);
  ASSERT_EQ(deltas.size(), 5u);
  for (double delta : deltas) EXPECT_DOUBLE_EQ(delta, 1.0 / 60.0);
  // Adding 1/60 five times in floating point need not give exactly 5/60, so a tiny difference is
  // allowed.
  EXPECT_NEAR(result.simulated_seconds, 5.0 / 60.0, 1e-12);
}

TEST_F(HeadlessRunTest, SecondsAreSimulatedAndAFixedDeltaIsHonoured) {
  struct Case {
    double seconds;
    std::optional<double> fixed_delta;
    std::uint64_t frames;
  };
  // The run ends with the first frame that reaches the limit: 1.0 s in steps of 1/60 takes 60
  // frames and 2.0 s in steps of 0.1 takes 20. For 0.05 s in steps of 0.02, two frames reach only
  // 0.04, so a third runs and ends at 0.06.
  for (const Case& c : {Case{1.0, std::nullopt, 60}, Case{2.0, 0.1, 20}, Case{0.05, 0.02, 3}}) {
    options.max_seconds = c.seconds;
    options.fixed_delta = c.fixed_delta;
    // run() appends to this list, so the frames of the previous case must go first.
    observed.clear();
    const AppRunResult result = run();
    EXPECT_EQ(result.frames, c.frames) << c.seconds;
    EXPECT_EQ(observed.size(), c.frames);
    // The summed steps may fall short of the limit by a rounding error, which must not cost an
    // extra frame.
    EXPECT_GE(result.simulated_seconds, c.seconds - 1e-9);
    // Only an asked-for fixed delta tells the game to take its workers' results on fixed frames.
    EXPECT_EQ(launch.fixed_step, c.fixed_delta.has_value()) << c.seconds;
  }
}

TEST_F(HeadlessRunTest, TheRootSeesTheViewportModeSeedsAndUserData) {
  options.max_frames = 1;
  options.seeds.deal = 11;
  options.seeds.theme = 33;
  run();
  EXPECT_TRUE(launch.headless);
  EXPECT_EQ(launch.seeds.deal, std::optional<std::uint64_t>(11));
  // A seed that was not asked for stays empty and is not filled with a default, so the game can
  // tell the two apart.
  EXPECT_FALSE(launch.seeds.visual.has_value());
  EXPECT_EQ(launch.seeds.theme, std::optional<std::uint64_t>(33));
  EXPECT_EQ(launch.user_data_dir, user_data);
  EXPECT_TRUE(std::filesystem::is_directory(user_data));
  ASSERT_EQ(viewport_after.size(), 1u);
  EXPECT_EQ(viewport_after[0], Vector2i(360, 640));
  // The override ends with the run.
  EXPECT_NE(user_data_dir(), user_data);
}

TEST_F(HeadlessRunTest, ScriptedInputArrivesInItsFrame) {
  InputScript script = parse_input_script(
      "frame 2 key space press\n"
      "frame 4 touch 1 press 10 20\n"
      "frame 4 focus_lost\n"
      "frame 5 resize 300 500\n"
      "frame 6 quit\n");
  ASSERT_TRUE(script.ok());
  options.input = std::move(script.events);
  // Only an upper bound, far above the scripted quit in frame 6, so that a quit which failed to
  // work would end the test with a wrong count and not hang it.
  options.max_frames = 100;

  std::vector<std::pair<std::uint64_t, std::string>> inputs;
  std::vector<std::pair<std::uint64_t, int>> notifications;
  AppRunner runner(options);
  runner.set_game_root_factory([&](const LaunchSettings&) {
    auto node = std::make_unique<ProbeNode>();
    probe = node.get();
    return node;
  });
  runner.set_frame_observer([&](SceneTree& tree, std::uint64_t) {
    inputs = probe->inputs;
    notifications = probe->notifications;
    viewport_after.push_back(tree.get_viewport_size());
  });
  const AppRunResult result = runner.run();

  EXPECT_EQ(result.frames, 6u);  // the quit frame still runs, then the loop ends
  // Only the key and the touch arrive as input events. The focus loss comes as a notification, the
  // resize as a new viewport size.
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].first, 2u);
  EXPECT_EQ(inputs[1].first, 4u);
  // At least one, since further notifications may follow; only the first is fixed.
  ASSERT_GE(notifications.size(), 1u);
  EXPECT_EQ(notifications[0], (std::pair<std::uint64_t, int>{4, NOTIFICATION_WM_WINDOW_FOCUS_OUT}));
  ASSERT_EQ(viewport_after.size(), 6u);
  // Index 3 is frame 4 and still has the old size; index 4 is frame 5, where the resize already
  // counts.
  EXPECT_EQ(viewport_after[3], Vector2i(360, 640));
  EXPECT_EQ(viewport_after[4], Vector2i(300, 500));
}

TEST_F(HeadlessRunTest, AScreenshotOfAHeadlessRunIsReportedNotFaked) {
  options.max_frames = 2;
  options.screenshot_path = user_data / "shot.png";
  // Frame 1 of 2, so the run does reach the frame asked for. The run itself still counts as
  // started, and the failure shows only in the screenshot fields.
  options.screenshot_frame = 1;
  const AppRunResult result = run();
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.screenshot_written);
  EXPECT_FALSE(result.screenshot_error.empty());
  EXPECT_FALSE(std::filesystem::exists(options.screenshot_path));
}

TEST(UserData, OverrideIsCreatedAndAnUnusableFolderFallsBack) {
  // One folder per process: test runs of other work trees may share the machine's /tmp.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("plinvor-user-data-override-test-" + std::to_string(::getpid()));
  // Removes a leftover folder first, so finding it afterwards proves that it was created by the
  // calls below.
  std::filesystem::remove_all(folder);
  set_user_data_dir(folder);
  EXPECT_EQ(user_data_dir(), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  // Nobody can create folders under /proc, not even root, which makes this path unusable on any
  // Linux machine.
  set_user_data_dir("/proc/plinvor-cannot-exist/user");
  const auto fallback = user_data_dir();
  EXPECT_NE(fallback, std::filesystem::path("/proc/plinvor-cannot-exist/user"));
  EXPECT_TRUE(std::filesystem::is_directory(fallback));

  // The override is shared by the whole process. An empty path drops it, so later tests do not
  // inherit the unusable folder.
  set_user_data_dir({});
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine

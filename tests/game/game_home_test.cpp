// Starting from the home page in the running game: a press on play lands the heart, whose
// impact comes at 0.105 s on its own clock, and the round is asked for at 0.29 s (0.14 s under
// reduced motion). The shell stays busy exactly as long as it must.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "board/records.hpp"
#include "game_harness.hpp"
#include "play/haptics.hpp"
#include "engine/render/button.hpp"
#include "shell/front_end_shell.hpp"
#include "shell/home/home_mosaic.hpp"
#include "sound/routing/sound_routing.hpp"

namespace game::testing {
namespace {

class PulseLog final : public play::Haptics {
 public:
  explicit PulseLog(std::vector<int>& pulses) : pulses_(pulses) {}
  void placement(int, bool) override {}
  void pulse(int milliseconds) override { pulses_.push_back(milliseconds); }

 private:
  std::vector<int>& pulses_;
};

class GameHome : public ::testing::Test {
 protected:
  GameHarness& open(bool reduced = false, bool muted = false) {
    harness_.reset();
    if (reduced || muted) {
      board::Records records;
      records.setting_reduced_motion = reduced;
      records.setting_muted = muted;
      board::RecordsFile(folder_.path() / std::string(board::RECORDS_FILE_NAME))
          .save_records(records, false);
    }
    harness_ = std::make_unique<GameHarness>(folder_.path(), engine::Vector2i{720, 1280},
                                             TrioSource{}, [this](Game& g) {
                                               g.components().haptics.install(
                                                   std::make_unique<PulseLog>(pulses_));
                                             });
    harness_->frames(2);
    return *harness_;
  }
  shell::FrontEndShell& shell() { return *harness_->game().shell(); }
  template <class T = engine::Control>
  T* home(std::string_view name) {
    return dynamic_cast<T*>(shell().frontend_page()->find_child(name, false));
  }
  // A mouse press and release on the control's centre, delivered in one frame.
  void click(const engine::Control& control) {
    const engine::Vector2 at =
        control.get_global_transform_with_canvas().xform(control.get_size() * 0.5f);
    for (const bool pressed : {true, false}) {
      auto event = std::make_unique<engine::InputEventMouseButton>();
      event->position = at;
      event->button_index = engine::MouseButton::Left;
      event->pressed = pressed;
      harness_->tree().push_input(std::move(event));
    }
    harness_->tree().flush_input();
  }
  // Frames until the round's loading page shows; the heart's clock when it was asked for.
  double frames_until_loading(shell::HomeMosaic& heart, int& frames) {
    engine::WeakRef<shell::HomeMosaic> alive(&heart);
    double age = 0.0;
    for (frames = 0; frames < 200 && shell().frontend_route() == "home"; ++frames) {
      if (shell::HomeMosaic* h = alive.get()) age = h->landing_age();
      harness_->frames(1);
    }
    return age;
  }

  // The first trio comes from a worker thread: frames go on, with a pause between them, until
  // the round plays; bounded by wall time, so a loaded machine only takes longer.
  bool wait_for_play() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (harness_->game().shell_mode() != "play") {
      if (std::chrono::steady_clock::now() > deadline) return false;
      harness_->frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  TempFolder folder_;
  std::vector<int> pulses_;
  std::unique_ptr<GameHarness> harness_;
};

TEST_F(GameHome, ThePressLandsTheHeartAndAsksForTheRoundOnItsClock) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    pulses_.clear();
    GameHarness& h = open(reduced);
    auto* heart = home<shell::HomeMosaic>("HomeMosaic");
    auto* play = home<engine::Button>("StartGame");
    ASSERT_NE(heart, nullptr);
    ASSERT_NE(play, nullptr);
    click(*play);
    EXPECT_TRUE(heart->landing());
    EXPECT_TRUE(h.game().is_shell_busy());
    EXPECT_TRUE(play->is_disabled());
    EXPECT_TRUE(home<engine::Button>("HomeUpdates")->is_disabled());
    // The impact: at the first frame whose clock reaches 0.105 s.
    double impact_age = 0.0;
    for (int i = 0; i < 30 && pulses_.empty(); ++i) {
      h.frames(1);
      impact_age = heart->landing_age();
    }
    EXPECT_EQ(pulses_, (std::vector<int>{15}));
    EXPECT_GE(impact_age, shell::HomeMosaic::IMPACT_TIME);
    EXPECT_LT(impact_age, shell::HomeMosaic::IMPACT_TIME + kFrame);
    // The button pulses only with motion.
    EXPECT_EQ(play->get_scale() != (engine::Vector2{1, 1}), !reduced);
    int frames = 0;
    const double asked_at = frames_until_loading(*heart, frames);
    const double wait = reduced ? 0.14 : 0.29;
    EXPECT_GE(asked_at, wait);
    EXPECT_LT(asked_at, wait + kFrame + 1e-9);
    EXPECT_EQ(shell().frontend_route(), "loading");
    EXPECT_TRUE(wait_for_play());
    EXPECT_FALSE(h.game().is_shell_busy());
  }
}

TEST_F(GameHome, ADoubleTapStartsOneRoundAndTheSecondFindsTheShellBusy) {
  GameHarness& h = open();
  auto* play = home<engine::Button>("StartGame");
  auto* heart = home<shell::HomeMosaic>("HomeMosaic");
  shell().home_start().request(nullptr, *shell().frontend_page());
  const int serial = shell().home_start().launch_serial();
  h.frames(3);
  const double age = heart->landing_age();
  click(*play);
  shell().home_start().request(nullptr, *shell().frontend_page());
  EXPECT_EQ(shell().home_start().launch_serial(), serial);
  EXPECT_DOUBLE_EQ(heart->landing_age(), age);
  int frames = 0;
  frames_until_loading(*heart, frames);
  const int epoch = h.game().offer_epoch();
  EXPECT_TRUE(wait_for_play());
  EXPECT_EQ(h.game().offer_epoch(), epoch);
  EXPECT_EQ(pulses_.size(), 1u);
}

TEST_F(GameHome, APageWithoutAHeartStartsAtThePress) {
  GameHarness& h = open();
  // A home page of its own, without a heart, such as a look's themed page.
  engine::Control* themed =
      shell().frontend_page()->add_child(std::make_unique<engine::Control>("ThemedHome"));
  shell().home_start().request(themed, *shell().frontend_page());
  EXPECT_EQ(shell().home_start().launch_serial(), 0);
  EXPECT_TRUE(h.game().is_shell_busy());  // the round start's own hold
  h.frames(1);
  EXPECT_EQ(shell().frontend_route(), "loading");
  EXPECT_TRUE(pulses_.empty());
}

TEST_F(GameHome, TheEmptyHighScoresPageStartsARoundLikeThePlayButton) {
  GameHarness& h = open();
  ASSERT_TRUE(h.game().score_records().empty());
  click(*home("Highscores"));
  h.frames(1);
  ASSERT_EQ(shell().frontend_route(), "scores");
  auto* start = home<engine::Button>("ScoreStart");
  ASSERT_NE(start, nullptr);
  click(*start);
  h.frames(1);
  EXPECT_EQ(shell().frontend_route(), "loading");
  EXPECT_TRUE(wait_for_play());
  EXPECT_EQ(h.game().score(), 0);
}

TEST_F(GameHome, AHeartFreedDuringTheWaitAsksForTheRoundAtOnce) {
  GameHarness& h = open();
  auto* heart = home<shell::HomeMosaic>("HomeMosaic");
  shell().home_start().request(nullptr, *shell().frontend_page());
  h.frames(2);
  heart->get_parent()->remove_child(heart);  // freed here
  h.frames(1);
  EXPECT_EQ(shell().frontend_route(), "loading");
  EXPECT_TRUE(wait_for_play());
}

TEST_F(GameHome, AWaitThatGivesUpLetsTheShellGo) {
  GameHarness& h = open();
  shell().home_start().request(nullptr, *shell().frontend_page());
  ASSERT_TRUE(h.game().is_shell_busy());
  // The front end leaves the tree mid-wait: the wait ends without a start, and nothing stays
  // refused for good.
  engine::Node* front_end = &shell();
  engine::Node* parent = front_end->get_parent();
  std::unique_ptr<engine::Node> taken = parent->remove_child(front_end);
  h.frames(30);
  EXPECT_FALSE(h.game().is_shell_busy());
  EXPECT_EQ(h.game().shell_mode(), "home");
  parent->add_child(std::move(taken));
}

TEST_F(GameHome, AMutedImpactVibratesAndPulsesWithoutAnAudioPlayer) {
  GameHarness& h = open(false, true);
  auto* routing = dynamic_cast<sound::SoundRouting*>(&h.game().components().sound.get());
  ASSERT_NE(routing, nullptr);
  auto* play = home<engine::Button>("StartGame");
  click(*play);
  h.frames(8);
  EXPECT_EQ(pulses_, (std::vector<int>{15}));
  EXPECT_NE(play->get_scale(), (engine::Vector2{1, 1}));
  EXPECT_EQ(routing->home_impact_audio(), nullptr);
}

}  // namespace
}  // namespace game::testing

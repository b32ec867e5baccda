// The board-clear reward in the headless game node over scripted placements along the top row:
// which placement earns it, what it starts and in which order, and the pencil and Lumen looks'
// delayed finishes, which only go through when their round, reward, look and play mode are still
// current after the wait (a game over, a return home, a new round or a look change inside it
// ends them; a pause only stretches it).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/records.hpp"
#include "game_harness.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/stage/look_stage_layers.hpp"

namespace themes {
namespace {

using game::testing::GameHarness;
using game::testing::TempFolder;

struct Log {
  std::vector<std::string> entries;
  int count(const std::string& entry) const {
    return int(std::count(entries.begin(), entries.end(), entry));
  }
  std::ptrdiff_t at(const std::string& entry) const {
    return std::find(entries.begin(), entries.end(), entry) - entries.begin();
  }
};

class RecordingRewards final : public play::RewardFeedback {
 public:
  RecordingRewards(Log& log, const game::Game*& game) : log_(log), game_(game) {}
  void celebrate(int previous, int level, bool all_clear) override {
    log_.entries.push_back(all_clear ? "celebrate board clear" : "celebrate");
    celebrated = {previous, level};
  }
  bool is_celebrating() const override { return false; }
  void break_streak() override {}
  void board_clear_pattern(play::BoardClearPattern p, engine::Color tint) override {
    log_.entries.push_back("pattern");
    pattern = p;
    pattern_tint = tint;
    pattern_look = game_->look_switcher().board_look_index;
  }
  void all_clear_spectacle(int look) override {
    log_.entries.push_back("spectacle");
    spectacle_look = look;
  }
  std::pair<int, int> celebrated{-1, -1};
  play::BoardClearPattern pattern = play::BoardClearPattern::Tiles;
  engine::Color pattern_tint;
  int pattern_look = -100;
  int spectacle_look = -100;

 private:
  Log& log_;
  const game::Game*& game_;
};

// Follows the road's events after the components.
class EventLog final : public play::GameEvents {
 public:
  explicit EventLog(Log& log) : log_(log) {}
  void lines_cleared(const play::LinesCleared&) override { log_.entries.push_back("lines"); }
  void board_cleared(const play::BoardCleared&) override { log_.entries.push_back("board"); }
  void placement_scored(const play::PlacementScored&) override {
    log_.entries.push_back("scored");
  }
  void look_changed(const play::LookChanged&) override { log_.entries.push_back("look"); }

 private:
  Log& log_;
};

using game::testing::row_of;

// A round whose pieces lie along row 0 (and, with `stray`, one first at (0, 1)): the piece that
// fills the row clears it.
class Round {
 public:
  // With `last_trio`, no trio follows the scripted ones: the round ends once they are placed.
  Round(std::vector<int> lengths, bool stray = false, bool reduced_motion = false,
        bool last_trio = false) {
    if (reduced_motion) {
      board::Records records;
      records.setting_reduced_motion = true;
      board::RecordsFile(folder_.path() / std::string(board::RECORDS_FILE_NAME))
          .save_records(records, false);
    }
    if (stray) lengths.insert(lengths.begin(), 1);
    std::vector<board::Shape> shapes;
    for (int length : lengths) shapes.push_back(row_of(length));
    while (shapes.size() % 3 != 0) shapes.push_back(row_of(1));
    std::vector<std::vector<board::Shape>> trios;
    for (std::size_t i = 0; i < shapes.size(); i += 3) {
      trios.push_back({shapes[i], shapes[i + 1], shapes[i + 2]});
    }
    lengths_ = lengths;
    stray_ = stray;
    game::TrioSource source = game::testing::scripted_trios(trios);
    if (last_trio) {
      source = [trios, next = std::size_t(0)](board::BoardMask) mutable {
        return next < trios.size() ? trios[next++] : std::vector<board::Shape>{};
      };
    }
    harness_ = std::make_unique<GameHarness>(
        folder_.path(), engine::Vector2i{720, 1280}, std::move(source),
        [this](game::Game& g) {
          auto rewards = std::make_unique<RecordingRewards>(log, game_);
          this->rewards = rewards.get();
          g.components().rewards.install(std::move(rewards));
          g.components().follow(events_);
        });
    game_ = &harness_->game();
    harness_->start_round();
    harness_->frames(30);
  }
  ~Round() { harness_->game().components().unfollow(events_); }

  game::Game& game() { return harness_->game(); }
  GameHarness& harness() { return *harness_; }
  LookStageLayers& stage() {
    return dynamic_cast<LookStageLayers&>(game().components().stage.get());
  }
  // Places every piece but the last; `place_last` then empties the row.
  void place_all_but_last() {
    for (std::size_t i = 0; i + 1 < lengths_.size(); ++i) place(i);
  }
  void place_last() { place(lengths_.size() - 1); }

  Log log;
  RecordingRewards* rewards = nullptr;

 private:
  void place(std::size_t i) {
    board::Cell target{x_, 0};
    if (stray_ && i == 0) {
      target = {0, 1};
    } else {
      x_ += lengths_[i];
    }
    harness_->drag_piece(int(i % 3), target);
  }

  TempFolder folder_;
  std::unique_ptr<GameHarness> harness_;
  const game::Game* game_ = nullptr;
  EventLog events_{log};
  std::vector<int> lengths_;
  bool stray_ = false;
  int x_ = 0;
};

TEST(BoardClearReward, OnlyAnEmptyBoardFromTheFifthPlacementIsRewarded) {
  struct Case {
    const char* name;
    std::vector<int> lengths;
    bool stray;
    bool forced;
    bool rewarded;
  };
  for (const Case& c : {Case{"4th placement", {2, 2, 2, 2}, false, false, false},
                        Case{"5th placement", {1, 1, 2, 3, 1}, false, false, true},
                        Case{"one cell left", {1, 1, 2, 3, 1}, true, false, false},
                        Case{"forced, 4th placement", {2, 2, 2, 2}, false, true, true},
                        Case{"forced, 1st placement", {8}, false, true, true}}) {
    SCOPED_TRACE(c.name);
    Round round(c.lengths, c.stray);
    game::Game& g = round.game();
    round.stage().set_force_board_clear_reward(c.forced);
    const int look_before = g.look_switcher().board_look_index;
    const int score_before = g.score();
    round.place_all_but_last();
    round.place_last();
    EXPECT_EQ(g.model().empty(), !c.stray);
    EXPECT_EQ(g.play_view().qualified_board_clears(), c.rewarded ? 1 : 0);
    EXPECT_EQ(g.play_view().last_reward_move() == g.director_moves(), c.rewarded);
    EXPECT_EQ(round.log.count("pattern"), c.rewarded ? 1 : 0);
    EXPECT_EQ(round.log.count("celebrate board clear"), c.rewarded ? 1 : 0);
    EXPECT_EQ(round.log.count("spectacle"), c.rewarded ? 1 : 0);
    EXPECT_EQ(g.look_switcher().look_blend_running(), c.rewarded);
    if (!c.rewarded) {
      EXPECT_EQ(g.look_switcher().board_look_index, look_before);
    }
    // The bonus for an empty board applies from any placement.
    EXPECT_GT(g.score() - score_before, c.stray ? 0 : 450);
  }
}

TEST(BoardClearReward, OneRewardedPlacementRunsInTheRoadsOrder) {
  Round round({1, 1, 2, 3, 1});
  game::Game& g = round.game();
  g._set_board_look(PorcelainTheme::ID, false, false);
  round.place_all_but_last();
  round.log.entries.clear();
  round.place_last();
  const Log& log = round.log;
  // The clear, then the reward inside the score step: the pattern in the look that was
  // cleared, the switch, the count and the spectacle; then the counted placement.
  EXPECT_LT(log.at("lines"), log.at("pattern"));
  // (The draw may give the look already showing; a switch to it changes nothing.)
  if (g.look_switcher().board_look_index != PorcelainTheme::ID) {
    EXPECT_LT(log.at("pattern"), log.at("look"));
    EXPECT_LT(log.at("look"), log.at("celebrate board clear"));
  }
  EXPECT_LT(log.at("pattern"), log.at("celebrate board clear"));
  EXPECT_LT(log.at("celebrate board clear"), log.at("spectacle"));
  EXPECT_LT(log.at("spectacle"), log.at("board"));
  EXPECT_LT(log.at("board"), log.at("scored"));
  // Porzellan plays tiles in its heart colour.
  EXPECT_EQ(round.rewards->pattern_look, PorcelainTheme::ID);
  EXPECT_EQ(round.rewards->pattern, play::BoardClearPattern::Tiles);
  EXPECT_EQ(round.rewards->pattern_tint, rgb(0xD72D80));
  EXPECT_EQ(round.rewards->spectacle_look, PorcelainTheme::ID);
  EXPECT_TRUE(g.look_switcher().look_blend_running());
  EXPECT_EQ(round.rewards->celebrated, (std::pair<int, int>{0, 1}));
}

TEST(BoardClearReward, UnderReducedMotionTheBoardEffectIsSkippedAndTheRestStays) {
  Round round({1, 1, 2, 3, 1}, false, true);
  round.game()._set_board_look(PaperTheme::ID, false, false);
  round.place_all_but_last();
  round.place_last();
  // Even in the pencil look the switch is immediate.
  EXPECT_EQ(round.log.count("pattern"), 0);
  EXPECT_EQ(round.log.count("celebrate board clear"), 1);
  EXPECT_EQ(round.log.count("spectacle"), 1);
  EXPECT_EQ(round.game().play_view().qualified_board_clears(), 1);
  EXPECT_EQ(round.rewards->spectacle_look, PaperTheme::ID);
}

TEST(BoardClearReward, PencilAndLumenFinishAfterTheirOwnClear) {
  struct Case {
    int look;
    int earliest;  // frames after the placement with no switch yet
    int latest;    // frames by which the switch has happened
  };
  // Pencil: 0.29 s. Lumen: one frame, then its sweep's transition: a board clear's 4 steps and
  // the whole flash (0.729 to 0.829 s).
  for (const Case& c : {Case{PaperTheme::ID, 16, 19}, Case{LumenTheme::ID, 44, 52}}) {
    SCOPED_TRACE("look " + std::to_string(c.look));
    Round round({1, 1, 2, 3, 1});
    game::Game& g = round.game();
    g._set_board_look(c.look, false, false);
    round.place_all_but_last();
    // Counted from the frame in which the piece's cells are committed.
    round.log.entries.clear();
    const engine::Vector2 press = round.harness().slot_point(1);
    const engine::Vector2 release =
        round.harness().release_point(1, press, {7, 0}, game::testing::Pointer::Mouse);
    round.harness().mouse_button(press, true);
    round.harness().frames(1);
    round.harness().mouse_move(release);
    round.harness().frames(1);
    round.harness().mouse_button(release, false);
    ASSERT_TRUE(round.harness().frames_until([&] { return g.model().empty(); }, 30));
    EXPECT_EQ(round.log.count("pattern"), 1);
    EXPECT_EQ(g.look_switcher().board_look_index, c.look);
    round.harness().frames(c.earliest - 1);
    EXPECT_EQ(round.log.count("spectacle"), 0);
    EXPECT_EQ(g.look_switcher().board_look_index, c.look);
    round.harness().frames(c.latest - c.earliest + 1);
    EXPECT_EQ(round.log.count("celebrate board clear"), 1);
    EXPECT_EQ(round.log.count("spectacle"), 1);
    EXPECT_TRUE(g.look_switcher().look_blend_running());
    EXPECT_EQ(round.rewards->spectacle_look, c.look);
  }
}

TEST(BoardClearReward, ADelayedFinishEndsWithoutEffectWhenItsMomentHasPassed) {
  enum class Interrupt { Home, NewRound, LookChange, Pause, GameOver };
  for (Interrupt interrupt : {Interrupt::Home, Interrupt::NewRound, Interrupt::LookChange,
                              Interrupt::Pause, Interrupt::GameOver}) {
    SCOPED_TRACE(int(interrupt));
    // For the game over the clear takes the last piece of the last trio: no trio follows it.
    const bool ends = interrupt == Interrupt::GameOver;
    Round round(ends ? std::vector<int>{1, 1, 1, 1, 2, 2} : std::vector<int>{1, 1, 2, 3, 1}, false,
                false, ends);
    game::Game& g = round.game();
    g._set_board_look(PaperTheme::ID, false, false);
    round.place_all_but_last();
    round.place_last();  // the drop settles in about eight frames of the 0.29 s wait
    ASSERT_EQ(round.log.count("pattern"), 1);
    switch (interrupt) {
      case Interrupt::GameOver:
        // The round ended inside the wait.
        EXPECT_TRUE(g.is_game_over());
        EXPECT_EQ(g.shell_mode(), "result");
        EXPECT_EQ(round.log.count("spectacle"), 0);
        break;
      case Interrupt::Home:
        g._show_home();
        break;
      case Interrupt::NewRound:
        g._show_home();
        round.harness().start_round();
        break;
      case Interrupt::LookChange:
        g._set_board_look(ApricotTheme::ID, false, false);
        break;
      case Interrupt::Pause:
        // The wait stands still while paused, and goes on afterwards.
        round.harness().tree().set_paused(true);
        round.harness().frames(120);
        EXPECT_EQ(round.log.count("spectacle"), 0);
        round.harness().tree().set_paused(false);
        break;
    }
    round.harness().frames(40);
    const bool finished = interrupt == Interrupt::Pause;
    EXPECT_EQ(round.log.count("celebrate board clear"), finished ? 1 : 0);
    EXPECT_EQ(round.log.count("spectacle"), finished ? 1 : 0);
    // The count was raised all the same (a new round resets it).
    if (interrupt != Interrupt::NewRound) {
      EXPECT_EQ(g.play_view().qualified_board_clears(), 1);
    }
  }
}

}  // namespace
}  // namespace themes

#pragma once
// A fake play screen for the combo popup and its words: a view whose look, combo, lines and
// settings a case sets, a celebration and a line-clear effect that record what they were asked,
// and the component hung from a headless scene tree.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/render/label.hpp"
#include "feedback/words/combo_words.hpp"
#include "stub_play.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback::words::testing {

inline constexpr engine::Vector2 BOARD{37, 300};

class WordsView final : public play::testing::StubPlayView {
 public:
  const board::BoardModel& model() const override { return board; }
  board::BoardMask board_mask() const override { return mask; }
  play::HudNodes hud_nodes() const override { return hud; }
  engine::Rect2 board_rect() const override { return {BOARD, {590, 590}}; }
  engine::Vector2 combo_popup_origin() const override { return BOARD + engine::Vector2{15, 76}; }
  int look_id() const override { return look; }
  const themes::BoardLook& board_look() const override { return record; }
  int combo_level() const override { return combo; }
  int feedback_last_lines() const override { return lines; }
  int feedback_serial() const override { return serial; }
  int result_serial() const override { return round; }
  int director_moves() const override { return moves; }
  int last_reward_move() const override { return reward_move; }
  const std::string& shell_mode() const override { return mode; }
  bool is_game_over() const override { return over; }
  bool is_settings_from_game() const override { return settings_open; }
  bool reduced_motion() const override { return reduced; }

  void set_look(int id) {
    look = id;
    record = id < 0 ? themes::DEFAULT_BOARD_LOOK : themes::BOARD_LOOKS[std::size_t(id)];
  }

  board::BoardModel board;
  board::BoardMask mask = 0;
  play::HudNodes hud;
  int look = 1;
  themes::BoardLook record = themes::BOARD_LOOKS[1];
  int combo = 1;
  int lines = 1;
  int serial = 0;
  int round = 0;
  int moves = 1;
  int reward_move = -1;
  std::string mode = "play";
  bool over = false;
  bool settings_open = false;
  bool reduced = false;
};

class Rewards final : public play::RewardFeedback {
 public:
  void celebrate(int previous, int level, bool) override { calls.push_back({previous, level}); }
  bool is_celebrating() const override { return running; }
  void break_streak() override {}
  void board_clear_pattern(play::BoardClearPattern, engine::Color) override {}
  void all_clear_spectacle(int) override {}
  std::vector<std::pair<int, int>> calls;
  bool running = false;
};

// Looks without an effect (the default look, either edition) answer -1, as the dispatcher does.
class Effects final : public play::LineClearEffects {
 public:
  explicit Effects(const WordsView& view) : view_(view) {}
  double play(const board::ClearResult&, int) override {
    if (view_.look < 0 || view_.reduced) return -1.0;
    ++plays;
    playing = true;
    return delay;
  }
  bool is_playing() const override { return playing; }
  double remaining_time() const override { return playing ? remaining : 0.0; }
  void stop() override { playing = false; }
  int plays = 0;
  bool playing = false;
  double delay = 0.7;
  double remaining = 0.0;

 private:
  const WordsView& view_;
};

class WordsFixture {
 public:
  WordsFixture() {
    board.occupied[63] = true;
    auto rewards_owned = std::make_unique<Rewards>();
    rewards = rewards_owned.get();
    components.rewards.install(std::move(rewards_owned));
    auto effects_owned = std::make_unique<Effects>(view);
    effects = effects_owned.get();
    components.line_clear_effects.install(std::move(effects_owned));
    view.board.occupied[63] = true;  // the clear left a cell
    words = std::make_unique<ComboWords>(context, 30);
  }

  // One clearing move's score step as the game runs it: the staged counter, then the router.
  double clear(int previous, int combo, int lines, double reveal = CLEAR_NUMBER_DELAY) {
    view.combo = combo;
    view.lines = lines;
    ++view.serial;
    words->stage_combo_counter(previous, reveal);
    board::ClearResult result;
    result.lines = lines;
    return words->show_combo_popup(previous, result);
  }

  // Frames of 1/60 s through the tree (timers) and the component's own frame duty.
  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) step(1.0 / 60.0);
  }
  void step(double delta) {
    tree.process_frame(delta);
    words->frame(delta);
  }

  engine::SceneTree tree;
  WordsView view;
  board::BoardModel board;
  play::testing::NullShellCommands shell;
  play::testing::NullLookCommands looks;
  play::testing::NullSettingsCommands settings;
  play::Components components;
  Rewards* rewards = nullptr;
  Effects* effects = nullptr;
  play::PlayContext context{view, shell, looks, settings, components, *tree.get_root()};
  std::unique_ptr<ComboWords> words;
};

}  // namespace feedback::words::testing

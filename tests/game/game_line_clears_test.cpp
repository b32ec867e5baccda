// The line-clear dispatcher in the game node: a child over the heads-up display that a clear
// in a look with an effect starts, a look change stops, and that keeps one effect per look
// however many clears come. Beside it the celebration, which the clear router starts at a
// milestone combo and which silences the router while it runs.
#include <gtest/gtest.h>

#include <set>

#include "feedback/line_clears/effect_table.hpp"
#include "feedback/line_clears/line_clear_themes.hpp"
#include "feedback/line_clears/water/water_clears.hpp"
#include "feedback/line_clears/major_clear_feedback.hpp"
#include "feedback/rewards/reward_spectacle.hpp"
#include "feedback/words/combo_words.hpp"
#include "game_harness.hpp"
#include "themes/art/relief/relief_clear_fx.hpp"
#include "themes/stage/look_stage_layers.hpp"
#include "themes/stage/relief_stage.hpp"
#include "themes/stage/water_stage.hpp"
#include "stub_play.hpp"

namespace game::testing {
namespace {

line_clears::LineClearThemes* dispatcher(Game& g) {
  return dynamic_cast<line_clears::LineClearThemes*>(&g.components().line_clear_effects.get());
}

// Whether this build can make the look's own effect (looks whose effects are still to come
// have an entry that makes none).
bool makes_effect(int look) {
  const line_clears::EffectTable& table = line_clears::effect_table();
  const auto entry = table.find(look);
  return entry != table.end() && entry->second.make() != nullptr;
}

TEST(GameLineClears, AClearInTheOpalLookPlaysItsEffectAndALookChangeStopsIt) {
  Game::look_variants() = themes::LookVariantState{};
  Game::theme_session() = themes::ThemeSessionState{};
  TempFolder folder;
  GameHarness h(folder.path(), {720, 1280},
                scripted_trios({{row_of(4), row_of(4), row_of(1)}, {row_of(1), row_of(1)}}));
  Game& g = h.game();
  line_clears::LineClearThemes* themes = dispatcher(g);
  ASSERT_NE(themes, nullptr);
  EXPECT_EQ(themes->get_parent(), &g);
  EXPECT_EQ(themes->get_z_index(), Game::Z_HUD + 3);
  ASSERT_TRUE(h.start_round());
  g._set_board_look(4, false, false);
  h.frames(30);
  EXPECT_EQ(themes->get_position(),
            g.board_container()->get_position() + engine::Vector2(295, 176));
  h.drag_piece(2, {0, 1});  // stays, so the clear does not empty the board
  h.drag_piece(0, {0, 0});
  h.drag_piece(1, {4, 0});  // the top row is full
  ASSERT_TRUE(h.frames_until([&] { return themes->is_playing(); }, 60));
  line_clears::LineClearEffect* opal = themes->effect_for(4);
  ASSERT_NE(opal, nullptr);
  EXPECT_EQ(opal->tier(), 1);
  EXPECT_EQ(opal->title().letter_count(), 7);  // "Sauber!"
  g._set_board_look(0, false, false);
  EXPECT_FALSE(themes->is_playing());
  EXPECT_FALSE(opal->is_visible());
}

TEST(GameLineClears, TwoHundredClearsAcrossLooksLeaveOneEffectPerLookAndNoneShowsAfterStop) {
  Game::look_variants() = themes::LookVariantState{};
  Game::theme_session() = themes::ThemeSessionState{};
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  line_clears::LineClearThemes* themes = dispatcher(g);
  ASSERT_NE(themes, nullptr);
  // With and without effects: Opal, Apricot, Porzellan, Glasierte Keramik, Neon, the default
  // look, Zudev, and looks whose effects may still be to come.
  const int looks[] = {4, -1, 2, 11, 0, 4, 15, 2, 9, 4, 1, 13};
  std::set<int> with_effect;
  for (int i = 0; i < 200; ++i) {
    const int look = looks[i % std::size(looks)];
    g._set_board_look(look, false, false);
    EXPECT_FALSE(themes->is_playing()) << i;  // the switch (or the last stop) ended it
    board::ClearResult result;
    result.lines = 1 + i % 9;
    for (int k = 0; k < std::min(result.lines, 8); ++k)
      (k % 2 == 0 ? result.rows : result.columns).push_back(k / 2 * 2 + 1);
    if (i % 3 == 0) themes->stop();
    const double bonus = themes->play(result, 1 + i % 7);
    EXPECT_EQ(bonus > 0.0, makes_effect(look)) << i << " look " << look;
    EXPECT_EQ(themes->is_playing(), bonus > 0.0) << i;
    if (bonus > 0.0) with_effect.insert(look);
    h.frames(1 + i % 40);
  }
  int effects = 0;
  std::set<const engine::Node*> cached;
  for (const int look : with_effect) cached.insert(themes->effect_for(look));
  for (engine::Node* child : themes->get_children()) {
    if (dynamic_cast<line_clears::LineClearEffect*>(child) == nullptr) continue;
    ++effects;
    EXPECT_EQ(cached.count(child), 1u);
  }
  EXPECT_EQ(effects, int(with_effect.size()));
  EXPECT_EQ(themes->instance_count(), int(with_effect.size()));
  themes->stop();
  h.frames(1);
  for (engine::Node* child : themes->get_children()) {
    if (auto* effect = dynamic_cast<line_clears::LineClearEffect*>(child)) {
      EXPECT_FALSE(effect->is_visible());
    }
  }
  EXPECT_DOUBLE_EQ(themes->remaining_time(), 0.0);
}

TEST(GameLineClears, TheCelebrationIsAChildOverTheDispatcherAndARoundResetStopsIt) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  auto* rewards = dynamic_cast<feedback::rewards::RewardSpectacle*>(&g.components().rewards.get());
  ASSERT_NE(rewards, nullptr);
  line_clears::MajorClearFeedback* celebration = &rewards->celebration();
  EXPECT_EQ(celebration->get_parent(), &g);
  EXPECT_EQ(celebration->get_name(), "MajorClearFeedback");
  EXPECT_EQ(celebration->get_z_index(), Game::Z_HUD + 4);
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  ASSERT_EQ(g.shell_mode(), "play");
  ASSERT_FALSE(g.is_game_over());
  celebration->celebrate(4, 5, false);
  h.frames(10);
  EXPECT_TRUE(celebration->is_celebrating());
  // The reset of every round start.
  g.components().notify([](play::GameEvents& follower) { follower.round_reset(); });
  EXPECT_FALSE(celebration->is_celebrating());
  EXPECT_FALSE(celebration->is_visible());
}

// The router against a view whose combo level the case sets.
class ComboView final : public play::testing::StubPlayView {
 public:
  ComboView() { board.occupied[63] = true; }  // the clear left a cell
  const board::BoardModel& model() const override { return board; }
  int combo_level() const override { return combo; }
  int look_id() const override { return 4; }
  board::BoardModel board;
  int combo = 1;
};

class Rewards final : public play::RewardFeedback {
 public:
  void celebrate(int previous, int level, bool all_clear) override {
    calls.push_back({previous, level});
    EXPECT_FALSE(all_clear);
  }
  bool is_celebrating() const override { return running; }
  void break_streak() override {}
  void board_clear_pattern(play::BoardClearPattern, engine::Color) override {}
  void all_clear_spectacle(int) override {}
  std::vector<std::pair<int, int>> calls;
  bool running = false;
};

class Effects final : public play::LineClearEffects {
 public:
  double play(const board::ClearResult&, int) override { return ++plays, 1.0; }
  bool is_playing() const override { return false; }
  double remaining_time() const override { return 0.0; }
  void stop() override {}
  int plays = 0;
};

TEST(GameLineClears, AMilestoneComboIsCelebratedAndWhileItRunsTheRouterShowsNothing) {
  engine::SceneTree tree;
  ComboView view;
  play::testing::NullShellCommands shell;
  play::testing::NullLookCommands looks;
  play::testing::NullSettingsCommands settings;
  play::Components components;
  auto rewards_owned = std::make_unique<Rewards>();
  Rewards& rewards = *rewards_owned;
  components.rewards.install(std::move(rewards_owned));
  auto effects_owned = std::make_unique<Effects>();
  Effects& effects = *effects_owned;
  components.line_clear_effects.install(std::move(effects_owned));
  const play::PlayContext context{view, shell, looks, settings, components, *tree.get_root()};
  feedback::words::ComboWords router(context, Game::Z_HUD);
  board::ClearResult result;
  result.lines = 1;
  result.rows = {2};
  for (const int combo : {5, 10, 25, 50, 100, 200, 300, 1000}) {
    view.combo = combo;
    EXPECT_DOUBLE_EQ(router.show_combo_popup(combo - 1, result), -1.0) << combo;
    ASSERT_FALSE(rewards.calls.empty());
    EXPECT_EQ(rewards.calls.back(), std::make_pair(combo - 1, combo));
  }
  EXPECT_EQ(effects.plays, 0);
  rewards.calls.clear();
  for (const int combo : {3, 20, 30, 150, 250}) {
    view.combo = combo;
    EXPECT_DOUBLE_EQ(router.show_combo_popup(combo - 1, result), 1.0) << combo;
  }
  EXPECT_TRUE(rewards.calls.empty());
  EXPECT_EQ(effects.plays, 5);
  // A clear at combo 6 while the combo-5 celebration runs: nothing of its own.
  rewards.running = true;
  view.combo = 6;
  EXPECT_DOUBLE_EQ(router.show_combo_popup(5, result), -1.0);
  EXPECT_EQ(effects.plays, 5);
}

// A row cleared in the relief look presses its eight tiles into the floor; under reduced motion
// the pressed tiles still play, shorter, while the dispatcher starts no relief effect.
TEST(GameLineClears, AReliefClearPressesItsTilesAndUnderReducedMotionStartsNoEffect) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    Game::look_variants() = themes::LookVariantState{};
    Game::theme_session() = themes::ThemeSessionState{};
    TempFolder folder;
    if (reduced) {
      board::Records records;
      records.setting_reduced_motion = true;
      board::RecordsFile(folder.path() / std::string(board::RECORDS_FILE_NAME))
          .save_records(records, false);
    }
    GameHarness h(folder.path(), {720, 1280},
                  scripted_trios({{row_of(4), row_of(4), row_of(1)}, {row_of(1), row_of(1)}}));
    Game& g = h.game();
    ASSERT_TRUE(h.start_round());
    g._set_board_look(themes::ReliefTheme::ID, false, false);
    h.frames(30);
    h.drag_piece(2, {0, 1});
    h.drag_piece(0, {0, 0});
    h.drag_piece(1, {4, 0});
    auto* layers = dynamic_cast<themes::LookStageLayers*>(&g.components().stage.get());
    ASSERT_NE(layers, nullptr);
    const themes::ReliefClearFX& pool = *layers->relief().pressed_tiles();
    ASSERT_TRUE(h.frames_until([&] { return !pool.pool().empty(); }, 60));
    EXPECT_EQ(pool.pool().tiles().size(), 8u);
    EXPECT_DOUBLE_EQ(pool.pool().tiles()[0].life, reduced ? 0.17 : 0.34);
    line_clears::LineClearThemes* themes = dispatcher(g);
    ASSERT_NE(themes, nullptr);
    h.frames(2);
    EXPECT_EQ(themes->is_playing(), !reduced);
  }
}

// A row cleared in the water look leaves through its pops: eight pops with their droplets, the
// two clear ripples, and the water clear playing over the board.
TEST(GameLineClears, AWaterClearPopsItsCellsAndPlaysTheWaterEffect) {
  Game::look_variants() = themes::LookVariantState{};
  Game::theme_session() = themes::ThemeSessionState{};
  TempFolder folder;
  GameHarness h(folder.path(), {720, 1280},
                scripted_trios({{row_of(4), row_of(4), row_of(1)}, {row_of(1), row_of(1)}}));
  Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  g._set_board_look(themes::WaterTheme::ID, false, false);
  h.frames(30);
  h.drag_piece(2, {0, 1});
  h.drag_piece(0, {0, 0});
  h.drag_piece(1, {4, 0});
  auto* layers = dynamic_cast<themes::LookStageLayers*>(&g.components().stage.get());
  ASSERT_NE(layers, nullptr);
  const themes::water::WaterStageModel& water = layers->water().model();
  line_clears::LineClearThemes* themes = dispatcher(g);
  ASSERT_NE(themes, nullptr);
  ASSERT_TRUE(h.frames_until([&] { return themes->is_playing(); }, 60));
  int pops = 0;
  for (const themes::water::BurstRecord& r : water.burst().particles()) {
    pops += r.kind == themes::water::KIND_POP ? 1 : 0;
  }
  EXPECT_EQ(pops, 8);
  EXPECT_GE(water.ripples().events().size(), 3u) << "the clear's two ripples among the last four";
  EXPECT_NE(dynamic_cast<line_clears::WaterClears*>(themes->effect_for(themes::WaterTheme::ID)), nullptr);
}

}  // namespace
}  // namespace game::testing

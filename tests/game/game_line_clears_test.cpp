// The line-clear dispatcher in the game node: a child over the heads-up display that a clear
// in a look with an effect starts, a look change stops, and that keeps one effect per look
// however many clears come.
#include <gtest/gtest.h>

#include <set>

#include "feedback/line_clears/line_clear_themes.hpp"
#include "game_harness.hpp"

namespace game::testing {
namespace {

board::Shape row_of(int length) {
  board::Shape shape;
  for (int x = 0; x < length; ++x) shape.push_back({x, 0});
  return shape;
}

line_clears::LineClearThemes* dispatcher(Game& g) {
  return dynamic_cast<line_clears::LineClearThemes*>(&g.components().line_clear_effects.get());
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
  // With and without effects: Opal, Apricot, the default look, Zudev, and looks whose effects
  // are still to come.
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
    EXPECT_EQ(bonus > 0.0, look == 4 || look == 2) << i << " look " << look;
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

}  // namespace
}  // namespace game::testing

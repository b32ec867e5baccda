// The developer menu's look handlers over the running game: a choice during play switches the
// look and makes the round a developer round, which the next round start clears.

#include <gtest/gtest.h>

#include "game_harness.hpp"
#include "play/developer_tools.hpp"
#include "shell/developer_hooks.hpp"

namespace game::testing {
namespace {

TEST(GameDeveloperHooks, ALookChosenDuringPlayMakesADeveloperRound) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  ASSERT_FALSE(g.play_view().is_practice_round());
  // The game's one link answers both as the view and as the look commands.
  auto& looks = dynamic_cast<play::LookCommands&>(const_cast<play::PlayView&>(g.play_view()));
  play::NullDeveloperTools tools;
  shell::DeveloperLookHooks hooks(g.play_view(), looks, tools);
  hooks.choose_theme(5);
  EXPECT_EQ(g.play_view().look_id(), 5);
  EXPECT_TRUE(g.play_view().is_practice_round());

  g._show_home();
  ASSERT_TRUE(h.start_round());
  EXPECT_FALSE(g.play_view().is_practice_round());
}

}  // namespace
}  // namespace game::testing

// The session's look across launches and rounds.

#include <gtest/gtest.h>

#include "look_fixture.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {
namespace {

using testing::LookRig;

TEST(SessionTheme, FirstLaunchOpensOnNeonAndCountsItAtTheFirstRound) {
  LookRig rig;
  // Called without an argument this is the launch: it sets the look but leaves the streak and the
  // recent choices alone. Passing true starts a round, which is what gets counted.
  rig.session_theme._restore_session_theme();
  EXPECT_EQ(rig.switcher.board_look_index, NeonTheme::ID);
  EXPECT_EQ(rig.session.history.neon_theme_streak, 0);
  EXPECT_TRUE(rig.session.history.recent_theme_choices.empty());
  const int variant = rig.variants.session_neon_variant;

  // The first round keeps the look and its variant, and draws nothing.
  const std::uint64_t theme_state = rig.theme_rng.get_state();
  rig.session_theme._restore_session_theme(true);
  // An equal generator state shows that the look was kept, not drawn again with the same result.
  // The new variant checked below therefore uses nothing from this generator either.
  EXPECT_EQ(rig.theme_rng.get_state(), theme_state);
  EXPECT_EQ(rig.switcher.board_look_index, NeonTheme::ID);
  EXPECT_EQ(rig.session.history.neon_theme_streak, 1);
  EXPECT_EQ(rig.session.history.recent_theme_choices, (std::vector<int>{1}));
  EXPECT_NE(rig.variants.session_neon_variant, variant);  // a new Neon edition per round
  // One save covers the launch and the first round together.
  EXPECT_EQ(rig.store.saves, 1);
}

TEST(SessionTheme, StoredStreakOfTwoStartsOnAnotherLook) {
  LookRig rig;
  // Set before the first restore, because the launch already has to respect the limit.
  rig.session.history.neon_theme_streak = 2;
  rig.session_theme._restore_session_theme();
  EXPECT_NE(rig.session.session_look, NeonTheme::ID);
  rig.session_theme._restore_session_theme(true);
  EXPECT_EQ(rig.session.history.neon_theme_streak, 0);
}

TEST(SessionTheme, LaterRoundsDrawAndTheNeonLimitHolds) {
  LookRig rig;
  rig.session_theme._restore_session_theme();
  // Counts Neon rounds in a row, leaving out the launch: Neon, Neon, another look gives 1, 2, 0.
  int run = 0;
  for (int round = 0; round < 3000; ++round) {
    rig.session_theme._restore_session_theme(true);
    const int look = rig.switcher.board_look_index;
    EXPECT_EQ(look, rig.session.session_look);
    EXPECT_NE(look, ClayTheme::ID);
    run = look == NeonTheme::ID ? run + 1 : 0;
    // An assertion that stops the test, so one breach does not repeat through the remaining
    // rounds.
    ASSERT_LE(run, 2);
  }
}

TEST(SessionTheme, ASecondGameNodeKeepsTheProcessWideLook) {
  LookRig rig;
  rig.session_theme._restore_session_theme();
  rig.session_theme._restore_session_theme(true);
  rig.session_theme._restore_session_theme(true);
  const int look = rig.session.session_look;
  // A new object on the same draw, resolver and switcher; its first call is already a round start,
  // with no launch before it.
  SessionTheme second_node(rig.draw, rig.resolver, rig.switcher);
  second_node._restore_session_theme(true);
  EXPECT_EQ(rig.session.session_look, look);
}

TEST(SessionTheme, BoardClearLookBecomesTheSessionLook) {
  LookRig rig;
  rig.session_theme._restore_session_theme();
  rig.session_theme._restore_session_theme(true);
  rig.switcher._set_board_look(OpalTheme::ID);
  EXPECT_EQ(rig.session.session_look, OpalTheme::ID);
  // The newest choice stands at the front of the history.
  EXPECT_EQ(rig.session.history.recent_theme_choices.front(), OpalTheme::ID);
  EXPECT_TRUE(rig.draw.theme_history_save_pending());
}

}  // namespace
}  // namespace themes

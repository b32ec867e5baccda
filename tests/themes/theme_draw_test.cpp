// The automatic look draw: weights, ticket walk, Neon limit, history and its records-file save.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "board/records.hpp"
#include "engine/os/rng.hpp"
#include "themes/catalog/records_theme_history_store.hpp"
#include "themes/catalog/theme_catalog.hpp"
#include "themes/catalog/theme_draw.hpp"

namespace themes {
namespace {

// Stands in for the records file: it reports success for each save and keeps a copy of the
// history, so a test can count the saves and compare the last one with the live session.
class CountingStore : public ThemeHistoryStore {
 public:
  bool save_theme_history(const ThemeHistory& history) override {
    saved.push_back(history);
    return true;
  }
  std::vector<ThemeHistory> saved;
};

TEST(ThemeDraw, TicketsWalkTheIdsInAscendingOrder) {
  struct Case {
    double ticket;
    bool neon_excluded;
    int look;
  };
  // A ticket belongs to the first look whose running weight total reaches it. Look 0 covers up to
  // 1.0 and Neon, with weight 2, up to 3.0, so 1.0001 and 3.0 both give 1 and 3.5 gives 2. Look 11
  // adds nothing, which is why 16.0 lands on 15, and a ticket past the total also ends there.
  // Without Neon, look 2 directly follows look 0, so 1.5 gives 2.
  const Case cases[] = {
      {0.0, false, 0}, {1.0, false, 0},   {1.0001, false, 1}, {3.0, false, 1},
      {3.5, false, 2}, {16.0, false, 15}, {16.5, false, 15},  {10.5, false, 9},
      {1.5, true, 2},  {14.0, true, 15},  {0.0, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(select_theme_for_ticket(c.ticket, c.neon_excluded), c.look) << c.ticket;
  }
  EXPECT_EQ(theme_weight_total(false), 16.0);
  EXPECT_EQ(theme_weight_total(true), 14.0);
  // Ids -1 and 11 weigh nothing, so no ticket can stop on them, and a large second argument leaves
  // Neon at its weight of 2.
  EXPECT_EQ(_theme_choice_weight(-1, 500), 0.0);
  EXPECT_EQ(_theme_choice_weight(11, 0), 0.0);
  EXPECT_EQ(_theme_choice_weight(1, 99999), 2.0);
  EXPECT_EQ(_theme_group(11), 2);
  EXPECT_EQ(_theme_group(9), 1);
  EXPECT_EQ(_theme_group(15), 0);
  const auto shares = _theme_rarity_shares();
  EXPECT_DOUBLE_EQ(shares[0] + shares[1] + shares[2], 1.0);
  EXPECT_DOUBLE_EQ(shares[1], 3.0 / 16.0);
}

// 100 000 seeded draws match the weights within 1 %, with and without Neon.
TEST(ThemeDraw, SeededDrawsMatchTheWeights) {
  // Streaks 0 and 1 must still give Neon its full share of 2/16; only a streak of 2 removes it,
  // and each remaining weight of 1 then counts as 1/14.
  for (int streak : {0, 1, 2}) {
    ThemeSessionState session;
    session.history.neon_theme_streak = streak;
    engine::Rng rng;
    rng.seed(20261231);
    ThemeDraw draw(session, rng, nullptr);
    std::map<int, int> counts;
    constexpr int kDraws = 100000;
    // The current look runs through 0 to 15, so the shares must hold whichever look is showing.
    // This call only draws: if it recorded the pick, the streak set above would change and the
    // expected shares with it.
    for (int i = 0; i < kDraws; ++i) counts[draw._draw_next_theme(i % 16)]++;
    const bool neon_out = streak >= 2;
    const double total = neon_out ? 14.0 : 16.0;
    for (int id : LOOK_IDS) {
      const double weight = neon_out && id == 1 ? 0.0 : _theme_choice_weight(id);
      EXPECT_NEAR(counts[id] / double(kDraws), weight / total, 0.01)
          << "look " << id << " streak " << streak;
    }
    EXPECT_EQ(counts[-1], 0);
    EXPECT_EQ(counts[11], 0);
  }
}

TEST(ThemeDraw, RecordedPicksNeverShowNeonThreeTimesInARow) {
  ThemeSessionState session;
  engine::Rng rng;
  rng.seed(77);
  CountingStore store;
  ThemeDraw draw(session, rng, &store);
  int run = 0;
  int longest = 0;
  for (int i = 0; i < 100000; ++i) {
    // Unlike the bare draw, this call also records its pick: it moves the session look, updates
    // the Neon streak and saves once.
    const int pick = draw._next_random_theme(session.session_look);
    run = pick == 1 ? run + 1 : 0;
    longest = std::max(longest, run);
    ASSERT_LE(session.history.neon_theme_streak, 2);
    ASSERT_EQ(session.history.neon_theme_streak, std::min(run, 2));
    ASSERT_EQ(session.session_look, pick);
  }
  // Exactly 2, not merely at most 2, shows that the limit was really reached during the run.
  EXPECT_EQ(longest, 2);
  EXPECT_EQ(store.saved.size(), 100000u);
}

TEST(ThemeDraw, HistoryKeepsEightDistinctLooksMostRecentFirst) {
  ThemeSessionState session;
  engine::Rng rng;
  CountingStore store;
  ThemeDraw draw(session, rng, &store);
  // Recorded oldest first, so 8 ends up in front. Recording 4 again moves it forward instead of
  // listing it twice, and 9 then pushes out 0, the oldest of the eight.
  for (int id : {0, 2, 3, 4, 5, 6, 7, 8}) draw._record_automatic_theme(id);
  draw._record_automatic_theme(4);
  EXPECT_EQ(session.history.recent_theme_choices, (std::vector<int>{4, 8, 7, 6, 5, 3, 2, 0}));
  draw._record_automatic_theme(9);
  EXPECT_EQ(session.history.recent_theme_choices, (std::vector<int>{9, 4, 8, 7, 6, 5, 3, 2}));
  ASSERT_FALSE(store.saved.empty());
  EXPECT_EQ(store.saved.back(), session.history);

  // A counted change waits for the end of the frame.
  const std::size_t saves = store.saved.size();
  draw._note_theme_change(12);
  EXPECT_EQ(session.session_look, 12);
  EXPECT_EQ(session.history.recent_theme_choices.front(), 12);
  EXPECT_EQ(store.saved.size(), saves);
  draw.flush_pending_save();
  // The first flush clears the pending save, so this second one must write nothing.
  draw.flush_pending_save();
  EXPECT_EQ(store.saved.size(), saves + 1);
}

TEST(ThemeDraw, PeekReturnsTheNextDrawAndLeavesTheGenerator) {
  ThemeSessionState session;
  engine::Rng rng;
  rng.seed(4242);
  ThemeDraw draw(session, rng, nullptr);
  for (int i = 0; i < 200; ++i) {
    const std::uint64_t before = rng.get_state();
    // The peek has to take the same look as the real draw below and put the generator back, or the
    // two ids could differ.
    const int peeked = draw.peek_next_theme(3);
    EXPECT_EQ(rng.get_state(), before);
    EXPECT_EQ(draw._next_random_theme(3), peeked);
  }
}

TEST(RecordsThemeHistoryStore, WrittenHistoryLoadsBackEqual) {
  // One folder per process: test runs of other work trees may share the machine's /tmp.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("plinvor_looks_history_test-" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an earlier run could otherwise supply old records.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  board::RecordsFile file(dir / "marlune_records.cfg");
  RecordsThemeHistoryStore store(file);

  ThemeSessionState session;
  engine::Rng rng;
  rng.seed(9);
  ThemeDraw draw(session, rng, &store);
  for (int i = 0; i < 30; ++i) draw._next_random_theme(session.session_look);
  draw._note_theme_change(-1);
  // The change to -1 is only pending until this flush; without it the file would still end with
  // the last random pick.
  draw.flush_pending_save();

  const ThemeHistory loaded = theme_history_from_records(file.load_records());
  EXPECT_EQ(loaded, session.history);
  EXPECT_EQ(loaded.recent_theme_choices.front(), -1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace themes

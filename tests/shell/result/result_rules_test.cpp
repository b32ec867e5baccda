// The result screen's rules as numbers: records, gain texts, the entrance timeline, the idle
// bounce and the stack of items.

#include "shell/result/result_rules.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

// These tests check the result screen's free functions against fixed inputs and expected figures,
// with no scene tree and no running clock. Times are seconds passed in as arguments, so a moment
// in the middle of the entrance or of a later bounce can be asked for directly. The entrance built
// for a record is handed on to the functions for the count and the crown, and the stack's gaps are
// handed on to the function that places the items.
TEST(ResultRules, ScoreZeroTiesAndDeveloperRoundsAreNeverRecords) {
  struct Case {
    const char* name;
    long long score, best_before;
    bool dev, record;
  };
  // The comparison is strict: 500 against 500 is no record, 501 is. That also rules out 0 against
  // an empty best of 0, while 40 against 0 is the first record. The developer flag outweighs the
  // score, so 900 over 500 still gives false.
  for (const Case& c : {Case{"score 0 on an empty best", 0, 0, false, false},
                        Case{"a tie", 500, 500, false, false},
                        Case{"below the best", 499, 500, false, false},
                        Case{"a developer round above the best", 900, 500, true, false},
                        Case{"the first record ever", 40, 0, false, true},
                        Case{"one point above", 501, 500, false, true}}) {
    EXPECT_EQ(shell::is_result_record(c.score, c.best_before, c.dev), c.record) << c.name;
  }
}

TEST(ResultRules, GainTexts) {
  struct Case {
    long long score, best_before;
    std::optional<std::string> text;
  };
  // The gain is (score - best) / best in per cent: 1015 over 1000 gives 15 / 1000 = 1.5 %, shown
  // as +2%. Below 1 % nothing is rounded, so 0.9 % does not become +1%. From 1000 % on, U+2019
  // separates the thousands.
  for (const Case& c : {Case{1009, 1000, "+<1%"},        // 0.9 %
                        Case{1010, 1000, "+1%"},         // exactly 1 %
                        Case{1015, 1000, "+2%"},         // 1.5 % rounds away from zero
                        Case{10990, 1000, "+999%"},      // 999 %
                        Case{10100, 1000, "+910%"},
                        Case{11000, 1000, "+1\u2019000%"},
                        Case{250000, 100, "+249\u2019900%"},
                        Case{40, 0, std::nullopt}}) {     // no best before: no gain at all
    EXPECT_EQ(shell::result_gain_text(c.score, c.best_before), c.text)
        << c.score << " over " << c.best_before;
  }
}

TEST(ResultRules, EntranceTimeline) {
  const shell::ResultEntrance plain = shell::result_entrance(false);
  EXPECT_DOUBLE_EQ(plain.screen_fade.to, 0.24);
  EXPECT_DOUBLE_EQ(plain.count_up.from, 0.0);
  EXPECT_DOUBLE_EQ(plain.count_up.to, 0.72);
  EXPECT_DOUBLE_EQ(plain.replay_enabled_at, 0.0);
  EXPECT_FALSE(plain.crown_scale.present());
  EXPECT_DOUBLE_EQ(plain.end(), 0.72);

  const shell::ResultEntrance record = shell::result_entrance(true);
  struct Step {
    const char* name;
    shell::TimeSpan span;
    double from, to;
  };
  // The steps neither all overlap nor all queue: the score is fully visible at 0.94 but counts
  // only from 0.98, the best row starts at 1.91 exactly as the count ends, and the replay fade
  // starts at 2.09, before the best row is done at 2.11.
  for (const Step& s : {Step{"screen", record.screen_fade, 0.0, 0.24},
                        Step{"count", record.count_up, 0.98, 1.91},
                        Step{"crown fade", record.crown_fade, 0.0, 0.12},
                        Step{"crown scale", record.crown_scale, 0.0, 0.41},
                        Step{"title", record.title_fade, 0.25, 0.44},
                        Step{"score", record.score_fade, 0.73, 0.94},
                        Step{"best", record.best_fade, 1.91, 2.11},
                        Step{"replay", record.replay_fade, 2.09, 2.30}}) {
    EXPECT_DOUBLE_EQ(s.span.from, s.from) << s.name;
    EXPECT_DOUBLE_EQ(s.span.to, s.to) << s.name;
  }
  // The replay button becomes usable only when its own fade has ended, which is also the end of
  // the whole entrance.
  EXPECT_DOUBLE_EQ(record.replay_enabled_at, 2.30);
  EXPECT_DOUBLE_EQ(record.end(), 2.30);

  // The count eases in and out and lands on the score; the crown overshoots below 1 and settles.
  EXPECT_EQ(shell::counted_score(record, 1234, 0.5), 0);
  // 1.445 is the middle of the count's span from 0.98 to 1.91, where the ease stands at one half:
  // 1234 / 2 = 617.
  EXPECT_EQ(shell::counted_score(record, 1234, 1.445), 617);
  EXPECT_EQ(shell::counted_score(record, 1234, 1.91), 1234);
  EXPECT_FLOAT_EQ(shell::record_crown_scale(record, 0.0), 1.8f);
  EXPECT_LT(shell::record_crown_scale(record, 0.3), 1.0f);
  EXPECT_FLOAT_EQ(shell::record_crown_scale(record, 0.41), 1.0f);
}

TEST(ResultRules, IdleBounceHopsAndDipsOnItsLoop) {
  // Waits 1.6 s, bounces 0.34 s, rests 1.1 s: bounces at 1.6, 4.64, 7.68 ...
  EXPECT_FALSE(shell::replay_bounce_progress(1.59));
  // 1.77 is 1.6 + 0.17, half of the 0.34 s bounce. Outside a bounce the optional is empty, so it
  // may be dereferenced only at times that fall inside one.
  EXPECT_NEAR(*shell::replay_bounce_progress(1.77), 0.5, 1e-9);
  EXPECT_FALSE(shell::replay_bounce_progress(2.0));
  EXPECT_NEAR(*shell::replay_bounce_progress(4.64 + 0.17), 0.5, 1e-9);
  // The first instant of a bounce already belongs to it: 1.6 + 2 × 3.04 = 7.68 gives progress 0,
  // not an empty result.
  EXPECT_NEAR(*shell::replay_bounce_progress(7.68), 0.0, 1e-9);

  struct Case {
    double p;
    float scale;
  };
  for (const Case& c : {Case{0.0, 1.0f}, Case{0.37, 1.17f}, Case{0.82, 1.0f - 0.032f},
                        Case{1.0, 1.0f}}) {
    EXPECT_NEAR(shell::replay_bounce_scale(c.p, false), c.scale, 1e-5) << c.p;
    EXPECT_FLOAT_EQ(shell::replay_bounce_scale(c.p, true), 1.0f) << "reduced motion " << c.p;
  }
}

TEST(ResultRules, TheStackIsCentredButNeverStartsAbove24) {
  const std::array<float, 4> plain{72, 152, 62, 116};
  const std::array<float, 5> crowned{100, 72, 152, 62, 116};
  struct Case {
    const char* name;
    std::vector<float> heights;
    bool record;
    float height;
    std::vector<float> tops;
  };
  // Without a record the heights add up to 402 and the gaps 28, 18 and 58 to 104, so the stack
  // starts at (1230 - 506) / 2 = 362. An empty best row has height 0 but keeps the gaps around it.
  // In a height of 400 centring would give -53, so the start is held at 24.
  for (const Case& c : {
           Case{"no record", {plain.begin(), plain.end()}, false, 1230, {362, 462, 632, 752}},
           Case{"record", {crowned.begin(), crowned.end()}, true, 1230,
                {324.5f, 436.5f, 532.5f, 686.5f, 789.5f}},
           Case{"a first record with an empty best row", {100, 72, 152, 0, 116}, true, 1230,
                {355.5f, 467.5f, 563.5f, 717.5f, 758.5f}},
           Case{"taller than the layout", {plain.begin(), plain.end()}, false, 400,
                {24, 124, 294, 414}},
       }) {
    const std::vector<float> tops =
        shell::result_stack_tops(c.heights, shell::result_stack_gaps(c.record), c.height);
    // Stops here on a wrong count, since the loop below indexes both vectors with the same i.
    ASSERT_EQ(tops.size(), c.tops.size()) << c.name;
    for (std::size_t i = 0; i < tops.size(); ++i) EXPECT_FLOAT_EQ(tops[i], c.tops[i]) << c.name << i;
  }
}

}  // namespace

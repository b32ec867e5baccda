// Over many random boards, counters and generator states: every trio the director deals
// verifies on its board, a prefix only comes when no trio exists, nothing comes only when no
// shape fits, and the same inputs give the same trio, plan and report.

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "dealers/director/director.hpp"
#include "director_cases.hpp"
#include "director_test_source.hpp"

namespace {

using namespace director;
using director_test::Case;
using director_test::TestDirectorSource;

// Sets how many boards are tried, 1000 unless the environment variable says otherwise. Text that
// is not a number reads as 0 and is raised to 1, as is a negative value, so at least one case
// runs.
int case_count() {
  const char* text = std::getenv("PLINVOR_DIRECTOR_PROPERTY_CASES");
  return text != nullptr ? std::max(1, std::atoi(text)) : 1000;
}

// Everything a deal leaves behind that has to repeat. Plan and report are kept as JSON text so
// that one string comparison covers all the fields written out, and the generator state reveals a
// run that drew more or fewer numbers.
struct Outcome {
  std::vector<board::Shape> batch;
  std::string plan;
  std::string report;
  std::uint64_t rng_after = 0;
};

// Shared by the main test and by deal, so a repeated deal starts from the same settings as the
// first one.
void prepare(const Case& c, TestDirectorSource& source, Director& director) {
  source.board = c.board;
  source.counters.moves = c.moves;
  source.counters.drought = c.drought;
  source.counters.clear_rate = c.clear_rate;
  source.combo = c.combo;
  source.gap = c.gap;
  source.fast = c.moves % 7 == 0;
  // Spread the cases over the phases and over open clean-up windows.
  DirectorState& s = director.state();
  // Phase, counts and cooldowns are derived from the case by remainders, which varies them without
  // another generator. A case with moves = 10 gets phase 2 and an open window, since 10 % 5 is 0,
  // but not the fast flag, since 10 % 7 is 3.
  s.director_phase = DirectorPhase(c.moves % 4);
  s.director_phase_sets = c.gap % 3;
  s.director_phase_limit = 1 + c.drought % 3;
  s.cleanup_active = c.moves % 5 == 0;
  // A closed window gets strength 0, so no case carries strength without a window.
  s.cleanup_strength = s.cleanup_active ? c.clear_rate : 0.0;
  s.director_fit_cooldown = c.gap % 2;
  source.counters.all_clear_cooldown = c.drought % 3;
}

// Deals a case from scratch with its own source and director, so nothing can carry over between
// two calls. If no plan or report was published, its text stays empty.
Outcome deal(const Case& c) {
  TestDirectorSource source;
  source.rng.set_state(c.rng_state);
  Director director(source);
  prepare(c, source, director);
  Outcome out;
  out.batch = director._legacy_generate_solvable_trio();
  if (director.state().director_last_plan) out.plan = to_json(*director.state().director_last_plan).dump();
  if (director.state().director_last_report) out.report = to_json(*director.state().director_last_report).dump();
  out.rng_after = source.rng.get_state();
  return out;
}

// Answers independently of the director's search whether a single piece could be dealt at all.
// Shapes not allowed at this number of free cells do not count, even if they would fit.
bool any_shape_fits(Director& director, board::BoardMask board) {
  const int free = board::sim_free_count(board);
  for (int id = 0; id < director.catalog().size(); ++id) {
    if (director.shape_allowed(id, free) &&
        board::sim_first_legal_origin(board, director.shape_data(id)).found) {
      return true;
    }
  }
  return false;
}

TEST(DirectorProperty, EveryTrioVerifiesAndTheSameInputsDealTheSame) {
  const std::vector<Case> cases = director_test::random_cases(case_count(), 2024, 0, 56);
  int trios = 0;
  int prefixes = 0;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    TestDirectorSource source;
    source.rng.set_state(c.rng_state);
    Director director(source);
    prepare(c, source, director);
    const std::vector<board::Shape> batch = director._legacy_generate_solvable_trio();
    // Names the case and its board in every failure message, so a failing board can be rebuilt.
    SCOPED_TRACE("case " + std::to_string(k) + " board " + board::mask_to_text(c.board));
    ASSERT_TRUE(source.errors.empty()) << source.errors.front();
    const std::optional<DirectorPlan>& plan = director.state().director_last_plan;
    if (batch.empty()) {
      // An empty batch is accepted only if no allowed shape has a place, and then no plan may have
      // been published either.
      EXPECT_FALSE(any_shape_fits(director, c.board));
      EXPECT_FALSE(plan.has_value());
      continue;
    }
    ASSERT_TRUE(plan.has_value());
    if (director.state().director_last_report->form == ReportForm::FallbackPrefix) {
      ++prefixes;
      EXPECT_TRUE(director._verify_prefix_solution(c.board, *plan));
      // A prefix is handed out in solving order, so it is compared directly and not through
      // display_order.
      EXPECT_EQ(batch, plan->shapes);
      continue;
    }
    ++trios;
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_TRUE(director._verify_trio_solution(c.board, *plan));
    // Sorted on a copy, because the original order is still needed to match the batch. Sorting to
    // 0, 1, 2 proves that each step is shown exactly once.
    std::vector<int> order = plan->display_order;
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(batch[i], plan->shapes[std::size_t(plan->display_order[i])]);
    }
    for (int id : plan->ids) EXPECT_LE(board::same_shape_count(plan->ids, id), 2);
    EXPECT_LE(std::count_if(plan->ids.begin(), plan->ids.end(),
                            [](int id) { return id == BAR5_HORIZONTAL || id == BAR5_VERTICAL; }),
              2);
    // Determinism is checked on a sample: a second deal from the same inputs.
    if (k % 4 == 0) {
      const Outcome first = deal(c);
      const Outcome again = deal(c);
      // Ties the repeated deals to the one checked above; the comparisons after it then set the
      // two repeats against each other.
      EXPECT_EQ(first.batch, batch);
      EXPECT_EQ(first.batch, again.batch);
      EXPECT_EQ(first.plan, again.plan);
      EXPECT_EQ(first.report, again.report);
      EXPECT_EQ(first.rng_after, again.rng_after);
    }
  }
  // More than half of the cases must end in a full trio, so the checks above cannot be passed by a
  // director that mostly deals prefixes or nothing.
  EXPECT_GT(trios, int(cases.size()) / 2);
  (void)prefixes;
}

}  // namespace

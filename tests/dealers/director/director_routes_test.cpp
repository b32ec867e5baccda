// Routes to an empty board: the axis route, its cost, the visible rating, the validity test of
// a clean-up route, the route deal and the clean-up search.

#include <cmath>

#include <gtest/gtest.h>

#include "dealers/director/director.hpp"
#include "director_test_source.hpp"

namespace {

using namespace director;
using board::RouteStep;
using director_test::rows;
using director_test::TestDirectorSource;

bool same_steps(const std::vector<RouteStep>& a, const std::vector<RouteStep>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].id != b[i].id || a[i].x != b[i].x || a[i].y != b[i].y) return false;
  }
  return true;
}

TEST(DirectorRoutes, TheRowRouteOfALoneCornerCellUsesTwoBars) {
  TestDirectorSource source;
  Director director(source);
  const board::BoardMask corner = rows({"#"});
  const std::vector<RouteStep> route = director._opening_axis_route(corner, 0);
  EXPECT_TRUE(same_steps(route, {{1, 1, 0}, {3, 4, 0}}));
  EXPECT_EQ(Director::_opening_route_cost(route), 2.0);
  // The three-cell bar is reserved.
  EXPECT_FALSE(director._cleanup_route_valid(corner, route));
  EXPECT_TRUE(std::isinf(Director::_opening_route_cost({})));
  const std::vector<RouteStep> single_and_diagonal = {{0, 0, 0}, {11, 0, 0}};
  EXPECT_NEAR(Director::_opening_route_cost(single_and_diagonal), 2.35, 1e-12);
}

TEST(DirectorRoutes, TheVisibleRatingWeighsTheAreaAgainstFullRows) {
  EXPECT_EQ(Director::_opening_visible_rating(0), 0.0);
  EXPECT_NEAR(Director::_opening_visible_rating(rows({"........", "...##...", "...##"})), -0.6,
              1e-12);
}

TEST(DirectorRoutes, ACleanupRouteKeepsEachDealWithinThePickRules) {
  TestDirectorSource source;
  Director director(source);
  // Row 0 holds two blocks at the right, row 1 four: dominoes fill row 0, a bar row 1.
  const board::BoardMask board = rows({"......##", "....####"});
  const std::vector<RouteStep> spread = {{16, 0, 0}, {16, 2, 0}, {3, 0, 1}, {16, 4, 0}};
  EXPECT_TRUE(director._cleanup_route_valid(board, spread));
  const std::vector<RouteStep> bunched = {{16, 0, 0}, {16, 2, 0}, {16, 4, 0}, {3, 0, 1}};
  EXPECT_FALSE(director._cleanup_route_valid(board, bunched));
  EXPECT_FALSE(director._cleanup_route_valid(board, {}));
  const std::vector<RouteStep> thirteen(13, RouteStep{16, 0, 0});
  EXPECT_FALSE(director._cleanup_route_valid(board, thirteen));
  // A route that does not end on the empty board is no clean-up route.
  EXPECT_FALSE(director._cleanup_route_valid(board, std::vector<RouteStep>{{16, 0, 0}}));
}

TEST(DirectorRoutes, AShortRouteDealIsPaddedWithSeedMoves) {
  TestDirectorSource source;
  Director director(source);
  const board::BoardMask board = rows({"......##"});
  const std::vector<RouteStep> route = {{3, 0, 0}, {16, 4, 0}};
  const DirectorPlan plan = director._opening_deal_route(board, route, "continue_clear_route");
  ASSERT_EQ(plan.size(), 3);
  EXPECT_EQ(plan.ids[0], 3);
  EXPECT_EQ(plan.ids[1], 16);
  ASSERT_TRUE(plan.remaining_route.has_value());
  EXPECT_TRUE(plan.remaining_route->empty());
  EXPECT_EQ(plan.clear_route_moves, 2);
  EXPECT_TRUE(plan.opening_support);
  EXPECT_EQ(plan.opening_reason, "continue_clear_route");
  EXPECT_TRUE(director._verify_trio_solution(board, plan));
  // The board after the dealt three is where the rest of a route would continue.
  board::BoardMask after = board;
  for (int i = 0; i < 3; ++i) {
    after = board::sim_place_and_clear(after, director.shape_data(plan.ids[std::size_t(i)]),
                                       plan.solution[std::size_t(i)])
                .board;
  }
  EXPECT_EQ(plan.expected_mask, after);
}

TEST(DirectorRoutes, TheCleanupSearchLeavesEmptyBoardsAndALoneSquareAlone) {
  TestDirectorSource source;
  Director director(source);
  EXPECT_TRUE(director._cleanup_route_search(0).empty());
  EXPECT_TRUE(director._cleanup_route_search(rows({"........", ".###", ".###", ".###"})).empty());
  // A crowded but orderly board: when the search finds a route, its deal proves it.
  const board::BoardMask band = rows({"##.#####", "###.####", "#####.##"});
  const DirectorPlan plan = director._cleanup_route_search(band);
  if (!plan.empty()) {
    EXPECT_TRUE(plan.cleanup_route);
    EXPECT_EQ(plan.opening_reason, "accessible_cleanup");
    EXPECT_TRUE(director._verify_trio_solution(band, plan));
    if (!plan.remaining_route->empty()) {
      EXPECT_TRUE(director._cleanup_route_valid(*plan.expected_mask, *plan.remaining_route));
    }
  }
}

}  // namespace

#include "themes/bleistift/snake_walk.hpp"

#include <gtest/gtest.h>

#include <set>

namespace themes::pencil {
namespace {

constexpr float S = 37.0f;

// A portrait screen: the board's grid origin 64, 249 units into a 720 by 1280 backdrop, the
// tray region below the board.
const Rect2 kScreen{{64.0f, 249.0f}, {720.0f, 1280.0f}};
const Rect2 kTray{0.0f, 640.0f, 592.0f, 230.0f};

// One row of paper above the board (y = -2), x from -2 to 17, cut at x = 5 by a "tray": a
// corridor of 19 squares with two dead ends.
const Rect2 kCorridor{{74.0f, 74.0f}, {740.0f, 37.0f}};
const Rect2 kCorridorCut{5 * S, -2 * S, S, S};

void step_once(SnakeWalk& walk, int combo) {
  const std::size_t before = walk.body().size();
  const Vector2i head = walk.body().empty() ? Vector2i{} : walk.body().back();
  for (int k = 0; k < 4; ++k) {
    walk.advance(combo, 0.1);
    if (walk.body().size() != before || walk.body().back() != head) return;
  }
}

TEST(SnakeWalk, VisibleSquaresLinksAndTheBoardKeepOut) {
  SnakeWalk walk;
  walk.layout(kScreen, 16, kTray);
  EXPECT_EQ(walk.visible_from(), (Vector2i{-2, -7}));
  EXPECT_EQ(walk.visible_to(), (Vector2i{18, 28}));
  EXPECT_FALSE(walk.walkable({-1, 5}));  // the ring round the board
  EXPECT_FALSE(walk.walkable({16, 16}));
  EXPECT_TRUE(walk.walkable({-2, 5}));
  EXPECT_FALSE(walk.walkable({3, 18}));  // inside the tray
  EXPECT_TRUE(walk.walkable({3, 24}));   // tray ends at 870 = 23.5 squares
  EXPECT_FALSE(walk.walkable({3, 23}));
  // Links run up, right, down, left, the wrapped ones included, and are symmetric.
  const std::vector<Vector2i> corner = walk.links({-2, -7});
  EXPECT_EQ(corner, (std::vector<Vector2i>{{-2, 27}, {-1, -7}, {-2, -6}, {17, -7}}));
  for (const Vector2i n : corner) {
    const auto back = walk.links(n);
    EXPECT_NE(std::find(back.begin(), back.end(), Vector2i{-2, -7}), back.end());
  }
  EXPECT_EQ(SnakeWalk::travel_direction({17, -7}, {-2, -7}), (Vector2i{1, 0}));
  EXPECT_EQ(SnakeWalk::travel_direction({-2, -7}, {-2, 27}), (Vector2i{0, -1}));
  EXPECT_EQ(SnakeWalk::step_interval(9), 0.30);
}

TEST(SnakeWalk, LengthFollowsTheComboOneSquareAStep) {
  SnakeWalk walk;
  walk.layout(kScreen, 16, kTray);
  walk.advance(1, 0.0);
  ASSERT_EQ(walk.body().size(), 1u);
  ASSERT_EQ(walk.instances().size(), 1u);
  EXPECT_EQ(walk.instances()[0].state, 1);
  EXPECT_TRUE(walk.heart_visible());
  for (int combo = 2; combo <= 5; ++combo) {
    step_once(walk, combo);
    EXPECT_EQ(static_cast<int>(walk.body().size()), combo);
  }
  // The combo holding: the length stays, and a tail square is rubbed out behind.
  step_once(walk, 5);
  EXPECT_EQ(walk.body().size(), 5u);
  EXPECT_TRUE(walk.has_tail());
  EXPECT_EQ(walk.instances().back().state, 2);
  EXPECT_EQ(walk.instances()[4].state, 1);
  for (std::size_t i = 1; i < walk.body().size(); ++i) {
    const Vector2i d = SnakeWalk::travel_direction(walk.body()[i - 1], walk.body()[i]);
    EXPECT_EQ(std::abs(d.x) + std::abs(d.y), 1);  // every step is to a neighbour
    EXPECT_TRUE(walk.walkable(walk.body()[i]));
  }
  // The combo ending hides it.
  walk.advance(0, 0.016);
  EXPECT_TRUE(walk.body().empty());
  EXPECT_TRUE(walk.instances().empty());
}

TEST(SnakeWalk, AtMostOneStepAFrameWithTheDeltaCapped) {
  SnakeWalk walk;
  walk.layout(kScreen, 16, kTray);
  walk.advance(3, 0.0);
  const Vector2i head = walk.body().back();
  walk.advance(3, 5.0);  // a stalled frame counts 0.10 s
  walk.advance(3, 5.0);
  EXPECT_EQ(walk.body().back(), head);
  walk.advance(3, 5.0);
  EXPECT_NE(walk.body().back(), head);
  EXPECT_LT(walk.age(), 0.01);
}

TEST(SnakeWalk, ReentersOnTheFarSideOfTheSameRow) {
  SnakeWalk walk;
  walk.layout(kScreen, 16, kTray);
  walk.place_body_for_test({{16, -7}, {17, -7}}, Vector2i{-1, -7});
  step_once(walk, 2);
  ASSERT_EQ(walk.body().size(), 2u);
  EXPECT_EQ(walk.body().back(), (Vector2i{-2, -7}));
  EXPECT_EQ(walk.body().front(), (Vector2i{17, -7}));
  EXPECT_EQ(walk.tail_axis(), (Vector2i{1, 0}));
}

TEST(SnakeWalk, ABoxedInHeadReversesAndABoxedInSnakeShrinks) {
  SnakeWalk walk;
  walk.layout(kCorridor, 16, kCorridorCut);
  ASSERT_EQ(walk.walkable_count(), 19);
  walk.place_body_for_test({{1, -2}, {2, -2}, {3, -2}, {4, -2}}, std::nullopt);
  step_once(walk, 4);
  EXPECT_EQ(walk.body(), (std::vector<Vector2i>{{3, -2}, {2, -2}, {1, -2}, {0, -2}}));
  EXPECT_FALSE(walk.heart_visible());  // nothing reachable ahead: no heart, yet it walks

  std::vector<Vector2i> everything;
  for (int x = 6; x <= 17; ++x) everything.push_back({x, -2});
  for (int x = -2; x <= 4; ++x) everything.push_back({x, -2});
  walk.place_body_for_test(everything, std::nullopt);
  walk.advance(30, 0.1);
  walk.advance(30, 0.1);
  walk.advance(30, 0.1);
  EXPECT_EQ(walk.body().size(), 18u);  // the old head's end left first
  EXPECT_EQ(walk.body().back(), (Vector2i{6, -2}));
  EXPECT_EQ(walk.body().front(), (Vector2i{3, -2}));
}

TEST(SnakeWalk, NoSnakeOnFewerThanThreeWalkableSquares) {
  // The paper shows only the board, its ring and one column at x = 17; the tray leaves some
  // of that column free.
  const Rect2 narrow{{37.0f, 37.0f}, {37.0f * 19, 37.0f * 18}};
  struct Case {
    float tray_height;
    int walkable;
    bool snake;
  };
  const Case cases[] = {{37.0f * 18, 0, false}, {37.0f * 16, 2, false}, {37.0f * 15, 3, true}};
  for (const Case& c : cases) {
    SnakeWalk walk;
    walk.layout(narrow, 16, Rect2{17 * S, -S, S, c.tray_height});
    EXPECT_EQ(walk.walkable_count(), c.walkable);
    walk.advance(4, 0.016);
    EXPECT_EQ(!walk.body().empty(), c.snake) << c.walkable;
    if (c.snake) {
      EXPECT_EQ(walk.body().size(), 2u);  // at most all but one square
    }
  }
}

TEST(SnakeWalk, OnlyAChangeOfTheVisibleSquaresOrTheTrayRestarts) {
  SnakeWalk walk;
  walk.layout(kScreen, 16, kTray);
  walk.advance(3, 0.0);
  const std::vector<Vector2i> body = walk.body();
  // What the view pushes again when only the frame flag changed.
  walk.layout(kScreen, 16, kTray);
  EXPECT_EQ(walk.body(), body);
  // A shift that keeps every square's centre on screen changes nothing either.
  walk.layout({kScreen.position, kScreen.size + Vector2{1.0f, 0.0f}}, 16, kTray);
  EXPECT_EQ(walk.body(), body);
  EXPECT_EQ(walk.layouts_built(), 1);
  walk.layout(kScreen, 16, Rect2{0.0f, 650.0f, 592.0f, 230.0f});
  EXPECT_TRUE(walk.body().empty());
  walk.layout({kScreen.position, {720.0f, 1400.0f}}, 16, Rect2{0.0f, 650.0f, 592.0f, 230.0f});
  EXPECT_EQ(walk.layouts_built(), 3);
}

TEST(SnakeWalk, TheHeartAvoidsTheHeadsAndThePreviousHeartsSectors) {
  SnakeWalk probe;
  probe.layout(kScreen, 16, kTray);
  const Vector2i head{-2, 6};         // sector 2: beside the board, left
  const Vector2i old_heart{-2, 26};   // sector 4: below, left
  ASSERT_EQ(probe.sector(head), 2);
  ASSERT_EQ(probe.sector(old_heart), 4);
  std::set<int> seen;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SnakeWalk walk(seed);
    walk.layout(kScreen, 16, kTray);
    walk.place_body_for_test({{-2, 5}, head}, old_heart);
    walk.place_heart_from(head);
    ASSERT_TRUE(walk.heart_visible());
    const Vector2i h = walk.heart_cell();
    const int sec = walk.sector(h);
    seen.insert(sec);
    EXPECT_NE(sec, 2);
    EXPECT_NE(sec, 4);
    EXPECT_GE(std::abs(h.x - head.x) + std::abs(h.y - head.y), 10);
    EXPECT_GE(walk.heart_budget(), 36);
    EXPECT_LE(walk.heart_budget(), 76);
  }
  EXPECT_GE(seen.size(), 2u);  // sectors are drawn, not always the same
}

TEST(SnakeWalk, ReachesTheHeartAndDrawsANewOne) {
  SnakeWalk walk(7);
  walk.layout(kScreen, 16, kTray);
  walk.advance(3, 0.0);
  int hearts = 0;
  Vector2i heart = walk.heart_cell();
  for (int frame = 0; frame < 3000 && hearts < 3; ++frame) {
    walk.advance(3, 0.1);
    if (walk.heart_cell() != heart) {
      ++hearts;
      heart = walk.heart_cell();
    }
    ASSERT_EQ(walk.body().size(), 3u);
    const std::set<Vector2i> distinct(walk.body().begin(), walk.body().end());
    ASSERT_EQ(distinct.size(), 3u);  // it never runs over itself
  }
  EXPECT_EQ(hearts, 3);
}

TEST(SnakeWalk, TailDustKeepsOffTheBoard) {
  SnakeWalk walk(3);
  walk.layout(kScreen, 16, kTray);
  walk.place_body_for_test({{-2, 4}, {-2, 5}}, Vector2i{-2, 20});
  walk.advance(2, 0.1);
  walk.advance(2, 0.1);
  walk.advance(2, 0.1);
  ASSERT_TRUE(walk.has_tail());
  walk.advance(2, 0.1);
  const auto dust = walk.tail_dust();
  ASSERT_FALSE(dust.empty());
  for (const DustDisc& d : dust) {
    EXPECT_LT(d.center.x / S, -SNAKE_CLEARANCE);  // left of the board's clearance
    EXPECT_GT(d.opacity, 0.0f);
  }
}

}  // namespace
}  // namespace themes::pencil

// The clay combo paint's rules without a GPU: the curves, where stamps go, what a stamp tells
// the stamp shader, the paint clock, spawning and the bookkeeping of a bake.

#include <gtest/gtest.h>

#include <cmath>

#include "themes/zudev/combo_paint/combo_paint_rules.hpp"

namespace themes {
namespace {

using C = ComboPaintConstants;

// The play layout and the board's corner on it.
ComboPaintRules laid_out(std::uint64_t seed = 7) {
  ComboPaintRules rules(seed);
  rules.layout({664.0f, 1230.0f}, {37.0f, 320.0f});
  return rules;
}

// Runs a bake to its end the way the node does, one drawn frame per render, and returns the
// number of renders.
int run_bake(ComboPaintRules& rules, const ComboBakePlan& plan, double frame_seconds = 1.0 / 60.0) {
  int renders = 0;
  for (double t = 0.0;; t += frame_seconds) {
    const float progress = rules.morph_at(plan, t);
    ++renders;
    if (rules.frame_drawn(plan, progress) != ComboFrameOutcome::Again) return renders;
  }
}

TEST(ComboPaintCurves, FollowTheLevelTable) {
  struct Row {
    int level;
    double interval, morph;
    int step;
  };
  for (const Row row : {Row{-3, 5.0, 0.24, 0}, Row{1, 5.0, 0.24, 0}, Row{5, 2.344, 0.2249, 1},
                        Row{10, 1.476, 0.2082, 2}, Row{13, 1.228, 0.1991, 2}, Row{20, 0.9091, 0.18, 3},
                        Row{30, 0.6908, 0.1568, 5}, Row{40, 0.5737, 0.1371, 6}, Row{50, 0.5, 0.12, 7},
                        Row{90, 0.5, 0.12, 7}}) {
    SCOPED_TRACE(row.level);
    EXPECT_NEAR(combo_spawn_interval(row.level), row.interval, 1e-3);
    EXPECT_NEAR(combo_morph_duration(row.level), row.morph, 1e-4);
    EXPECT_EQ(combo_activity_step(row.level), row.step);
  }
  EXPECT_NEAR(combo_activity(20), 0.5, 1e-7);
}

TEST(ComboPaintCentres, BelowLevelThirteenNoRimNumberIsDrawn) {
  // A forced stamp draws its size class, radius and angle; from level 13 the rim draw comes first.
  for (const int level : {12, 13}) {
    ComboPaintRules rules = laid_out();
    engine::Rng reference;
    reference.set_state(rules.random.get_state());
    rules.begin_bake(level, {{10.0f, 10.0f}}, false, 1, true);
    const int draws = level < 13 ? 3 : 4;
    for (int i = 0; i < draws; ++i) reference.randi();
    EXPECT_EQ(rules.random.get_state(), reference.get_state()) << level;
  }
}

TEST(ComboPaintCentres, ForcedInsideMovesPastTheNearerSideAndTheMiddleGoesRight) {
  ComboPaintRules rules = laid_out();
  struct Case {
    float x;
    float expected;
  };
  // Board spans x 37 to 627; its middle is 332.
  for (const Case c : {Case{40.0f, 29.0f}, Case{331.0f, 29.0f}, Case{332.0f, 635.0f}, Case{620.0f, 635.0f},
                       Case{10.0f, 10.0f}}) {
    const ComboBakePlan plan = rules.begin_bake(1, {{c.x, 500.0f}}, false, 1, true);
    EXPECT_FLOAT_EQ(plan.centres[0].x, c.expected) << c.x;
    EXPECT_FLOAT_EQ(plan.centres[0].y, 500.0f);
  }
}

TEST(ComboPaintCentres, AllAttemptsInsideTheBoardGiveTheCorner) {
  ComboPaintRules rules(3);
  // A small layout that the board covers whole: every free draw lands inside it.
  rules.layout({500.0f, 500.0f}, {-50.0f, -50.0f});
  const engine::Vector2 point = rules.centre(false);
  EXPECT_FLOAT_EQ(point.x, -20.0f);
  EXPECT_FLOAT_EQ(point.y, 460.0f);
}

TEST(ComboPaintCentres, NoStampCentreEverLiesInsideTheBoard) {
  for (std::uint64_t seed = 1; seed <= 120; ++seed) {
    ComboPaintRules rules = laid_out(seed);
    engine::Rng pick;
    pick.seed(seed * 31);
    for (int bake = 0; bake < 10; ++bake) {
      const int level = static_cast<int>(pick.randi_range(0, 60));
      std::vector<engine::Vector2> forced;
      if (bake % 3 == 0) {
        forced.push_back({static_cast<float>(pick.randf_range(37.0, 627.0)),
                          static_cast<float>(pick.randf_range(320.0, 910.0))});
      }
      const ComboBakePlan plan = rules.begin_bake(level, forced, false, 1 + bake % 6, false);
      for (const engine::Vector2 centre : plan.centres) {
        ASSERT_FALSE(rules.board_rect.has_point(centre)) << "seed " << seed << " at " << centre.x << ", " << centre.y;
      }
      for (int i = 0; i < plan.count; ++i) {
        EXPECT_EQ(plan.shapes[static_cast<std::size_t>(i)].x, plan.centres[static_cast<std::size_t>(i)].x);
      }
      run_bake(rules, plan);
    }
    EXPECT_LE(rules.recent_centres.size(), 12u);
  }
}

TEST(ComboPaintStamps, CarryPigmentStepAndBirthInTheColour) {
  struct Case {
    int pigment, step, birth;
  };
  for (const Case c : {Case{0, 0, 0}, Case{2, 7, 65534}, Case{1, 3, 255}, Case{2, 0, 256}, Case{0, 5, 40000}}) {
    const engine::Color colour = combo_stamp_colour(c.pigment, c.step, c.birth);
    const ComboStampCode back = combo_decode_colour(colour);
    EXPECT_EQ(back.pigment, c.pigment);
    EXPECT_EQ(back.step, c.step);
    EXPECT_EQ(back.birth, c.birth);
    EXPECT_FLOAT_EQ(colour.a, 1.0f);
    EXPECT_FLOAT_EQ(colour.g * 255.0f, std::round(colour.g * 255.0f));
  }
  EXPECT_FLOAT_EQ(combo_stamp_colour(2, 7, 0).r, 1.0f);
  EXPECT_EQ(combo_birth(0.0), 0);
  EXPECT_EQ(combo_birth(128.0), 32767);
  EXPECT_EQ(combo_birth(255.9999), 65534);
  EXPECT_EQ(combo_birth(256.0), 0);
}

TEST(ComboPaintStamps, FillerSlotsPigmentsRoundAndCrumbsOnlyAwayFromTheBoard) {
  ComboPaintRules rules = laid_out();
  // Near the board (within 38 units): no crumbs; farther out: crumbs, not under reduced motion.
  ComboBakePlan plan = rules.begin_bake(50, {{10.0f, 500.0f}, {-5.0f, 500.0f}, {332.0f, 100.0f}}, true, 3, false);
  ASSERT_EQ(plan.crumbs.size(), 2u);
  EXPECT_EQ(plan.crumbs[0].centre.x, -5.0f);
  EXPECT_EQ(plan.crumbs[1].pigment, 2);
  EXPECT_EQ(plan.styles[3], engine::Vector4{});
  EXPECT_EQ(plan.colours[5], engine::Color{});
  EXPECT_EQ(combo_decode_colour(plan.colours[0]).step, 7);
  run_bake(rules, plan);
  plan = rules.begin_bake(50, {{332.0f, 100.0f}}, false, 2, true);
  EXPECT_TRUE(plan.crumbs.empty());
  EXPECT_EQ(combo_decode_colour(plan.colours[0]).pigment, 0);  // the fourth stamp since the reset
  EXPECT_EQ(combo_decode_colour(plan.colours[1]).pigment, 1);
  for (int i = 0; i < 2; ++i) {
    const engine::Vector4 style = plan.styles[static_cast<std::size_t>(i)];
    EXPECT_FLOAT_EQ(style.w, style.y * 2.17f + 0.63f);
    EXPECT_FLOAT_EQ(plan.shapes[static_cast<std::size_t>(i)].w, 0.995f);
  }
}

TEST(ComboPaintTiming, AreaOnThePlayLayout) {
  const engine::Vector4 area = combo_area({664.0f, 1230.0f}, {792.0f, 1358.0f}, 64.0f);
  EXPECT_NEAR(area.x, 1.19277, 1e-5);
  EXPECT_NEAR(area.y, 1.10407, 1e-5);
  EXPECT_NEAR(area.z, -0.09639, 1e-5);
  EXPECT_NEAR(area.w, -0.05203, 1e-5);
}

TEST(ComboPaintTiming, IdleDropComesAtTheFirstTickPastFifteenSeconds) {
  ComboPaintRules rules = laid_out();
  rules.tick(0.05, {});
  run_bake(rules, rules.begin_bake(5, {}, false, 1, true));
  ASSERT_EQ(rules.opacity, 1.0f);
  const double stamped = rules.age;
  for (int frame = 0; frame < 400; ++frame) {
    const ComboTickResult result = rules.tick(0.05, {});
    if (rules.age - stamped <= 15.0) {
      ASSERT_FALSE(result.idle_drop) << rules.age;
      continue;
    }
    EXPECT_TRUE(result.idle_drop);
    EXPECT_EQ(rules.current, -1);
    EXPECT_EQ(rules.opacity, 0.0f);
    EXPECT_LT(rules.age - stamped, 15.05);
    EXPECT_FALSE(rules.tick(0.05, {}).idle_drop);
    return;
  }
  FAIL() << "no idle drop";
}

TEST(ComboPaintTiming, NoIdleDropWhileABakeRuns) {
  ComboPaintRules rules = laid_out();
  run_bake(rules, rules.begin_bake(5, {}, false, 1, true));
  const ComboBakePlan plan = rules.begin_bake(5, {}, true, 1, true);
  rules.frame_drawn(plan, rules.morph_at(plan, 0.0));
  for (int i = 0; i < 300; ++i) EXPECT_FALSE(rules.tick(0.08, {}).idle_drop);
}

TEST(ComboPaintTiming, SpawningKeepsItsCapAndLevelZeroHoldsStill) {
  ComboPaintRules rules = laid_out();
  const ComboPaintPlay play{.combo_level = 50, .playing = true};
  // A long bake: progress grows up to jitter + 1 and no second stamp starts meanwhile.
  const ComboBakePlan plan = rules.begin_bake(50, {}, true, 1, false);
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(rules.tick(0.08, play).spawn_animate.has_value());
    EXPECT_LE(rules.spawn_elapsed, rules.interval_jitter + 1.0);
  }
  EXPECT_DOUBLE_EQ(rules.spawn_elapsed, rules.interval_jitter + 1.0);
  run_bake(rules, plan);
  const ComboTickResult due = rules.tick(0.0, play);
  ASSERT_TRUE(due.spawn_animate.has_value());
  EXPECT_TRUE(*due.spawn_animate);
  // Reduced motion: the stamp is due unanimated and shows in a single frame.
  const ComboTickResult still = rules.tick(0.08, {.combo_level = 50, .playing = true, .reduced_motion = true});
  ASSERT_TRUE(still.spawn_animate.has_value());
  EXPECT_FALSE(*still.spawn_animate);
  EXPECT_EQ(run_bake(rules, rules.begin_bake(50, {}, *still.spawn_animate, 1, true)), 1);
  // Level 0 clears progress; out of play it stands still.
  rules.tick(0.08, {.combo_level = 0, .playing = true});
  EXPECT_EQ(rules.spawn_elapsed, 0.0);
  rules.tick(0.08, {.combo_level = 9, .playing = false});
  EXPECT_EQ(rules.spawn_elapsed, 0.0);
}

TEST(ComboPaintTiming, FirstStampAtLevelOneAfterFiveSecondsTimesJitter) {
  ComboPaintRules rules = laid_out();
  const double due = 5.0 * rules.interval_jitter;
  double played = 0.0;
  while (!rules.tick(0.02, {.combo_level = 1, .playing = true}).spawn_animate) played += 0.02;
  EXPECT_NEAR(played + 0.02, due, 0.021);
}

TEST(ComboPaintTiming, ClocksWrapAndLongFramesAreCapped) {
  ComboPaintRules rules = laid_out();
  EXPECT_FLOAT_EQ(rules.tick(1.0, {}).clock, 0.08f);
  EXPECT_DOUBLE_EQ(rules.age, 0.08);
  rules.age = 255.95;
  EXPECT_NEAR(rules.tick(0.08, {}).clock, 0.03, 1e-4);
  EXPECT_NEAR(rules.begin_bake(3, {}, false, 1, true).paint_clock, 0.03, 1e-4);
  EXPECT_FLOAT_EQ(combo_clock(-1.0), 255.0f);
  EXPECT_FLOAT_EQ(combo_clock(512.25), 0.25f);
}

// Old blots are dated a wet second back from the bake, wherever the clock stands.
TEST(ComboPaintBake, TheDryBirthIsOneWetSecondBeforeTheBake) {
  for (const double age : {0.5, 1.0, 130.0, 256.4}) {
    ComboPaintRules rules = laid_out();
    rules.age = age;
    const ComboBakePlan plan = rules.begin_bake(50, {}, false, 1, false);
    const double dry = static_cast<double>(plan.dry_birth) / 65535.0 * 256.0;
    const double lag = std::fmod(static_cast<double>(plan.paint_clock) - dry + 256.0, 256.0);
    EXPECT_GE(lag, 1.0) << age;
    EXPECT_LT(lag, 1.01) << age;
  }
}

TEST(ComboPaintBake, ZeroStampsRenderOnceAtFullOpacityWithoutCountingAsPaint) {
  ComboPaintRules rules = laid_out();
  rules.age = 4.0;
  const ComboBakePlan plan = rules.begin_bake(0, {}, true, 0, false);
  EXPECT_EQ(plan.duration, 0.0);
  EXPECT_EQ(run_bake(rules, plan), 1);
  EXPECT_EQ(rules.opacity, 1.0f);
  EXPECT_EQ(rules.current, 1);
  EXPECT_EQ(rules.read_index, 1);
  EXPECT_EQ(rules.last_paint_age, -1000.0);
  EXPECT_FALSE(rules.busy);
  EXPECT_EQ(rules.debug_bakes, 1);
}

TEST(ComboPaintBake, MorphRendersEveryFrameAndTheTargetsAlternate) {
  ComboPaintRules rules = laid_out();
  const ComboBakePlan first = rules.begin_bake(50, {}, true, 1, false);
  EXPECT_EQ(first.write_index, 1);
  EXPECT_EQ(first.base, -1);
  EXPECT_EQ(run_bake(rules, first, 0.05), 4);  // 0, 0.05, 0.10 and the last at 0.15 -> 1
  EXPECT_EQ(rules.morph_progress, 1.0f);
  const ComboBakePlan second = rules.begin_bake(50, {}, false, 1, false);
  EXPECT_EQ(second.write_index, 0);
  EXPECT_EQ(second.base, 1);  // it reads the other target, never its own output
  run_bake(rules, second);
  EXPECT_EQ(rules.read_index, 0);
  EXPECT_EQ(rules.debug_stamps, 2);
}

TEST(ComboPaintBake, AResetStopsABakeInFlightSilently) {
  ComboPaintRules rules = laid_out();
  const ComboBakePlan plan = rules.begin_bake(20, {}, true, 1, false);
  ASSERT_EQ(rules.frame_drawn(plan, rules.morph_at(plan, 0.0)), ComboFrameOutcome::Again);
  rules.reset();
  EXPECT_EQ(rules.frame_drawn(plan, rules.morph_at(plan, 1.0)), ComboFrameOutcome::Stale);
  EXPECT_EQ(rules.current, -1);
  EXPECT_EQ(rules.opacity, 0.0f);
  EXPECT_EQ(rules.read_index, 0);
  EXPECT_EQ(rules.debug_stamps, 0);
  EXPECT_EQ(rules.debug_bakes, 0);
  EXPECT_FALSE(rules.busy);
  EXPECT_TRUE(rules.recent_centres.empty());
}

// The surfaces' paint changes only around blots of the last wet second: each area holds its
// whole blot as the brush can grow it, and goes once the blot is dry; an unseen or reset paint
// has none.
TEST(ComboPaintBake, WetAreasHoldEveryBlotOfTheLastWetSecond) {
  ComboPaintRules rules = laid_out();
  const auto advance = [&rules](double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02)); ++i)
      rules.tick(0.02, {0, true, false});
  };
  EXPECT_TRUE(rules.wet_areas().empty());
  const ComboBakePlan first =
      rules.begin_bake(50, {{10.0f, 500.0f}, {600.0f, 1100.0f}}, true, 2, false);
  EXPECT_TRUE(rules.wet_areas().empty());  // nothing shows before its first render
  rules.frame_drawn(first, rules.morph_at(first, 0.0));
  ASSERT_EQ(rules.wet_areas().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const engine::Vector4 shape = first.shapes[static_cast<std::size_t>(i)];
    const float widest =
        shape.z * shape.w * (1.08f + 0.025f * first.styles[static_cast<std::size_t>(i)].y);
    const engine::Rect2 area = rules.wet_areas()[static_cast<std::size_t>(i)];
    EXPECT_TRUE(area.has_point({shape.x - widest, shape.y - widest}));
    EXPECT_TRUE(area.has_point({shape.x + widest - 0.01f, shape.y + widest - 0.01f}));
  }
  run_bake(rules, first);
  advance(0.6);
  const ComboBakePlan second = rules.begin_bake(50, {{300.0f, 100.0f}}, false, 1, false);
  run_bake(rules, second);
  EXPECT_EQ(rules.wet_areas().size(), 3u);
  advance(0.42);  // the first bake's blots are a wet second old
  ASSERT_EQ(rules.wet_areas().size(), 1u);
  EXPECT_TRUE(rules.wet_areas()[0].has_point({300.0f, 100.0f}));
  advance(0.6);
  EXPECT_TRUE(rules.wet_areas().empty());
  run_bake(rules, rules.begin_bake(50, {{300.0f, 100.0f}}, false, 1, false));
  rules.set_opacity(0.0f);
  EXPECT_TRUE(rules.wet_areas().empty());
  rules.set_opacity(1.0f);
  rules.reset();
  EXPECT_TRUE(rules.wet_areas().empty());
}

// The paint clock only lights blots under a second old: once every blot is dry the surfaces
// see one clock value (their pictures stand), and a new bake brings the running clock back.
TEST(ComboPaintBake, TheSurfacesClockStandsOnceEveryBlotIsDry) {
  ComboPaintRules rules = laid_out();
  const auto advance = [&rules](double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02)); ++i)
      rules.tick(0.02, {0, true, false});
  };
  advance(0.5);
  run_bake(rules, rules.begin_bake(50, {{10.0f, 500.0f}}, true, 1, false));
  advance(0.5);  // half a second: the blot is wet
  EXPECT_FLOAT_EQ(rules.surface_clock(), combo_clock(rules.age));
  advance(1.0);  // a second and a half since the bake
  const float held = rules.surface_clock();
  EXPECT_LT(held, combo_clock(rules.age));
  EXPECT_GE(held, 0.5f + 1.0f);
  advance(0.5);
  EXPECT_FLOAT_EQ(rules.surface_clock(), held);
  const ComboBakePlan next = rules.begin_bake(50, {{10.0f, 500.0f}}, true, 1, false);
  EXPECT_FLOAT_EQ(rules.surface_clock(), combo_clock(rules.age));
  run_bake(rules, next);
  advance(0.2);
  EXPECT_FLOAT_EQ(rules.surface_clock(), combo_clock(rules.age));
}

TEST(ComboPaintDemo, MakesTheSameTwentyFiveStampsEveryTime) {
  auto demo = [](std::uint64_t seed) {
    ComboPaintRules rules = laid_out(seed);
    const int generation = rules.begin_demo();
    std::vector<engine::Vector4> shapes;
    for (int batch = 0; batch < C::DEMO_BATCHES; ++batch) {
      const ComboPaintRules::DemoBatch b = rules.demo_batch(batch, false);
      const ComboBakePlan plan = rules.begin_bake(C::DEMO_LEVEL, b.forced, b.animate, b.count, false);
      EXPECT_EQ(run_bake(rules, plan) > 1, batch == 6);
      for (int i = 0; i < plan.count; ++i) shapes.push_back(plan.shapes[static_cast<std::size_t>(i)]);
      EXPECT_EQ(rules.generation, generation);
    }
    EXPECT_TRUE(rules.previewing);
    rules.end_demo();
    EXPECT_FALSE(rules.previewing);
    EXPECT_EQ(rules.spawn_elapsed, 0.0);
    return shapes;
  };
  const std::vector<engine::Vector4> a = demo(1);
  ASSERT_EQ(a.size(), 25u);
  EXPECT_EQ(a, demo(99));
  EXPECT_FLOAT_EQ(a.back().x, 29.0f);
  EXPECT_FLOAT_EQ(a.back().y, 615.0f);
}

}  // namespace
}  // namespace themes

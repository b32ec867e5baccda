/*
 * Checks transition_value(), which maps a progress value to an eased one for a given curve and
 * ease. One test compares against a table of known points; the others check properties that need
 * no table, such as exact ends, mirror symmetry, spring overshoot and clamped progress. The
 * endpoint and symmetry tests loop over the two arrays below, so a curve is covered there once it
 * is listed. The calls share no state and can run in any order.
 */
#include "engine/time/transition.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace engine {
namespace {

// A curve missing from this list is skipped silently by the endpoint and symmetry tests; nothing
// ties its length to the enum.
constexpr std::array kTransitions = {Transition::Linear,  Transition::Sine,   Transition::Quad,
                                     Transition::Cubic,   Transition::Quart,  Transition::Quint,
                                     Transition::Expo,    Transition::Circ,   Transition::Back,
                                     Transition::Elastic, Transition::Bounce, Transition::Spring};
constexpr std::array kEases = {Ease::In, Ease::Out, Ease::InOut, Ease::OutIn};

// One curve sampled at progress 0.25 and 0.5. Quad with OutIn shows how a combined ease is
// derived: at 0.25 the first half runs Out at doubled progress 0.5, giving 0.75, and halving that
// gives 0.375.
struct CurvePoint {
  Transition transition;
  Ease ease;
  double at_quarter;
  double at_half;
};

// Reference values worked out from each curve's closed form.
constexpr CurvePoint kCurvePoints[] = {
    {Transition::Linear, Ease::In, 0.25, 0.5},
    {Transition::Linear, Ease::Out, 0.25, 0.5},
    {Transition::Sine, Ease::In, 0.076120, 0.292893},
    {Transition::Sine, Ease::Out, 0.382683, 0.707107},
    {Transition::Sine, Ease::InOut, 0.146447, 0.5},
    {Transition::Quad, Ease::In, 0.0625, 0.25},
    {Transition::Quad, Ease::Out, 0.4375, 0.75},
    {Transition::Quad, Ease::OutIn, 0.375, 0.5},
    {Transition::Cubic, Ease::In, 0.015625, 0.125},
    {Transition::Cubic, Ease::Out, 0.578125, 0.875},
    {Transition::Cubic, Ease::InOut, 0.0625, 0.5},
    {Transition::Quart, Ease::In, 0.003906, 0.0625},
    {Transition::Quart, Ease::Out, 0.683594, 0.9375},
    {Transition::Quint, Ease::In, 0.000977, 0.03125},
    {Transition::Quint, Ease::Out, 0.762695, 0.96875},
    {Transition::Expo, Ease::In, 0.004552, 0.030303},
    {Transition::Expo, Ease::Out, 0.824028, 0.969697},
    {Transition::Circ, Ease::In, 0.031754, 0.133975},
    {Transition::Circ, Ease::Out, 0.661438, 0.866025},
    {Transition::Back, Ease::In, -0.064137, -0.087698},
    {Transition::Back, Ease::Out, 0.817410, 1.087697},
    {Transition::Elastic, Ease::In, -0.004552, -0.015152},
    {Transition::Elastic, Ease::Out, 0.912014, 1.015152},
    {Transition::Bounce, Ease::In, 0.027344, 0.234375},
    {Transition::Bounce, Ease::Out, 0.472656, 0.765625},
    {Transition::Spring, Ease::In, 0.005432, -0.029021},
    {Transition::Spring, Ease::Out, 1.082230, 1.029021},
    {Transition::Spring, Ease::InOut, -0.014511, 0.5},
};

TEST(Transition, MatchesReferenceValues) {
  for (const CurvePoint& point : kCurvePoints) {
    SCOPED_TRACE(testing::Message() << "transition " << static_cast<int>(point.transition)
                                    << " ease " << static_cast<int>(point.ease));
    // The table is rounded to six decimals, which is off by at most 5e-7, so 1e-6 leaves room for
    // the rounding and little else.
    EXPECT_NEAR(transition_value(point.transition, point.ease, 0.25), point.at_quarter, 1e-6);
    EXPECT_NEAR(transition_value(point.transition, point.ease, 0.5), point.at_half, 1e-6);
  }
}

// Tweens land exactly on their target, so every curve must hit its ends exactly and must not
// jump next to them (a jump shows as a visible pop on the first or last frame).
TEST(Transition, EveryCurveHoldsItsEndpointsExactlyAndContinuously) {
  for (Transition transition : kTransitions) {
    for (Ease ease : kEases) {
      SCOPED_TRACE(testing::Message() << "transition " << static_cast<int>(transition) << " ease "
                                      << static_cast<int>(ease));
      // Exact comparison is intended here: a result one rounding step away from 0 or 1 must fail.
      EXPECT_EQ(transition_value(transition, ease, 0.0), 0.0);
      EXPECT_EQ(transition_value(transition, ease, 1.0), 1.0);
      EXPECT_NEAR(transition_value(transition, ease, 1e-9), 0.0, 1e-3);
      EXPECT_NEAR(transition_value(transition, ease, 1.0 - 1e-9), 1.0, 1e-3);
      // InOut and OutIn join two half curves at 0.5. Circ with InOut is steep there: 1e-9 to
      // either side is already about 3.2e-5 away from 0.5, a gap of some 6.3e-5, so 1e-4 is close
      // to the tightest usable bound.
      EXPECT_NEAR(transition_value(transition, ease, 0.5 - 1e-9),
                  transition_value(transition, ease, 0.5 + 1e-9), 1e-4);
    }
  }
}

TEST(Transition, MirroredEasesAreSymmetric) {
  for (Transition transition : kTransitions) {
    for (double t : {0.1, 0.3, 0.45}) {
      // Out is In turned by half a turn. For Quad at 0.1, Out gives 0.19, which is 1 - 0.9 * 0.9.
      EXPECT_NEAR(transition_value(transition, Ease::Out, t),
                  1.0 - transition_value(transition, Ease::In, 1.0 - t), 1e-12);
      // InOut and OutIn are their own mirror images, so sampling t below 0.5 covers the upper half
      // through 1 - t.
      EXPECT_NEAR(transition_value(transition, Ease::InOut, t),
                  1.0 - transition_value(transition, Ease::InOut, 1.0 - t), 1e-12);
      EXPECT_NEAR(transition_value(transition, Ease::OutIn, t),
                  1.0 - transition_value(transition, Ease::OutIn, 1.0 - t), 1e-12);
    }
  }
}

TEST(Transition, SpringOvershootsThenSettles) {
  double peak = 0.0;
  for (int i = 1; i < 100; ++i)
    peak = std::max(peak, transition_value(Transition::Spring, Ease::Out, i / 100.0));
  EXPECT_GT(peak, 1.05);
  EXPECT_LT(peak, 1.2);
  EXPECT_NEAR(transition_value(Transition::Spring, Ease::Out, 0.85), 1.0, 0.005);
}

TEST(Transition, ClampsProgressOutsideTheUnitRange) {
  // Back overshoots inside the range, so it is the progress that must be clamped, not the result.
  EXPECT_EQ(transition_value(Transition::Back, Ease::Out, -0.5), 0.0);
  EXPECT_EQ(transition_value(Transition::Back, Ease::Out, 1.5), 1.0);
  // NaN fails every ordered comparison, so a plain std::clamp would hand it through; it has to
  // come out as 0.
  EXPECT_EQ(transition_value(Transition::Quad, Ease::In, std::nan("")), 0.0);
}

}  // namespace
}  // namespace engine

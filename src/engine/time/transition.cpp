#include "engine/time/transition.hpp"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

// Each curve is defined once in its natural direction; the others are mirrored from it.
double back_in(double t) {
  constexpr double kPull = 1.70158;  // about 10 % pull-back
  return t * t * ((kPull + 1.0) * t - kPull);
}

// Three and a third swings under a halving-every-tenth envelope; the envelope is shifted so it
// reaches exactly 0 at the end, so in-out and out-in meet without a step in the middle.
double elastic_out(double t) {
  constexpr double kTail = 1.0 / 1024.0;
  const double envelope = (std::exp2(-10.0 * t) - kTail) / (1.0 - kTail);
  return 1.0 - envelope * std::cos(t * (20.0 * kPi / 3.0));
}

double bounce_out(double t) {
  constexpr double kGain = 7.5625;
  constexpr double kSpan = 2.75;
  if (t < 1.0 / kSpan) return kGain * t * t;
  if (t < 2.0 / kSpan) {
    t -= 1.5 / kSpan;
    return kGain * t * t + 0.75;
  }
  if (t < 2.5 / kSpan) {
    t -= 2.25 / kSpan;
    return kGain * t * t + 0.9375;
  }
  t -= 2.625 / kSpan;
  return kGain * t * t + 0.984375;
}

// A damped oscillation: 11 % past the target at 31 %, under 0.4 % off it from 80 % on. The
// (1 - t) factor pins the end on the target without a jump.
double spring_out(double t) {
  return 1.0 - std::exp(-5.0 * t) * std::cos(2.5 * kPi * t) * (1.0 - t);
}

double in_curve(Transition transition, double t) {
  switch (transition) {
    case Transition::Linear:
      return t;
    case Transition::Sine:
      return 1.0 - std::cos(t * kPi / 2.0);
    case Transition::Quad:
      return t * t;
    case Transition::Cubic:
      return t * t * t;
    case Transition::Quart:
      return t * t * t * t;
    case Transition::Quint:
      return t * t * t * t * t;
    case Transition::Expo:
      // Rescaled so it starts at 0 without the usual jump of 2^-10.
      return (std::exp2(10.0 * t) - 1.0) / 1023.0;
    case Transition::Circ:
      return 1.0 - std::sqrt(1.0 - t * t);
    case Transition::Back:
      return back_in(t);
    case Transition::Elastic:
      return 1.0 - elastic_out(1.0 - t);
    case Transition::Bounce:
      return 1.0 - bounce_out(1.0 - t);
    case Transition::Spring:
      return 1.0 - spring_out(1.0 - t);
  }
  return t;
}

double out_curve(Transition transition, double t) {
  return 1.0 - in_curve(transition, 1.0 - t);
}

}  // namespace

double transition_value(Transition transition, Ease ease, double progress) {
  // Exact endpoints, whatever rounding the formulas do; NaN counts as the start.
  if (!(progress > 0.0)) return 0.0;
  if (progress >= 1.0) return 1.0;
  const double t = progress;
  switch (ease) {
    case Ease::In:
      return in_curve(transition, t);
    case Ease::Out:
      return out_curve(transition, t);
    case Ease::InOut:
      return t < 0.5 ? 0.5 * in_curve(transition, 2.0 * t)
                     : 0.5 + 0.5 * out_curve(transition, 2.0 * t - 1.0);
    case Ease::OutIn:
      return t < 0.5 ? 0.5 * out_curve(transition, 2.0 * t)
                     : 0.5 + 0.5 * in_curve(transition, 2.0 * t - 1.0);
  }
  return t;
}

}  // namespace engine

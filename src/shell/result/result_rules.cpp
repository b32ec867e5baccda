/*
 * Pure functions of score, time and sizes, with no state of their own, so the overlay can ask for
 * any moment again. result_entrance() fixes the spans, and the crown and score functions read
 * their progress from them; the idle bounce runs on its own repeating period.
 */
#include "shell/result/result_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "game/hud/score_format.hpp"

namespace shell {
namespace {

double smoothstep(double a, double b, double x) {
  const double u = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return u * u * (3.0 - 2.0 * u);
}

// The back easing out: past 1 a little, then settles.
double back_out(double u) {
  constexpr double c1 = 1.70158;
  constexpr double c3 = c1 + 1.0;
  const double v = u - 1.0;
  return 1.0 + c3 * v * v * v + c1 * v * v;
}

// Paired by index with the overlay's items, so both orders must change together.
constexpr std::array<float, 4> kGaps{28, 18, 58, 0};
constexpr std::array<float, 5> kRecordGaps{12, 24, 2, 41, 0};

}  // namespace

bool is_result_record(long long score, long long best_before, bool dev_session) {
  return !dev_session && score > 0 && score > best_before;
}

std::optional<std::string> result_gain_text(long long score, long long best_before) {
  if (best_before <= 0) return std::nullopt;
  // Computed in double to keep the fraction: 1200 after 1000 gives "+20%", 1004 gives 0.4 and so
  // "+<1%".
  const double gain = double(score - best_before) * 100.0 / double(best_before);
  if (gain < 1.0) return std::string("+<1%");
  return "+" + game::format_score(std::llround(gain)) + "%";
}

double TimeSpan::progress(double t) const {
  // Also avoids dividing by zero for an empty span.
  if (!present()) return 1.0;
  return std::clamp((t - from) / (to - from), 0.0, 1.0);
}

double ResultEntrance::end() const {
  double last = replay_enabled_at;
  for (const TimeSpan& span : {screen_fade, count_up, crown_fade, crown_scale, title_fade,
                               score_fade, best_fade, replay_fade}) {
    last = std::max(last, span.to);
  }
  return last;
}

ResultEntrance result_entrance(bool record) {
  ResultEntrance entrance;
  entrance.screen_fade = {0.0, 0.24};
  if (!record) {
    entrance.count_up = {0.0, 0.72};
    return entrance;
  }
  // The count waits until the score has faded in at 0.94, and the gain appears as it ends at 1.91.
  entrance.count_up = {0.98, 1.91};
  entrance.crown_fade = {0.0, 0.12};
  entrance.crown_scale = {0.0, 0.41};
  entrance.title_fade = {0.25, 0.44};
  entrance.score_fade = {0.73, 0.94};
  entrance.best_fade = {1.91, 2.11};
  entrance.replay_fade = {2.09, 2.30};
  entrance.replay_enabled_at = 2.30;
  return entrance;
}

float record_crown_scale(const ResultEntrance& entrance, double t) {
  const double u = back_out(entrance.crown_scale.progress(t));
  // The easing peaks near 1.1, so the scale dips to about 0.92 before settling at 1.
  return float(RECORD_CROWN_START_SCALE + (1.0 - RECORD_CROWN_START_SCALE) * u);
}

long long counted_score(const ResultEntrance& entrance, long long score, double t) {
  const double u = entrance.count_up.progress(t);
  const double eased = 0.5 - 0.5 * std::cos(std::numbers::pi * u);
  return std::llround(double(score) * eased);
}

std::optional<double> replay_bounce_progress(double t) {
  if (t < 0.0) return std::nullopt;
  // At t = 4.81 the phase is 1.77 - 1.6 = 0.17, half of the bounce.
  const double phase = std::fmod(t, REPLAY_IDLE_PERIOD) - REPLAY_IDLE_WAIT;
  if (phase < 0.0 || phase > REPLAY_BOUNCE_SECONDS) return std::nullopt;
  return phase / REPLAY_BOUNCE_SECONDS;
}

float replay_bounce_scale(double p, bool reduced_motion) {
  if (reduced_motion) return 1.0f;
  // Lift peaks at p = 0.37 (1.17); recoil peaks at 0.82, when lift is gone (0.968).
  const double lift = smoothstep(0.08, 0.37, p) * (1.0 - smoothstep(0.37, 0.76, p));
  const double recoil = smoothstep(0.60, 0.82, p) * (1.0 - smoothstep(0.82, 1.0, p));
  return float(1.0 + 0.17 * lift - 0.032 * recoil);
}

std::vector<float> result_stack_tops(std::span<const float> heights, std::span<const float> gaps,
                                     float height) {
  float total = 0;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    total += heights[i] + (i < gaps.size() ? gaps[i] : 0.0f);
  }
  std::vector<float> tops;
  // Heights 72, 152, 62 and 116 with their gaps total 506; in 1280 the tops are 387, 487, 657 and
  // 777.
  float y = std::max(RESULT_STACK_MIN_TOP, (height - total) / 2.0f);
  for (std::size_t i = 0; i < heights.size(); ++i) {
    tops.push_back(y);
    y += heights[i] + (i < gaps.size() ? gaps[i] : 0.0f);
  }
  return tops;
}

std::span<const float> result_stack_gaps(bool record) {
  if (record) return kRecordGaps;
  return kGaps;
}

}  // namespace shell

/*
 * Turns game values and ages into durations, sizes, positions and poses, without keeping state
 * between calls. The life chosen for a word feeds both the time it holds the popup and the pose,
 * which is worked out afresh from the age on each call, so a skipped frame cannot upset the
 * animation. Tiers and line counts used as table indices are clamped first.
 */
#include "feedback/words/word_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/time/transition.hpp"

namespace feedback::words {

namespace {

constexpr std::array<double, 6> kStagedLife{0.99, 1.10, 1.28, 1.49, 1.68, 1.87};
constexpr std::array<double, 4> kPlainLife{1.44, 1.44, 1.72, 2.04};

// Fades of a presentation: in over 0.05 s, out over the last 0.14 s (staged) or 0.20 s (plain).
constexpr double kFadeIn = 0.05;
constexpr double kStagedFadeOut = 0.14;
constexpr double kPlainFadeOut = 0.20;
constexpr double kNumberFade = 0.065;
constexpr double kNumberSlide = 0.17;
constexpr double kNumberGrow = 0.20;
constexpr float kNumberSlideFrom = 53.0f;
constexpr engine::Vector2 kNumberStartScale{0.60f, 1.17f};
constexpr double kPopGrow = 0.23;
constexpr float kPlainStartScale = 0.58f;
constexpr float kPlainRise = 24.0f;

double progress(double age, double start, double length) {
  // A length of zero becomes a step at the start time and avoids the division.
  if (length <= 0.0) return age >= start ? 1.0 : 0.0;
  return std::clamp((age - start) / length, 0.0, 1.0);
}

double ease(engine::Transition transition, double t) {
  return engine::transition_value(transition, engine::Ease::Out, t);
}

}  // namespace

double staged_life(int lines) {
  return kStagedLife[std::size_t(std::clamp(lines, 1, 6) - 1)];
}

double plain_life(int tier) { return kPlainLife[std::size_t(std::clamp(tier, 0, 3))]; }

// The hold ends 0.20 s before the life does: a life of 1.28 s holds for 1080 ms.
long long hold_until_ms(long long now_ms, double life) {
  return now_ms + std::llround((life - HOLD_MARGIN) * 1000.0);
}

int plain_word_size(int tier) { return 62 + 9 * tier; }

// Growth stops at five lines: one line gives 64, five or more give 100.
int staged_word_size(int lines) { return 64 + 9 * std::min(std::max(lines, 1) - 1, 4); }

int fitted_word_size(int size, float width) {
  if (width <= FIT_WIDTH) return size;
  // The tiny addition keeps a quotient that should be whole from being floored one too low. Size
  // 80 at width 600 gives 68; size 62 at width 1200 would give 26 and is raised to 28, so that
  // text stays wider than the limit.
  const int scaled = int(std::floor(double(size) * FIT_WIDTH / width + 1e-9));
  return std::max(FIT_MIN_SIZE, scaled);
}

std::string fill_count(std::string_view pattern, int value) {
  std::string text(pattern);
  // Only the first "%d" is replaced, and a pattern without one comes back unchanged.
  const std::size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

engine::Vector2 clear_feedback_anchor(engine::Vector2 last_clear_origin, engine::Vector2 board) {
  const engine::Vector2 local = last_clear_origin - board;
  return board + engine::Vector2{std::clamp(local.x, 195.0f, 395.0f),
                                 std::clamp(local.y, 118.0f, 520.0f)};
}

std::vector<int> hover_cells(const HoverInput& input, const std::vector<int>& highlights,
                             const std::array<bool, 64>& occupied) {
  std::vector<int> cells;
  if (!input.held || !input.target_valid || input.reduced || input.lumen || input.toybox)
    return cells;
  for (const int i : highlights) {
    // The range test must come before the lookup, as it guards the array index. Repeated
    // highlights, such as a cell where two lines cross, are kept once, in their first position.
    if (i >= 0 && i < 64 && occupied[std::size_t(i)] &&
        std::find(cells.begin(), cells.end(), i) == cells.end())
      cells.push_back(i);
  }
  return cells;
}

float hover_amplitude(bool clay, bool relief) { return clay ? 3.0f : relief ? 5.0f : 9.0f; }

float hover_hop(double clock, int index, float amplitude) {
  // Row plus column sets the lag, so cells on one diagonal hop together and each further diagonal
  // follows about 35 ms later. The negative half of the sine is the rest, and squaring makes the
  // cell leave and land softly.
  const double phase = 6.8 * clock - 0.24 * double(index / 8 + index % 8);
  const double up = std::max(0.0, std::sin(phase));
  return amplitude * float(up * up);
}

int combo_stage(int combo) { return combo >= 8 ? 2 : combo >= 4 ? 1 : 0; }

PopupPose popup_pose(const PresentationTiming& timing, double age) {
  PopupPose pose;
  if (age >= timing.life) {
    pose.visible = false;
    pose.group_alpha = 0.0f;
    return pose;
  }
  const double fade_out = timing.staged ? kStagedFadeOut : kPlainFadeOut;
  const double fade_in = progress(age, 0.0, kFadeIn);
  // The two fades are multiplied, so a life too short for both still gives a value between 0 and
  // 1. A plain word of 1.44 s starts to fade out at 1.24 s.
  pose.group_alpha = float(fade_in * (1.0 - progress(age, timing.life - fade_out, fade_out)));
  // Reduced motion keeps the fades and leaves scale, rise and number at their resting values.
  if (timing.reduced) return pose;
  if (timing.staged) {
    const double reveal = timing.toybox ? TOYBOX_COMBO_REVEAL : CLEAR_NUMBER_DELAY;
    pose.number_alpha = float(progress(age, reveal, kNumberFade));
    // Until the reveal the number waits 53 units to the right, fully transparent, then slides to
    // its place while it fades in.
    pose.number_shift = kNumberSlideFrom *
                        float(1.0 - ease(engine::Transition::Cubic, progress(age, reveal, kNumberSlide)));
    if (!timing.retro) {
      // Back easing runs past 1 before it settles, so the number briefly overshoots its final size
      // on both axes.
      const float grow = float(ease(engine::Transition::Back, progress(age, reveal, kNumberGrow)));
      pose.number_scale = kNumberStartScale + (engine::Vector2{1.0f, 1.0f} - kNumberStartScale) * grow;
    }
    return pose;
  }
  if (timing.retro) return pose;
  // The rise is spread over the whole life and slows down towards its 24 units, while the growth
  // from 0.58 is finished after 0.23 s.
  pose.rise = kPlainRise * float(ease(engine::Transition::Quad, progress(age, 0.0, timing.life)));
  pose.popup_scale =
      kPlainStartScale +
      (1.0f - kPlainStartScale) * float(ease(engine::Transition::Back, progress(age, 0.0, kPopGrow)));
  return pose;
}

}  // namespace feedback::words

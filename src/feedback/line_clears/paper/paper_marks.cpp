/*
 * Works out the paper effect's timing, mark layout and ink colours without touching the scene.
 * `paper_marks` fixes a tier's marks once, and `mark_pose` turns one of them plus the current time
 * into a position and opacity, which `pen_loop` can expand into a ballpoint curve. `ink_reveal`
 * handles the captions separately. Entrances run on the time since the word, exits on the age
 * measured against the end, so callers must pass both clocks.
 */
#include "feedback/line_clears/paper/paper_marks.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/os/rng.hpp"

namespace line_clears::paper {
namespace {

constexpr std::uint64_t kMarkSeed = 10484;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Works in double, as the clocks do. The edges must differ, since their distance is the divisor.
float smoothstep(double a, double b, double x) {
  const double u = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return static_cast<float>(u * u * (3.0 - 2.0 * u));
}

float draw(engine::Rng& rng, double a, double b) {
  return static_cast<float>(rng.randf_range(a, b));
}

}  // namespace

// Keeps table lookups in range: tier 0 counts as 1 and tier 12 as 8.
int clamp_tier(int tier) {
  return std::clamp(tier, 1, 8);
}

double cue_spread(int tier) {
  return CUE_SPREAD[static_cast<std::size_t>(clamp_tier(tier) - 1)];
}

int site_count(int tier, int option) {
  return option == COMBINED_OPTION ? COMBINED_SITES[static_cast<std::size_t>(clamp_tier(tier) - 1)]
                                   : 4;
}

int site_crumbs(int tier, int option) {
  // The combined motif shows 4 crumbs at tier 1 and reaches the full 9 at tier 6.
  return option == COMBINED_OPTION ? std::clamp(3 + clamp_tier(tier), 4, 9) : 9;
}

std::vector<Mark> paper_marks(int tier_in, bool pen) {
  const int tier = clamp_tier(tier_in);
  engine::Rng rng;
  // The order of the random draws below is part of the look: adding, removing or swapping one
  // changes the marks that follow.
  rng.seed(kMarkSeed + static_cast<std::uint64_t>(tier));
  constexpr std::array<float, 4> kTierFourRanks = {0.16f, 0.82f, 0.37f, 0.64f};
  const int fragments = pen ? 3 : 5;
  const int m = tier >= 3 ? 2 : 3;
  std::vector<Mark> marks;
  for (int c = 0; c < tier; ++c) {
    for (int f = 0; f < fragments; ++f) {
      Mark mark;
      // Clusters sit in the middle of equal shares, 0.25 and 0.75 for tier 2. Tier 4 takes its own
      // uneven ranks, and from tier 7 the row is stretched by 5 percent about the centre.
      mark.rank = (static_cast<float>(c) + 0.5f) / static_cast<float>(tier);
      if (tier == 4) mark.rank = kTierFourRanks[static_cast<std::size_t>(c)];
      if (tier >= 7) mark.rank = 0.5f + (mark.rank - 0.5f) * 1.05f;
      // From tier 3 the marks alternate above and below; in lower tiers one in three goes above.
      mark.side = (c + f) % m == 0 ? -1 : 1;
      mark.slip = draw(rng, -1.0, 1.0);
      mark.delay = 0.12 + c * cue_spread(tier) + rng.randf_range(0.02, 0.25);
      mark.life = rng.randf_range(0.49, 0.98) + 0.049 * tier;
      mark.length = draw(rng, 2.8, 8.0) + 0.45f * static_cast<float>(tier);
      mark.grain = draw(rng, 0.0, kTau);
      mark.amount = draw(rng, 0.53, 0.92);
      marks.push_back(mark);
    }
  }
  return marks;
}

InkReveal ink_reveal(int tier_in, double time, double age, double end, float span) {
  const int tier = clamp_tier(tier_in);
  InkReveal r;
  r.writing = smoothstep(-0.02, 0.37 + 0.015 * tier, time);
  r.erase = smoothstep(end - 0.39, end - 0.025, age);
  // The edge starts and ends beyond the span, so no strip is left at either side: for a span of
  // 300 it runs from -330 to 312.
  r.erase_x = -1.10f * span + 2.14f * span * r.erase;
  r.title_reveal_x = -span + 2.0f * span * r.writing;
  r.combo_reveal_x = span;  // the combo parts come in by their own pose alone
  return r;
}

std::optional<MarkPose> mark_pose(const Mark& mark, int tier_in, double time, double age,
                                  double end, float w) {
  const int tier = clamp_tier(tier_in);
  // `life` is the divisor and must be positive; `paper_marks` gives at least 0.49 plus the tier's
  // share.
  const double phase = (time - mark.delay) / mark.life;
  if (phase < 0.0 || phase > 1.0) return std::nullopt;
  const float fade = 1.0f - smoothstep(end - 0.53, end - 0.10, age);
  const float p = static_cast<float>(phase);
  // Zero at birth and death and 1 halfway, so a mark swings out and comes back; at tier 8 the
  // radius peaks at 33.4.
  const float bend = std::sin(std::numbers::pi_v<float> * p);
  const float radius = (15.0f + 2.3f * static_cast<float>(tier)) * bend;
  MarkPose pose;
  pose.phase = p;
  pose.point = {w * (2.0f * mark.rank - 1.0f) * 0.96f + radius * mark.slip,
                static_cast<float>(mark.side) * (43.0f + 0.71f * radius + 12.0f * mark.slip) +
                    9.0f * std::sin(mark.grain + 8.0f * p)};
  pose.opacity = smoothstep(0.0, 0.16, phase) * (1.0f - smoothstep(0.42, 1.0, phase)) * fade *
                 mark.amount;
  return pose;
}

std::array<Vector2, 7> pen_loop(const Mark& mark, const MarkPose& pose) {
  std::array<Vector2, 7> points{};
  const float turn = std::sin(mark.grain) * 0.84f - 0.43f;
  for (int k = 0; k < 7; ++k) {
    const float a = static_cast<float>(k) / 6.0f;
    // One full wave over the seven points. Subtracting the phase makes the wave run along the loop
    // as the mark ages.
    const Vector2 local{(a - 0.5f) * 1.70f * mark.length,
                        std::sin(kTau * a - 2.0f * pose.phase) * 0.28f * mark.length};
    points[static_cast<std::size_t>(k)] = pose.point + local.rotated(turn);
  }
  return points;
}

InkColors ink_colors(bool pen) {
  const Color dark = pen ? BLUE : GRAPHITE;
  return {dark, dark.lightened(pen ? 0.17f : 0.28f), pen ? BLACK : dark};
}

}  // namespace line_clears::paper

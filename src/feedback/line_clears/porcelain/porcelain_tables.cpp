/*
 * Turns a tier and a word time into poses for the Porzellan flowers and the Glasierte Keramik
 * blossoms. Both halves work alike: a table of places per tier feeds a list function, flower_cues
 * or sprouts, which turns the time into how long each item has been under way. A pose function,
 * painted_flower or blossom_pose, then turns one such item into its offset, opacity, size and
 * turn. Nothing is kept between calls, so any moment can be asked for in any order.
 */
#include "feedback/line_clears/porcelain/porcelain_tables.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"

namespace line_clears::porcelain {
namespace {

using feedback::smoothstep;

// Index into the tier tables: tier 0 gives 0 and tier 12 gives 7, so row(tier) + 1 is the tier
// brought into range.
int row(int tier) {
  return std::clamp(tier, 1, TIERS) - 1;
}

// Tier n has n sites, and their order counts: a site's place in the list sets when its flower
// starts, its pigment and its spin.
constexpr Vector2 kSites1[] = {{0.68f, 0.69f}};
constexpr Vector2 kSites2[] = {{-0.63f, -0.55f}, {0.67f, 0.74f}};
constexpr Vector2 kSites3[] = {{-0.76f, 0.67f}, {-0.10f, -0.57f}, {0.73f, 0.62f}};
constexpr Vector2 kSites4[] = {{-0.80f, -0.59f}, {0.78f, -0.60f}, {-0.62f, 0.66f}, {0.62f, 0.68f}};
constexpr Vector2 kSites5[] = {
    {-0.79f, 0.54f}, {-0.50f, -0.66f}, {0.00f, 0.78f}, {0.44f, -0.64f}, {0.83f, 0.49f}};
constexpr Vector2 kSites6[] = {{-0.86f, -0.56f}, {-0.58f, -0.72f}, {-0.30f, 0.65f},
                               {0.24f, 0.70f},   {0.55f, -0.70f},  {0.86f, -0.46f}};
constexpr Vector2 kSites7[] = {{-0.87f, 0.46f}, {0.89f, 0.48f},  {-0.64f, -0.65f},
                               {0.66f, -0.68f}, {-0.39f, 0.78f}, {0.43f, 0.77f},
                               {0.02f, -0.49f}};
constexpr Vector2 kSites8[] = {{0.03f, 0.61f},  {-0.34f, 0.77f}, {0.39f, 0.77f},
                               {-0.84f, -0.46f}, {0.84f, -0.52f}, {-0.66f, 0.68f},
                               {0.69f, 0.65f},  {0.04f, -0.66f}};
// The spans point at the static arrays above, so what curves() hands out stays valid for the whole
// run.
constexpr std::array<std::span<const Vector2>, TIERS> kCurves = {
    kSites1, kSites2, kSites3, kSites4, kSites5, kSites6, kSites7, kSites8};

}  // namespace

std::span<const Vector2> curves(int tier) {
  return kCurves[std::size_t(row(tier))];
}

// Four of the six colours are worked out from the tier's pastel; the ivory and the plum depth are
// the same for every tier.
std::array<Color, 6> palette(int tier) {
  const Color p = PASTELS[std::size_t(row(tier))];
  return {IVORY, p, p.darkened(0.21f), p.darkened(0.58f), DEPTH, p.lightened(0.50f)};
}

std::vector<FlowerCue> flower_cues(int tier, float t) {
  const int n = row(tier) + 1;
  const std::span<const Vector2> sites = curves(n);
  // The shorter step keeps the long lists brisk: the eighth flower starts at 0.11 + 7 x 0.087 =
  // 0.719 s, where a step of 0.13 would make it 1.02 s.
  const float step = n <= 4 ? 0.13f : 0.087f;
  std::vector<FlowerCue> out;
  out.reserve(sites.size() * 2);
  for (std::size_t i = 0; i < sites.size(); ++i) {
    // Negative until the flower's turn comes, which painted_flower answers with a hidden pose.
    const float cue = t - 0.11f - float(i) * step;
    out.push_back({sites[i], int(i), cue, 1.0f});
    // The second flower's index runs on after the n first ones, so at tier 5 the pairs are 0 and
    // 5, 1 and 6, and no two flowers share an index.
    if (n >= 5)
      out.push_back({{0.89f * sites[i].x - 0.065f, 0.88f * sites[i].y + 0.07f},
                     int(i) + n,
                     cue - 0.26f,
                     0.55f});
  }
  return out;
}

// From 1.142 s for flower 0 of tier 1 to 1.974 s at tier 8 when the index leaves 2 after division
// by 3.
float flower_life(int tier, int index) {
  return 1.05f + 0.092f * float(row(tier) + 1) + 0.094f * float(index % 3);
}

FlowerPose painted_flower(int tier, const FlowerCue& cue, float edge, float exit) {
  const int n = cue.index;
  const float tr = float(row(tier) + 1);
  const float phase = cue.cue / flower_life(tier, n);
  // The default pose has shown = false; both ends of the life count as outside it.
  if (phase <= 0.0f || phase >= 1.0f) return {};
  const float opening = smoothstep(0.0f, 0.29f, phase);
  // A half sine, zero at both ends of the life, so the lift and the extras scaled by it come and
  // go without a jump.
  const float rise = std::sin(engine::kPi * phase);
  const float balance = std::sin(2.0f * engine::kPi * 0.83f * phase + 0.6f * float(n));
  // With edge 200, a site x of 0.68 moves from 0.68 x 200 x 0.69 = 93.8 out to 141.4 as the flower
  // opens, before the sway is added.
  Vector2 offset = Vector2(cue.site.x * edge * engine::lerpf(0.69f, 1.04f, opening),
                           cue.site.y * (64.0f + 48.0f * opening)) +
                   Vector2(balance * (9.0f + 1.85f * tr), -rise * (4.0f + 1.45f * tr));
  // The exact comparison holds because tr is a small whole number converted to float.
  if (tr == 6.0f)
    offset.y += std::sin(2.0f * engine::kPi * phase + 0.89f * float(n)) * 14.0f * rise;
  if (tr >= 7.0f) offset.x += cue.site.x * 22.0f * rise;
  FlowerPose pose;
  pose.shown = true;
  pose.offset = offset;
  // Full between 0.16 and 0.55 of the life; `exit` scales the result so the caller can fade all
  // flowers together.
  pose.alpha = smoothstep(0.0f, 0.16f, phase) * (1.0f - smoothstep(0.55f, 1.0f, phase)) * exit;
  pose.scale = (0.74f + 0.059f * tr) * cue.size * engine::lerpf(0.38f, 1.0f, opening);
  pose.opening = opening;
  // Even and odd flowers turn in opposite directions, and the index term gives neighbours
  // different starting angles.
  pose.spin = 0.82f * float(n) + 0.39f * balance + phase * (n % 2 == 0 ? 1.12f : -0.95f);
  // Picks the partner pastel n + 3 entries further on, wrapping round: tier 1's flower 0 mixes
  // entry 0 with entry 3. The index must not be negative, or the remainder could be too.
  const std::size_t shifted = std::size_t((row(tier) + 1 + n + 2) % TIERS);
  pose.pigment = PASTELS[std::size_t(row(tier))].lerp(PASTELS[shifted], 0.57f);
  return pose;
}

Vector2 petal_scale(int j, int index, float k, float opening) {
  return {(0.93f + 0.08f * std::sin(float(j + index))) * k, (0.65f + 0.30f * opening) * k};
}

float petal_light(int j, int index) {
  return 0.42f + 0.11f * std::sin(2.5f * float(j) + float(index));
}

}  // namespace line_clears::porcelain

namespace line_clears::ceramic {
namespace {

using feedback::smoothstep;

int row(int tier) {
  return std::clamp(tier, 1, porcelain::TIERS) - 1;
}

// Tier n has n blossoms, listed by rising start time; the place in the list becomes the blossom's
// index.
constexpr Bloom kBlooms1[] = {{0.88f, 0.72f, 0.02f}};
constexpr Bloom kBlooms2[] = {{0.18f, 0.70f, 0.03f}, {0.83f, -0.64f, 0.19f}};
constexpr Bloom kBlooms3[] = {{0.15f, 0.66f, 0.02f}, {0.55f, -0.73f, 0.19f}, {0.89f, 0.76f, 0.34f}};
constexpr Bloom kBlooms4[] = {{0.17f, -0.70f, 0.04f},
                              {0.84f, -0.67f, 0.08f},
                              {0.21f, 0.62f, 0.29f},
                              {0.79f, 0.65f, 0.36f}};
constexpr Bloom kBlooms5[] = {{0.09f, 0.63f, 0.05f},
                              {0.28f, -0.68f, 0.16f},
                              {0.55f, 0.71f, 0.28f},
                              {0.72f, -0.67f, 0.40f},
                              {0.93f, 0.74f, 0.51f}};
constexpr Bloom kBlooms6[] = {{0.06f, -0.63f, 0.06f}, {0.22f, -0.54f, 0.16f},
                              {0.40f, 0.68f, 0.25f},  {0.58f, 0.72f, 0.35f},
                              {0.75f, -0.62f, 0.44f}, {0.94f, -0.65f, 0.55f}};
constexpr Bloom kBlooms7[] = {{0.12f, 0.70f, 0.04f},  {0.88f, 0.76f, 0.10f},
                              {0.22f, -0.65f, 0.16f}, {0.79f, -0.70f, 0.27f},
                              {0.41f, 0.71f, 0.37f},  {0.62f, 0.72f, 0.49f},
                              {0.53f, -0.64f, 0.62f}};
constexpr Bloom kBlooms8[] = {{0.50f, 0.68f, 0.03f},  {0.31f, 0.63f, 0.12f},
                              {0.69f, 0.70f, 0.15f},  {0.12f, -0.72f, 0.20f},
                              {0.86f, -0.69f, 0.26f}, {0.21f, 0.72f, 0.39f},
                              {0.79f, 0.75f, 0.43f},  {0.56f, -0.60f, 0.55f}};
constexpr std::array<std::span<const Bloom>, porcelain::TIERS> kBlooms = {
    kBlooms1, kBlooms2, kBlooms3, kBlooms4, kBlooms5, kBlooms6, kBlooms7, kBlooms8};

// Zero for exactly zero, so a blossom anchored at the middle of the word gets no sideways push.
float sign_of(float x) {
  return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
}

}  // namespace

std::span<const Bloom> blooms(int tier) {
  return kBlooms[std::size_t(row(tier))];
}

std::array<Color, 6> palette(int tier) {
  const Color b = COBALT[std::size_t(row(tier))];
  return {PORCELAIN, b, b.lightened(0.30f), b.darkened(0.30f), Color::hex_rgb(0x1C2950), IVORY};
}

// Rounds to the nearest letter: anchor 0.88 in a five-letter word gives 3.52, so letter 4, the
// last. The early return keeps the clamp's upper bound from falling below its lower one.
int anchor_letter(float anchor, int letters) {
  if (letters <= 0) return 0;
  return std::clamp(int(std::lround(anchor * float(letters - 1))), 0, letters - 1);
}

std::vector<Sprout> sprouts(int tier, float t) {
  const int n = row(tier) + 1;
  const std::span<const Bloom> all = blooms(n);
  std::vector<Sprout> out;
  out.reserve(all.size() * 2);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Bloom& b = all[i];
    out.push_back({b.anchor, b.direction, int(i), t - b.cue - 0.054f, false});
    // Tier 3 yields three blossoms and one bud, tier 5 five of each. Bud indices start at n, after
    // the blossoms' own.
    if (i == 0 || n >= 5)
      out.push_back({b.anchor + (b.anchor < 0.5f ? 0.044f : -0.044f), b.direction - 0.06f,
                     int(i) + n, t - b.cue - 0.24f, true});
  }
  return out;
}

// With `end` at 2 s the factor is 1 until 1.48 s and 0 from 1.95 s.
float blossom_fade(float end, float age) {
  return 1.0f - smoothstep(end - 0.52f, end - 0.05f, age);
}

BlossomPose blossom_pose(int tier, const Sprout& s, float fade) {
  const int n = s.index;
  const float tr = float(row(tier) + 1);
  // Runs from 0.955 s for index 0 of tier 1 to 1.93 s for index 2 of tier 8.
  const float duration = 0.85f + 0.105f * tr + 0.12f * float(n % 3);
  const float phase = s.life / duration;
  if (phase <= 0.0f || phase >= 1.0f) return {};
  const float bloom = smoothstep(0.0f, 0.29f, phase);
  const float flutter = std::sin(engine::kPi * phase);
  const float side = n % 2 == 0 ? -1.0f : 1.0f;
  const float sway = flutter * std::sin(2.0f * engine::kPi * phase + 0.85f * float(n));
  // Even indices drift left and odd ones right, returning by the end of the life, while the
  // vertical path only grows, from 52 to 113 times the direction.
  Vector2 drift(side * (21.0f + 2.0f * tr) * flutter, s.direction * (52.0f + 61.0f * bloom));
  if (tr == 4.0f) drift.x += 17.0f * sway;
  if (tr == 6.0f) drift.y += 23.0f * sway;
  if (tr == 7.0f) drift.x += sign_of(s.anchor - 0.5f) * 18.0f * flutter;
  if (tr == 8.0f) drift.x += (s.anchor - 0.5f) * 56.0f * bloom + 15.0f * sway;
  const float alpha =
      smoothstep(0.0f, 0.19f, phase) * (1.0f - smoothstep(0.53f, 1.0f, phase)) * fade;
  BlossomPose pose;
  pose.shown = true;
  pose.offset = drift + Vector2(0.0f, 6.0f * flutter);
  pose.angle = 0.82f * float(n) + side * (1.2f * phase + 0.16f * flutter);
  // Index 0 of tier 1 opens from 0.48 x 33 = 15.8 to 33 units; a bud reaches 0.60 of that.
  pose.diameter = (29.0f + 4.0f * tr + 4.0f * float(n % 3)) * engine::lerpf(0.48f, 1.0f, bloom) *
                  (s.bud ? 0.60f : 1.0f);
  pose.color = (n % 4 == 3 ? PETAL_BLUE : IVORY).with_alpha(alpha);
  // Only the second axis is squashed, between 0.77 and 1, as if the blossom tipped back and forth.
  pose.scale = {1.0f, 0.77f + 0.23f * std::abs(std::cos(2.0f * engine::kPi * phase + 0.5f * float(n)))};
  return pose;
}

}  // namespace line_clears::ceramic

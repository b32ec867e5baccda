/*
 * Turns a tier and a time into letter pops, puff poses and blooms, keeping no state between calls.
 * The beat table is the common source: beat_letter places a beat on a word of any length, ripple
 * sums the kicks around it, and puff_seeds rolls the puffs that puff_pose later moves. Seeds refer
 * to beats by index, so they belong to the tier they were made for. Each effect adds its own small
 * lag to the beat's time.
 */
#include "feedback/line_clears/vezodarer/vezodarer_tables.hpp"

#include <algorithm>
#include <cmath>

#include "engine/os/rng.hpp"
#include "feedback/effect_math.hpp"

namespace line_clears::vezodarer {
namespace {

using engine::kPi;
using feedback::smoothstep;

// Table index of a tier, clamped at both ends: 0 gives row 0 and 12 gives row 7. Adding 1 to it
// gives the clamped tier that the functions below use.
int row(int tier) {
  return std::clamp(tier, 1, TIERS) - 1;
}

constexpr Beat kBeats1[] = {{0.77f, 0.12f, 0.00f}};
constexpr Beat kBeats2[] = {{-0.68f, -0.31f, 0.02f}, {0.68f, 0.39f, 0.16f}};
constexpr Beat kBeats3[] = {{-0.72f, 0.24f, 0.00f}, {-0.10f, -0.32f, 0.15f}, {0.67f, 0.21f, 0.30f}};
constexpr Beat kBeats4[] = {{-0.69f, -0.36f, 0.04f},
                            {0.62f, 0.37f, 0.10f},
                            {0.66f, -0.33f, 0.29f},
                            {-0.60f, 0.39f, 0.36f}};
constexpr Beat kBeats5[] = {{-0.80f, 0.30f, 0.02f},
                            {-0.39f, -0.33f, 0.12f},
                            {0.02f, 0.36f, 0.23f},
                            {0.41f, -0.36f, 0.34f},
                            {0.75f, 0.31f, 0.46f}};
constexpr Beat kBeats6[] = {{-0.83f, 0.31f, 0.00f}, {-0.46f, 0.36f, 0.08f}, {-0.13f, 0.35f, 0.18f},
                            {0.22f, 0.35f, 0.30f},  {0.51f, 0.34f, 0.41f},  {0.78f, 0.32f, 0.53f}};
constexpr Beat kBeats7[] = {{-0.70f, 0.24f, 0.01f},
                            {0.72f, 0.26f, 0.12f},
                            {-0.34f, -0.29f, 0.31f},
                            {0.41f, -0.28f, 0.43f},
                            {0.03f, 0.33f, 0.62f}};
constexpr Beat kBeats8[] = {{-0.71f, 0.23f, 0.06f}, {0.72f, 0.24f, 0.06f}, {-0.31f, 0.31f, 0.24f},
                            {0.31f, 0.30f, 0.27f},  {0.00f, 0.22f, 0.43f}, {-0.39f, -0.30f, 0.63f},
                            {0.38f, -0.29f, 0.76f}};
// Entry n holds tier n + 1. The spans point at the constant arrays above, so they stay valid for
// the whole run.
constexpr std::array<std::span<const Beat>, TIERS> kBeats = {kBeats1, kBeats2, kBeats3, kBeats4,
                                                             kBeats5, kBeats6, kBeats7, kBeats8};

constexpr float kKick = 0.34f;

float sign_of(float x) {
  return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
}

}  // namespace

std::span<const Beat> beats(int tier) {
  return kBeats[std::size_t(row(tier))];
}

int puffs_per_beat(int tier) {
  const int t = row(tier) + 1;
  return t <= 2 ? 2 : (t <= 7 ? 3 : 4);
}

// The order matters: the effect copies these into its palette and picks them by index.
std::array<Color, 6> palette(int tier) {
  const std::size_t r = std::size_t(row(tier));
  return {FACE[r], BASE[r], Color::hex_rgb(0xFFB229), Color::hex_rgb(0xB85433),
          BASE[r].darkened(0.65f), Color::hex_rgb(0xFFF0B2)};
}

int beat_letter(float x, int letters) {
  if (letters <= 0) return 0;
  // The table's x values are two-decimal fractions: a position that is a half in decimal may
  // land a hair below it in binary, so the half is judged with a little room.
  const double at = (double(x) + 1.0) / 2.0 * double(letters - 1);
  // With x = -0.10 and 11 letters the position is 4.5 in decimal but slightly less in binary; the
  // extra 1e-4 still takes it to letter 5. The clamp keeps values of x beyond -1 and 1 on the end
  // letters.
  return std::clamp(int(std::floor(at + 0.5 + 1e-4)), 0, letters - 1);
}

// Both ends meet zero without a jump. At 0.085 s the value is 0.75, at 0.255 s it is -0.25.
float kick(float t) {
  if (t < 0.0f || t > kKick) return 0.0f;
  return std::sin(2.0f * kPi * t / kKick) * (1.0f - t / kKick);
}

// With a hold of 2 s the fade starts at 1.40 s and reaches zero at 1.95 s, 0.05 s before the end.
float pop_fade(float hold, float age) {
  return 1.0f - smoothstep(hold - 0.60f, hold - 0.05f, age);
}

float ripple(int tier, int index, int letters, float time, float fade) {
  float push = 0.0f;
  for (const Beat& beat : beats(tier)) {
    const int b = beat_letter(beat.x, letters);
    const int apart = std::abs(index - b);
    if (apart > 1) continue;
    const float w = apart == 0 ? 1.0f : 0.30f;
    // A beat at 0.16 s starts its own letter at 0.234 s and the neighbours at 0.273 s. Beats that
    // share a letter or lie next to each other add up, which is why the sum is clamped.
    push += w * kick(time - beat.z - 0.074f - 0.039f * float(apart));
  }
  return std::clamp(push * fade, -0.75f, 1.0f);
}

std::vector<PuffSeed> puff_seeds(int tier) {
  const int t = row(tier) + 1;
  engine::Rng rng;
  // Each tier has its own sequence. The rolls below share one generator, so adding, dropping or
  // reordering one changes the puffs that follow.
  rng.seed(PUFF_SEED + std::uint64_t(t));
  const std::span<const Beat> all = beats(t);
  const int n = puffs_per_beat(t);
  std::vector<PuffSeed> out;
  out.reserve(all.size() * std::size_t(n));
  for (std::size_t b = 0; b < all.size(); ++b)
    for (int k = 0; k < n; ++k) {
      PuffSeed seed;
      seed.beat = int(b);
      // Puffs of one beat leave in turn, 0.042 s apart before the random part of up to 0.065 s, so
      // two of them can still swap places.
      seed.delay = 0.042f * float(k) + float(rng.randf_range(0.001, 0.065));
      seed.life = float(rng.randf_range(0.71, 1.13)) + 0.037f * float(t);
      seed.turn = float(rng.randf_range(-1.9, 1.9));
      seed.spread = float(rng.randf_range(-1.0, 1.0));
      seed.size = float(rng.randf_range(4.8, 8.8)) + 0.66f * float(t);
      seed.color = TILES[std::size_t(rng.randi_range(0, 3))];
      out.push_back(seed);
    }
  return out;
}

PuffPose puff_pose(int tier, const PuffSeed& seed, float time, float fade) {
  const int t = row(tier) + 1;
  const std::span<const Beat> all = beats(t);
  if (seed.beat < 0 || std::size_t(seed.beat) >= all.size()) return {};
  const Beat& beat = all[std::size_t(seed.beat)];
  // The share of the puff's life gone by. With the 0.084 s lag a puff starts after its letter,
  // whose pop begins 0.074 s after the beat.
  const float phase = (time - beat.z - seed.delay - 0.084f) / seed.life;
  if (phase <= 0.0f || phase >= 1.0f) return {};
  const float tf = float(t);
  const float wave = std::sin(kPi * phase);
  const float side = sign_of(beat.y);
  // The wave is zero at both ends of the life, and the squared term pulls the puff down late. Tier
  // 4 with beat.y = -0.36 at phase 0.5 gives y = -45 - 28 + 5.25 = -67.75, above the letter.
  Vector2 offset(seed.spread * wave * (14.0f + 2.0f * tf),
                 125.0f * beat.y + side * wave * (18.0f + 2.5f * tf) +
                     (11.0f + 2.5f * tf) * phase * phase);
  if (t == 4) offset.x += 13.0f * side * std::sin(2.0f * kPi * phase);
  if (t == 6) offset.y += 12.0f * wave * std::sin(2.9f * kPi * phase);
  if (t == 7) offset.x += beat.x * wave * 10.0f;
  if (t == 8) offset.x += beat.x * wave * 17.0f;
  const float pulse = smoothstep(0.0f, 0.18f, phase) * (1.0f - smoothstep(0.54f, 1.0f, phase));
  PuffPose pose;
  pose.shown = true;
  pose.offset = offset;
  pose.angle = seed.turn * (phase + 0.18f);
  pose.size = seed.size * (0.55f + 0.45f * pulse);
  pose.color = seed.color.with_alpha(pulse * fade);
  pose.stretch = {1.0f + 0.18f * wave, 0.84f + 0.23f * phase};
  return pose;
}

// A beat at 0.12 s starts to glow at 0.155 s, is full from 0.275 to 0.31 s and dark from 0.715 s.
float beat_bloom(const Beat& beat, float time) {
  const float t = time - beat.z - 0.035f;
  return smoothstep(0.0f, 0.12f, t) * (1.0f - smoothstep(0.19f, 0.56f, t));
}

}  // namespace line_clears::vezodarer

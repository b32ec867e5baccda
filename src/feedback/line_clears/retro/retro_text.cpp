/*
 * Computes the strings, letter poses and burst squares of the Retro clear without drawing or
 * storing anything. The tier, clamped to 1 to 8, selects the word and a row of beats; the beats
 * become timed cues, and each cue with its elapsed time becomes a set of squares. Letters and
 * squares are both snapped to a grid and move in steps, which gives the motion its low-resolution
 * look, while their alphas change smoothly.
 */
#include "feedback/line_clears/retro/retro_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/lettering/progression_tables.hpp"

namespace line_clears::retro {

namespace {

using feedback::smoothstep;

int clamp_tier(int tier) {
  return std::clamp(tier, 1, 8);
}

// Row n holds n beats as x, y and time; the rest of the row is zero-filled, and beats() cuts it
// off.
constexpr std::array<std::array<Beat, 8>, 8> BEATS = {{
    {{{0.75f, 0.67f, 0.07f}}},
    {{{-0.66f, 0.65f, 0.03f}, {0.70f, -0.68f, 0.21f}}},
    {{{-0.71f, 0.68f, 0.02f}, {-0.07f, -0.63f, 0.16f}, {0.72f, 0.65f, 0.33f}}},
    {{{-0.70f, -0.56f, 0.00f}, {0.73f, -0.55f, 0.05f}, {0.63f, 0.72f, 0.25f},
      {-0.64f, 0.73f, 0.32f}}},
    {{{-0.79f, 0.47f, 0.04f}, {-0.44f, 0.76f, 0.11f}, {-0.01f, -0.70f, 0.22f},
      {0.40f, 0.77f, 0.37f}, {0.80f, 0.49f, 0.50f}}},
    {{{-0.83f, 0.38f, 0.04f}, {-0.54f, 0.68f, 0.12f}, {-0.26f, -0.67f, 0.22f},
      {0.22f, 0.79f, 0.32f}, {0.50f, -0.64f, 0.40f}, {0.83f, 0.38f, 0.54f}}},
    {{{-0.76f, -0.49f, 0.02f}, {0.77f, -0.52f, 0.03f}, {-0.59f, 0.72f, 0.18f},
      {0.59f, 0.72f, 0.25f}, {-0.23f, -0.60f, 0.40f}, {0.27f, -0.64f, 0.45f},
      {0.03f, 0.59f, 0.62f}}},
    {{{0.00f, 0.56f, 0.01f}, {-0.34f, 0.66f, 0.09f}, {0.35f, 0.64f, 0.10f},
      {-0.74f, -0.63f, 0.15f}, {0.77f, -0.64f, 0.19f}, {-0.67f, 0.77f, 0.35f},
      {0.69f, 0.78f, 0.37f}, {0.00f, -0.58f, 0.55f}}},
}};

// Rounds to the nearest multiple of the grid: 7.3 on a grid of 2 becomes 8.
float snap(float v, float grid) {
  return std::round(v / grid) * grid;
}

// Zero stays 0, so a beat centred on an axis gets no push along it.
float sign(float v) {
  return float((v > 0.0f) - (v < 0.0f));
}

}  // namespace

std::vector<Beat> beats(int tier) {
  const int t = clamp_tier(tier);
  const auto& row = BEATS[std::size_t(t - 1)];
  return {row.begin(), row.begin() + t};
}

std::string headline(int tier) {
  const std::string_view word = WORDS[std::size_t(clamp_tier(tier) - 1)];
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    // ä, ö, ü (C3 A4 / B6 / BC) to Ä, Ö, Ü (C3 84 / 96 / 9C).
    if (c == 0xC3 && i + 1 < word.size()) {
      // The capitals lie 0x20 lower in the second byte: ü (C3 BC) becomes C3 9C. The range leaves
      // out ß (C3 9F) and ÿ (C3 BF), whose capitals are not found that way, and both pass
      // unchanged.
      const unsigned char next = static_cast<unsigned char>(word[i + 1]);
      out += char(c);
      out += char(next >= 0xA0 && next <= 0xBE ? next - 0x20 : next);
      ++i;
      continue;
    }
    out += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : char(c);
  }
  return out;
}

std::string badge_text(int combo) {
  // Large enough for any 32-bit value: the prefix, 11 characters and the terminator make 18.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "COMBO %d", combo);
  return buffer;
}

bool shows_badge(int tier) {
  return clamp_tier(tier) >= 2;
}

std::vector<PixelLetter> pixel_text(int count, engine::Vector2 center, float unit, float time,
                                    float fade, bool compact) {
  std::vector<PixelLetter> out;
  // A letter cell is 6 by 7 font pixels, so half the text is 3 pixels per letter across and 3.5
  // down.
  const engine::Vector2 top_left = center - engine::Vector2{3.0f * float(count), 3.5f} * unit;
  const float step = compact ? 0.020f : 0.026f;
  const float height = compact ? 1.0f : 1.75f;
  for (int k = 0; k < count; ++k) {
    // Each letter runs on a delayed clock: the fifth of the title starts 4 * 0.026 = 0.104 seconds
    // after the first.
    const float t = time - float(k) * step;
    const float visibility = smoothstep(0.0f, 0.044f, t) * fade;
    if (visibility <= 0.001f) continue;
    // One jump up and back within 0.21 seconds, rounded to whole font pixels: the title's letters
    // pass through 0, 1 and 2, the badge's through 0 and 1.
    const float hop = std::round(std::sin(smoothstep(0.0f, 0.21f, t) * engine::kPi) * height);
    const engine::Vector2 p = top_left + engine::Vector2{6.0f * unit * float(k), -hop * unit};
    out.push_back({{snap(p.x, LETTER_GRID), snap(p.y, LETTER_GRID)}, hop, visibility});
  }
  return out;
}

std::vector<BurstCue> burst_cues(int tier) {
  const int t = clamp_tier(tier);
  std::vector<BurstCue> out;
  const std::vector<Beat> list = beats(t);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Beat& b = list[i];
    out.push_back({b, int(i), b.time + 0.10f, 1.0f});
    if (t >= 7) {
      // From tier 7 on each beat fires again 0.48 seconds later, closer in sideways, a little
      // further out vertically, and weaker. At tier 8 the first beat has delays of 0.11 and 0.59.
      // The raised index gives the repeat different angles.
      out.push_back({{b.x * 0.84f, b.y * 1.08f, b.time}, int(i) + t, b.time + 0.10f + 0.48f,
                     0.77f});
    }
  }
  return out;
}

std::vector<PixelSquare> pixel_burst(int tier_in, const Beat& beat, int index, float e,
                                     float fade, engine::Vector2 title, float edge) {
  std::vector<PixelSquare> out;
  const int tier = clamp_tier(tier_in);
  const float lifespan = 0.62f + 0.093f * float(tier) + 0.08f * float(index % 3);
  // Before its start or after its lifespan a burst has no squares, so callers may pass a negative
  // elapsed time.
  if (!(e > 0.0f && e < lifespan)) return out;
  // Three squares at tier 1, rising to seven from tier 5 on.
  const int count = 3 + std::min(4, tier - 1);
  const engine::Vector2 centre = title + engine::Vector2{beat.x * edge, 87.0f * beat.y};
  for (int p = 0; p < count; ++p) {
    const float phase = (e - 0.036f * float(p)) / lifespan;
    if (phase <= 0.0f) continue;
    // The position follows the phase rounded down to BURST_STEPS stages, so the squares jump; the
    // alpha below uses the unrounded phase.
    const float block = std::floor(float(BURST_STEPS) * phase) / float(BURST_STEPS);
    // Steps of about 137.5 degrees send successive squares to different sides.
    const float angle = 2.39996f * float(p) + 0.79f * float(index);
    // The distance peaks at roughly 65% of the life and then shrinks a little.
    const float reach = std::sin(0.70f * engine::kPi * std::pow(block, 0.78f)) *
                        (19.0f + 4.0f * float(tier) + 5.0f * float(p % 3));
    engine::Vector2 point =
        centre + engine::Vector2{std::cos(angle) * reach,
                                 0.58f * std::sin(angle) * reach - 3.0f * sign(beat.y) +
                                     19.0f * block * block};
    // Some tiers add their own motion: 4 pushes outward sideways, 6 bobs up, down and up again,
    // and 7 and 8 push away from the word vertically, fast at first.
    if (tier == 4) point.x += 22.0f * block * sign(beat.x);
    if (tier == 6) point.y -= 14.0f * std::sin(3.0f * engine::kPi * block);
    if (tier >= 7) point.y += 29.0f * (1.0f - (1.0f - block) * (1.0f - block)) * sign(beat.y);
    const float alpha =
        smoothstep(0.0f, 0.10f, phase) * (1.0f - smoothstep(0.47f, 1.0f, phase)) * fade;
    // Snapping comes last, after every offset, so the final centre lies on the grid.
    out.push_back({{snap(point.x, BURST_GRID), snap(point.y, BURST_GRID)},
                   5.0f + 2.0f * float(p % 3) + 0.49f * float(tier), p % 3, alpha,
                   p % 3 == 0 && tier >= 3});
  }
  return out;
}

}  // namespace line_clears::retro

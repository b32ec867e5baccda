/*
 * Computes the glitch clear's cues, dissolve, dust, traces, light sweeps and breakaway pixels as
 * plain functions of tier, index and time. What looks random is the fractional part of a multiple
 * of the index, so a piece keeps its values from frame to frame without being stored. The piece
 * functions work out the opacity first and return early with shown false when it is too low to
 * see; a caller must test that flag before using the rest. Tiers outside the range are clamped,
 * and positions are offsets added to the title's place.
 */
#include "feedback/line_clears/glitch/signal_tables.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/glitch/signal_cues.hpp"

namespace line_clears::signal {
namespace {

using engine::lerpf;
using feedback::frac;
using feedback::smoothstep;

int row(int tier) {
  return std::clamp(tier, 1, TIERS) - 1;
}

Vector2 snapped(Vector2 point, float grid) {
  return {std::round(point.x / grid) * grid, std::round(point.y / grid) * grid};
}

}  // namespace

// Takes the first cue whose half-open span holds t and returns the default drive between cues. For
// tier 2 at t = 0.225 the phase is 0.125 / 0.25 = 0.5, past the rise and before the fall, so the
// amount is the full 0.57.
CueDrive cue_drive(int tier, float t) {
  for (const signal_cues::Cue& cue : signal_cues::CUES(tier)) {
    if (t < cue.start || t >= cue.start + cue.duration) continue;
    const float phase = (t - cue.start) / cue.duration;
    return {cue.intensity * smoothstep(0.0f, 0.095f, phase) * (1.0f - smoothstep(0.59f, 1.0f, phase)),
            phase, cue.kind};
  }
  return {};
}

float exit_duration(int tier) {
  return lerpf(0.43f, 0.72f, float(row(tier)) / 7.0f);
}

float pixel_exit(int tier, float age, float lifetime) {
  const float duration = exit_duration(tier);
  return std::clamp((age - (lifetime - duration)) / duration, 0.0f, 1.0f);
}

float pixel_size(int tier) {
  return 4.9f + 0.38f * float(row(tier) + 1);
}

// Entry 0 is a faint square 4 units wider that acts as a halo, and the cells follow, so the
// squares reported are one more than the cells. The array must have room for that extra entry. The
// seed's parity and its remainder by 3 mirror the shape, which gives neighbouring seeds different
// outlines from one offset table.
Patch pixel_patch(Vector2 point, float cell, int count, int seed, Color tint, float alpha) {
  Patch patch;
  patch.origin = snapped(point, PATCH_GRID);
  const Vector2 mirror(seed % 2 == 0 ? 1.0f : -1.0f, seed % 3 == 0 ? 1.0f : -1.0f);
  // The cells are set out by the plain cell size but drawn 0.42 wider, so two of them one cell
  // apart overlap slightly and leave no seam.
  const float side = cell + 0.42f;
  const int n = std::clamp(count, 1, int(PATCH_OFFSETS.size()));
  patch.drawn[0] = {patch.origin, side + 4.0f, tint.with_alpha(alpha * 0.20f)};
  for (int i = 0; i < n; ++i) {
    // The first cell has full strength; the others lie between 0.36 and 0.75, set by the seed.
    const float strength = i == 0 ? 1.0f : 0.36f + 0.39f * frac(float(seed + i) * 0.618f);
    patch.drawn[std::size_t(i) + 1] = {patch.origin + PATCH_OFFSETS[std::size_t(i)] * mirror * cell,
                                       side,
                                       tint.lightened(0.16f * strength).with_alpha(alpha * strength)};
  }
  patch.squares = n + 1;
  return patch;
}

int dust_count(int tier) {
  return 3 + row(tier) / 2;
}

Mote dust_mote(int tier, int index, float t, float fade, Vector2 title, float edge) {
  Mote mote;
  // This one fraction sets the whole mote: a higher value starts later, lives longer, sits farther
  // out and is larger.
  const float d = frac(0.618f * float(index) + 0.219f * float(row(tier) + 1));
  const float life = 0.67f + 0.41f * d;
  const float phase = std::clamp((t - 0.13f - 0.26f * d) / life, 0.0f, 1.0f);
  mote.opacity = smoothstep(0.0f, 0.18f, phase) * (1.0f - smoothstep(0.47f, 1.0f, phase)) * fade;
  // Opacity is 0 at both ends of the clamped phase, so this one test covers motes not yet born and
  // those already gone.
  if (mote.opacity < 0.018f) return mote;
  mote.shown = true;
  const float side = index % 2 == 0 ? -1.0f : 1.0f;
  const Vector2 offset(side * (edge * (0.46f + 0.37f * d) + 26.0f * phase),
                       (index % 3 == 0 ? -31.0f : 73.0f) + 19.0f * d - phase * (7.0f + 14.0f * d));
  mote.point = snapped(title + offset, 2.0f);
  mote.glow = 16.0f + 5.0f * d;
  mote.cell = 3.0f + 3.0f * d;
  return mote;
}

Trace signal_trace(int tier, int index, float t, float fade, Vector2 title, float edge,
                   Color board_light) {
  Trace trace;
  tier = row(tier) + 1;
  const int count = TRACE_COUNTS[std::size_t(tier - 1)];
  const float life = TRACE_LIVES[std::size_t(tier - 1)];
  const float i = float(index);
  // The trace's place in the row, from 0 to 1; a single trace gets 0, which avoids dividing by
  // zero.
  const float q = count > 1 ? i / float(count - 1) : 0.0f;
  const float d = frac(0.618f * i + 0.231f * float(tier));
  // Tiers 3 and 4 start their traces in order of place, so the figure builds from one side to the
  // other. The other tiers scatter the starts by the fraction d.
  const float stagger = tier == 3 ? 0.56f * q : tier == 4 ? 0.26f * q : 0.36f * d;
  const float start = tier <= 3 ? 0.02f : 0.12f;
  const float phase = std::clamp((t - start - stagger) / (life + 0.18f * d), 0.0f, 1.0f);
  trace.opacity = smoothstep(0.0f, 0.16f, phase) * (1.0f - smoothstep(0.55f, 1.0f, phase)) * fade;
  if (trace.opacity < 0.02f) return trace;
  trace.shown = true;
  const float side = index % 2 == 0 ? -1.0f : 1.0f;
  const float n = std::sin(5.73f * i);
  const float u = smoothstep(0.0f, 1.0f, phase);
  float c = 4.3f + 7.2f * d;
  // Higher tiers get bigger patches: tier 1 has 2 or 3 cells, tier 8 has 5 or 6, depending on d.
  trace.squares = std::min(2 + (d > 0.42f ? 1 : 0) + std::max(0, (tier - 2) / 2), 7);
  Color tint = board_light.lightened(0.22f).lerp(ICE, index % 3 == 0 ? 0.92f : 0.12f);
  Vector2 offset;
  switch (tier) {
    case 1:  // one line sweeps left to right under the word
      offset = {edge * (lerpf(-0.75f, 1.06f, u) - 0.43f * q), 48.0f + 16.0f * n + 14.0f * d};
      c *= 0.78f;
      break;
    case 2:  // bursts to both sides, the left ones down, the right ones up
      // The side's sign multiplies both axes, which ties left to down and right to up; y grows
      // downward.
      offset = {side * edge * (0.24f + u * (0.73f + 0.19f * d)), side * (-17.0f - 37.0f * u) + 13.0f * n};
      c *= 1.12f;
      tint = side < 0.0f ? ICE : board_light.lightened(0.42f);
      break;
    case 3:  // a staircase of five steps from the lower left to the upper right
      offset = {edge * (-0.90f + 1.81f * q) + 51.0f * u,
                82.0f - 26.0f * std::floor(5.0f * q) + 24.0f * d + 15.0f * n - 12.0f * u};
      tint = tint.lerp(Color::hex_rgb(0x98FFDB), 0.40f + 0.30f * d);
      break;
    case 4:  // a curtain falls across the word from left to right
      offset = {edge * (1.94f * q - 0.97f) + 39.0f * n * u, lerpf(-73.0f, 96.0f, u) + 39.0f * d + 20.0f * n};
      c *= 1.09f;
      break;
    case 5:  // spreads from across the word, even ones up and left, odd ones down and right
      offset = {edge * (1.56f * q - 0.78f) + side * (26.0f + 51.0f * d) * u,
                side * (14.0f + u * (53.0f + 34.0f * d)) + 18.0f * n};
      c *= 1.12f + 0.42f * d;
      break;
    case 6: {  // ten columns rise from below the word and shrink
      const float slot = std::floor(10.0f * q) / 10.0f;
      // The rise is finished at 63 percent of the life, so a column has stopped climbing while it
      // fades out.
      const float lift = smoothstep(0.0f, 0.63f, phase);
      offset = {edge * (1.90f * slot - 0.95f) + 15.0f * std::sin(3.1f * i),
                lerpf(109.0f + 31.0f * d, -39.0f + 86.0f * d, lift)};
      // Replaces the common cell size instead of scaling it, unlike the other tiers.
      c = (6.0f + 11.0f * d) * lerpf(1.0f, 0.56f, lift);
      tint = ICE.lerp(board_light, 0.82f * d);
      break;
    }
    case 7:  // a curtain falls, faster and faster, and spreads sideways
      // Squaring the phase makes the fall start slowly: at half the life only a quarter of the way
      // is done.
      offset = {edge * (1.87f * q - 0.93f) + side * u * (13.0f + 51.0f * d),
                lerpf(-36.0f, 96.0f + 30.0f * d, phase * phase) + 24.0f * n};
      c *= lerpf(1.35f, 0.64f, u);
      break;
    default: {  // gathers from a ring into the word and rebounds outward
      const float a = 2.39996f * i;
      const Vector2 reach(edge * std::cos(a), (85.0f + 36.0f * d) * std::sin(a));
      const float g = smoothstep(0.01f, 0.40f, phase);
      const float b = smoothstep(0.39f, 0.82f, phase);
      // The factor goes from 0.99 to about 0.10 as the ring closes, then out to 1.09. The rebound
      // begins at phase 0.39, just before the gathering ends at 0.40, so the traces hardly pause
      // at the centre, where their cells are largest.
      offset = reach * (0.99f - 0.89f * g + 0.99f * b);
      offset.x += 28.0f * side * b;
      c *= lerpf(0.86f, 1.49f, g * (1.0f - b));
      tint = tint.lerp(Color::hex_rgb(0xF4E6FF), 0.40f * g);
      break;
    }
  }
  trace.point = title + offset;
  trace.cell = c;
  trace.tint = tint;
  // Applied after the visibility test, so it dims the trace without changing when it appears or
  // goes.
  trace.opacity *= lerpf(0.44f, 0.82f, d);
  return trace;
}

std::vector<Spot> signal_light(int tier, float t, float fade, Vector2 title, float edge,
                               Color board_light) {
  tier = row(tier) + 1;
  std::vector<Spot> spots;
  if (tier < 4) return spots;
  // Clamping p brings the sine below to 0 before 0.14 s and after the sweep, so no separate time
  // test is needed. Tier 4 sweeps for about 0.90 s, tier 8 for about 1.05 s.
  const float p = std::clamp((t - 0.14f) / (0.75f + 0.037f * float(tier)), 0.0f, 1.0f);
  const float pulse = std::sin(engine::kPi * p) * fade;
  if (pulse < 0.02f) return spots;
  switch (tier) {
    case 4:
      spots.push_back({title + Vector2(0.0f, lerpf(-66.0f, 85.0f, p)), {2.16f * edge, 122.0f}, ICE,
                       pulse * 0.53f});
      break;
    case 5:
      spots.push_back({title + Vector2(-0.35f * edge, -32.0f * p), {1.41f * edge, 138.0f},
                       board_light, pulse * 0.57f});
      spots.push_back({title + Vector2(0.35f * edge, 41.0f * p), {1.41f * edge, 112.0f}, ICE,
                       pulse * 0.44f});
      break;
    case 6:
      spots.push_back({title + Vector2(0.0f, lerpf(105.0f, 24.0f, p)), {2.02f * edge, 130.0f},
                       board_light, pulse * 0.65f});
      break;
    case 7:
      spots.push_back({title + Vector2(lerpf(-0.66f, 0.66f, p) * edge, 0.0f), {1.41f * edge, 135.0f},
                       board_light, pulse * 0.78f});
      break;
    default: {
      // As the wide board light grows, the same value takes the icy core away, so the light seems
      // to burst out of the word.
      const float b = smoothstep(0.26f, 0.88f, p);
      spots.push_back({title, {edge * lerpf(0.98f, 2.58f, b), lerpf(81.0f, 232.0f, b)}, board_light,
                       pulse * 0.94f});
      spots.push_back({title, {1.02f * edge, 117.0f}, ICE, pulse * (1.0f - b) * 0.61f});
      break;
    }
  }
  return spots;
}

int detached_count(int tier) {
  return 7 + 3 * (row(tier) + 1);
}

// Gives a pixel's turn to leave, from 0 for the first to about 1 for the last, with a its place
// from left to right and h from top to bottom. The dissolve_order parameter hands the tier to the
// lettering shader too, so keep the two in step when changing an order.
float exit_order(int tier, int index, float a, float h) {
  switch (row(tier) + 1) {
    case 1:
      return 1.0f - a;  // right to left
    case 2:
      return 1.0f - 2.0f * std::abs(a - 0.5f);  // both ends toward the middle
    case 3:
      return (a + 1.0f - h) / 2.0f;  // lower left to upper right
    case 4:
      return h;  // top to bottom
    case 5:
      return 2.0f * std::abs(h - 0.5f);  // the middle line out to the top and bottom
    case 6:
      return frac(0.414f * float(index));  // scattered
    case 7:
      return h > 0.5f ? a : 1.0f - a;  // the lower half from the left, the upper from the right
    default:
      return 1.65f * Vector2(a - 0.5f, 0.52f * (h - 0.5f)).length();  // the centre outward
  }
}

Detached detached_pixel(int tier, int index, float exit, Vector2 title, float edge,
                        Color board_light) {
  Detached pixel;
  if (exit <= 0.0f) return pixel;
  tier = row(tier) + 1;
  const float i = float(index);
  const float a = frac(0.618f * i + 0.171f * float(tier));
  const float h = frac(0.783f * i);
  // The pixel's turn sets most of the delay, and the last term loosens it by up to 0.10. In tier 4
  // a pixel halfway down waits for 0.15 + 0.21 = 0.36 of the exit, plus that spread.
  const float delay = 0.15f + 0.42f * exit_order(tier, index, a, h) + 0.10f * frac(0.414f * i);
  const float phase = std::clamp((exit - delay) / 0.39f, 0.0f, 1.0f);
  pixel.opacity = smoothstep(0.0f, 0.13f, phase) * (1.0f - smoothstep(0.43f, 1.0f, phase));
  if (pixel.opacity < 0.018f) return pixel;
  pixel.shown = true;
  const float side = index % 2 == 0 ? -1.0f : 1.0f;
  // Rounding down holds the pixel still between hops: phases 0.5 and 0.6 both give 0.5.
  const float jump = std::floor(6.0f * phase) / 6.0f;  // six discrete hops
  Vector2 direction(side * (16.0f + 3.8f * float(tier)), (h - 0.5f) * (48.0f + 11.0f * float(tier)));
  if (tier == 6 || tier == 7) direction.y = std::abs(direction.y) + 24.0f;  // these always fall
  pixel.point = title + Vector2(lerpf(-0.97f, 0.97f, a) * edge, lerpf(-26.0f, 41.0f, h)) +
                direction * jump;
  pixel.cell = (5.0f + 4.0f * a) * lerpf(1.0f, 0.61f, phase);
  pixel.tint = board_light.lightened(0.34f).lerp(ICE, index % 3 == 0 ? 0.81f : 0.18f);
  // Patches crumble as they age. In tier 8 a pixel whose index divides by 3 has three cells until
  // phase 0.44, two until 0.56, then one.
  pixel.squares = 1 + (tier >= 4 && phase < 0.56f ? 1 : 0) +
                  (tier >= 7 && index % 3 == 0 && phase < 0.44f ? 1 : 0);
  pixel.opacity *= 0.82f;
  return pixel;
}

}  // namespace line_clears::signal

// The clear progression's drawing beneath its captions, bottom first: the clear lanes, the
// letter glow, the seed paths, the tier's ornament and the combo plate. An ornament is drawn in
// two layers, its soft light first and then its solid pieces over it, so that the renderer keeps
// each layer in few batches instead of switching between the glow and flat colour per element.
// The largest spots are drawn as the glow's flat-coloured rings, not its texture.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/lettering/clear_progression.hpp"
#include "feedback/line_clears/lettering/glow_spot.hpp"
#include "feedback/line_clears/lettering/ramp_fill.hpp"

namespace line_clears {
namespace {

using feedback::frac;
using feedback::smoothstep;

// One firework of tier 7 or 8. draw_fireworks multiplies x by the caption edge but uses y as it
// stands, so a burst moves sideways with the word's width and keeps its height.
struct Burst {
  float x;  // a fraction of the caption edge
  float y;
  float start;  // on the title clock
  float radius;
  int motes;
  float spin;
  float fade;  // factor on the ornament fade
};

// A burst draws for at most 1.08 s after its start, so neighbours overlap: the last violet one
// starts at 1.42 and could run to 2.50 on the title clock, unless the ornament fade ends it
// sooner.
constexpr std::array<Burst, 4> kVioletBursts = {{{-0.68f, 61, 0.05f, 96, 19, 0.76f, 1.0f},
                                                 {0.65f, -26, 0.28f, 113, 21, 2.30f, 1.0f},
                                                 {0.42f, 65, 0.76f, 61, 11, 1.61f, 0.66f},
                                                 {-0.81f, 20, 1.42f, 45, 8, 2.73f, 0.43f}}};
constexpr std::array<Burst, 6> kPinkBursts = {{{-0.57f, 46, 0.06f, 88, 15, 0.38f, 0.89f},
                                               {0.57f, -8, 0.17f, 91, 16, 2.28f, 0.89f},
                                               {0.0f, 79, 0.40f, 156, 32, 0.90f, 1.0f},
                                               {0.71f, 48, 0.64f, 76, 15, 3.61f, 0.74f},
                                               {-0.55f, 57, 1.25f, 69, 13, 1.50f, 0.60f},
                                               {0.29f, 73, 1.53f, 52, 11, 0.31f, 0.46f}}};

// From this many square units on, a spot's texture reads cost the rasteriser more than its
// rings' extra triangles: the word's glows and the bursts' flashes.
constexpr float kRingsFrom = 20000.0f;

}  // namespace

// The choice goes by the area of the box. A burst's outer flash measures 1.95 by 1.44 radii, so
// radius 88 gives about 21700 and is drawn as rings, while radius 76 gives about 16200 and stays
// textured.
void ClearProgression::spot(Vector2 point, Vector2 size, Color tone, float opacity) {
  if (size.x * size.y >= kRingsFrom) {
    draw_glow_rings(*this, point, size, tone, opacity);
  } else {
    _soft_spot(point, size, tone, opacity);
  }
}

void ClearProgression::_draw() {
  // The palette is indexed by named constants further down without another size check in most
  // places, so a short palette has to stop the drawing before any of them run.
  if (palette_.size() < 6 || !field_.has_area()) return;
  const float age = float(age_);
  const float end = float(end_time());
  // The title clock, negative until the word's time. The ornaments' opacity ramps start slightly
  // below zero, so they begin to show just before the word.
  const float t = float(age_ - _word_time());
  const float fade = 1.0f - smoothstep(end - 0.55f, end, age);
  draw_lanes();
  draw_letter_glow(t, fade);
  draw_seed_paths();
  draw_ornament(t, fade, Layer::Glow);
  draw_ornament(t, fade, Layer::Solid);
  draw_badge(float(age_ - WORD_TIMES[std::size_t(progression_row(tier_))]));
}

void ClearProgression::draw_lanes() {
  const float age = float(age_);
  // The field darkens early and clears again by 0.33 s after the word's time. At full tone its
  // opacity grows with the tier, from 0.139 at tier 3 to 0.204 at tier 8.
  const float tone =
      smoothstep(0.035f, 0.19f, age) * (1.0f - smoothstep(0.53f, float(_word_time()) + 0.33f, age));
  if (tone > 0.0f)
    draw_rect(field_, palette_[DARK].with_alpha(tone * (0.10f + 0.013f * float(tier_))));
  // Lanes start one after another, and the closer spacing keeps a long row of them short: with
  // seven lanes at tier 7 the last starts at 0.04 + 6 * 0.045 = 0.31 s.
  const float spacing = tier_ >= 7 ? 0.045f : 0.055f;
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    const float l = age - (0.04f + spacing * float(i));
    if (l <= 0.0f || l >= 0.68f) continue;
    const float reveal = smoothstep(0.0f, 0.34f, l);
    const float lane_fade = smoothstep(0.0f, 0.08f, l) * (1.0f - smoothstep(0.36f, 0.68f, l));
    const LaneAxis& axis = axes_[i];
    const Vector2 mid = (axis.from + axis.to) / 2.0f;
    // Both ends leave the middle together and reach the lane's ends when reveal is 1. The length
    // below is held at 5 or more because the two points coincide at the start.
    const Vector2 a = mid.lerp(axis.from, reveal), b = mid.lerp(axis.to, reveal);
    const float length = std::max(5.0f, a.distance_to(b));
    // The lane's glow keeps the texture, as large as it gets: flat rings between its ends'
    // small textured spots would split the lanes into a batch apiece.
    _soft_spot(mid, axis.vertical ? Vector2(48.0f, length) : Vector2(length, 48.0f), palette_[FOOT],
               lane_fade * 0.58f);
    spot(a, {42.0f, 38.0f}, palette_[ACCENT], lane_fade * 0.78f);
    spot(b, {42.0f, 38.0f}, palette_[ACCENT], lane_fade * 0.78f);
  }
}

void ClearProgression::draw_letter_glow(float t, float fade) {
  const float o = smoothstep(-0.08f, 0.23f, t) * fade;
  if (o <= 0.0f) return;
  const float w = 2.0f * _caption_edge();
  const Vector2 c = title().get_position() + Vector2(0.0f, 13.0f);
  // m swings between 0 and 1, faster at higher tiers. The two smaller spots use it with opposite
  // signs, so light shifts from side to side while their opacities always add up to 0.82 * o.
  const float m = (std::sin(t * (1.75f + 0.13f * float(tier_ - 3))) + 1.0f) / 2.0f;
  spot(c, {1.19f * w, 157.0f}, palette_[FOOT], o * (0.29f + 0.12f * m));
  spot(c + Vector2(-0.17f * w, 10.0f), {0.72f * w, 110.0f}, palette_[MIDDLE],
       o * (0.34f + 0.16f * m));
  spot(c + Vector2(0.20f * w, 5.0f), {0.67f * w, 106.0f}, palette_[MIDDLE],
       o * (0.48f - 0.16f * m));
}

// Seeds run on the clear's age, not the title clock, and take no share of the closing fade; each
// one's own opacity brings it in and out.
void ClearProgression::draw_seed_paths() {
  const float edge = _caption_edge();
  for (const Seed& seed : seeds_) {
    const SeedPose pose = seed_pose(seed, float(age_), edge, tier_);
    if (pose.shown) _draw_seed(pose.point, pose.turn, pose.radius, pose.opacity);
  }
}

void ClearProgression::_draw_seed(Vector2 point, float turn, float radius, float opacity,
                                  float width) {
  if (opacity < 0.01f || palette_.size() < 6) return;
  const std::array<Vector2, 5> corners = seed_corners(radius);
  std::array<Vector2, 5> placed;
  // The width squeezes x before the rotation, so a seed narrows across its own axis whatever its
  // turn. Scaling after the rotation would squash it along the screen instead.
  for (std::size_t i = 0; i < corners.size(); ++i)
    placed[i] = point + Vector2(corners[i].x * width, corners[i].y).rotated(turn);
  draw_ramp_convex(*this, placed, palette_[MIDDLE].with_alpha(opacity));
}

// Runs twice a frame, once per layer. Tiers 3, 5 and 6 have only solid pieces and skip the glow
// pass; tiers 4, 7 and 8 split their work between the two. Any other tier draws no ornament.
void ClearProgression::draw_ornament(float t, float fade, Layer layer) {
  switch (tier_) {
    case 3:
      return layer == Layer::Solid ? draw_sway(t, smoothstep(-0.02f, 0.30f, t) * fade) : void();
    case 4:
      return draw_relay(t, smoothstep(-0.07f, 0.24f, t) * fade, layer);
    case 5:
      return layer == Layer::Solid ? draw_swirl(t, smoothstep(-0.08f, 0.30f, t) * fade) : void();
    case 6:
      return layer == Layer::Solid ? draw_waves(t, smoothstep(-0.09f, 0.31f, t) * fade) : void();
    case 7:
    case 8:
      return draw_fireworks(t, fade, layer);
    default:
      return;
  }
}

void ClearProgression::draw_sway(float t, float o) {
  // An empty word has no last letter, and the index below would become -1. With a single letter
  // both anchors sit on that letter.
  if (o <= 0.01f || title().letter_count() == 0) return;
  // Anchored on the first and the last letter of the word (not of the letter pool), so the
  // ornament rides their bounce.
  const Vector2 anchors[2] = {_letter_point(0, {20.0f, 20.0f}),
                              _letter_point(title().letter_count() - 1, {20.0f, 20.0f})};
  for (int side = 0; side < 2; ++side) {
    const float sigma = side == 0 ? -1.0f : 1.0f;
    for (int k = 0; k < 3; ++k) {
      const float fk = float(k);
      // The side and the index k shift the phase, and k also slows the rate, so the six rosettes
      // do not move in step. The same angle drives position, size, tilt and opacity.
      const float w = t * (4.3f - 0.31f * fk) + 0.8f * sigma + 2.0f * fk;
      const Vector2 centre =
          anchors[side] + Vector2(sigma * (20.0f + 6.0f * fk) + 9.0f * std::sin(w),
                                  -31.0f + 23.0f * fk + 7.0f * std::cos(0.87f * w));
      const float breath = (1.0f + std::sin(w)) / 2.0f;
      _draw_rosette(centre, 0.49f - 0.06f * fk + 0.19f * breath, 0.26f * std::sin(w),
                    o * engine::lerpf(0.46f, 1.0f, breath));
      // phi loops from 0 to 1, carrying a seed 22 units outward and 22 down from its rosette
      // before it starts over at the centre.
      const float phi = frac(0.86f * t + 0.3f * fk);
      _draw_seed(centre + Vector2(22.0f * sigma, 22.0f) * phi, 0.7f * w, 5.4f,
                 o * _loop_opacity(phi) * 0.68f);
    }
  }
}

// Both layers compute the same positions from t and i alone, which keeps each glow under its
// rosette although they are drawn in separate passes.
void ClearProgression::draw_relay(float t, float o, Layer layer) {
  if (o <= 0.01f) return;
  const float edge = _caption_edge();
  for (int i = 0; i < 9; ++i) {
    const float sigma = i % 2 == 0 ? -1.0f : 1.0f;
    // Rate and offset differ by piece: for i = 4 at t = 0.5, phi is frac(0.5 * 0.74 + 0.92) =
    // 0.29.
    const float phi = frac(t * (0.63f + 0.11f * float(i % 3)) + 0.23f * float(i));
    const int k = i % 4;
    const float lift = i % 3 == 0 ? 21.0f : -38.0f;
    const Vector2 point{sigma * (edge * (0.67f + 0.29f * phi) + 3.0f * float(k)),
                        12.0f + 16.0f * float(k) + lift * std::sin(engine::kPi * phi)};
    const float alpha = o * _loop_opacity(phi);
    const float bloom = smoothstep(0.14f, 0.35f, phi) * (1.0f - smoothstep(0.48f, 0.91f, phi));
    if (layer == Layer::Glow) {
      // Every third piece is a plain seed without a glow. This test must agree with the one that
      // picks seeds in the solid layer, or a glow would sit under a seed.
      if (i % 3 != 2) spot(point, {41.0f, 35.0f}, palette_[ACCENT], alpha * bloom * 0.42f);
    } else if (i % 3 == 2) {
      _draw_seed(point, 2.1f * t + float(i), 7.9f, alpha);
    } else {
      _draw_rosette(point, (0.47f + 0.12f * float(i % 3)) * (0.70f + 0.49f * bloom),
                    sigma * t * (0.73f + 0.22f * float(k)), alpha);
    }
  }
}

void ClearProgression::draw_swirl(float t, float o) {
  if (o <= 0.01f) return;
  const float edge = _caption_edge();
  for (int i = 0; i < 12; ++i) {
    const float sigma = i % 2 == 0 ? -1.0f : 1.0f;
    const float a = sigma * t * (2.80f + 0.23f * float(i % 4)) + 2.31f * float(i);
    const float breath = std::sin(0.57f * a + 0.94f * float(i));
    const Vector2 point{0.66f * sigma * edge + std::cos(a) * (54.0f + 12.0f * breath),
                        24.0f + std::sin(a) * (52.0f + 8.0f * breath)};
    // Depth follows the same sine as the height, so pieces low on the orbit look near, larger and
    // more opaque, while those at the top fade out. This makes a flat ellipse read as a ring
    // turning in space.
    const float depth = (std::sin(a) + 1.0f) / 2.0f;
    const float alpha = o * smoothstep(0.04f, 0.68f, depth);
    if (i % 3 == 0) {
      _draw_rosette(point, 0.42f + 0.48f * depth, 0.55f * a, alpha);
    } else {
      _draw_seed(point, a + float(i), 5.4f + 3.3f * depth, 0.89f * alpha,
                 0.29f + 0.71f * std::fabs(std::cos(a)));
    }
  }
}

void ClearProgression::draw_waves(float t, float o) {
  if (o <= 0.01f) return;
  const float edge = _caption_edge();
  for (int i = 0; i < 18; ++i) {
    // Eighteen pieces form three interleaved rows of six. Row k = 1 runs leftward above the
    // caption's origin, the other two rightward below it. Neighbours in a row are 3 apart in i, so
    // the parity test alternates rosettes and seeds along it.
    const int k = i % 3;
    const float fk = float(k);
    const float direction = k == 1 ? -1.0f : 1.0f;
    const float phi = frac(t * (0.49f + 0.16f * fk) + 0.147f * float(i));
    const float x = direction * engine::lerpf(-edge, edge, phi);
    const float crest = std::sin(engine::kTau * phi + t * (1.8f + 0.3f * fk));
    const float base = k == 1 ? -24.0f : (k == 0 ? 50.0f : 72.0f);
    const Vector2 point{x, base + crest * (17.0f + 3.0f * fk)};
    // Positive y is lower, so pieces at the bottom of the swing are the brightest; at the top the
    // factor falls no further than 0.42.
    const float lift = smoothstep(-0.18f, 0.86f, crest);
    const float alpha = o * _loop_opacity(phi) * (0.42f + 0.58f * lift);
    if (i % 2 == 0) {
      _draw_rosette(point, 0.51f + 0.07f * fk + 0.24f * lift, 1.19f * direction * t + float(i),
                    alpha);
    } else {
      _draw_seed(point, 2.17f * direction * t + float(i), 5.1f + 1.35f * fk, 0.82f * alpha);
    }
  }
}

void ClearProgression::draw_fireworks(float t, float fade, Layer layer) {
  const float edge = _caption_edge();
  // Tier 8 opens with one wide flash behind its bursts, gone by 0.62 on the title clock.
  if (tier_ == 8 && layer == Layer::Glow) {
    spot({0.0f, 32.0f}, {1.94f * edge, 161.0f}, palette_[MIDDLE],
         smoothstep(-0.12f, 0.15f, t) * (1.0f - smoothstep(0.18f, 0.62f, t)) * fade * 0.68f);
  }
  const std::span<const Burst> bursts =
      tier_ == 7 ? std::span<const Burst>(kVioletBursts) : std::span<const Burst>(kPinkBursts);
  for (const Burst& burst : bursts)
    draw_burst({burst.x * edge, burst.y}, t - burst.start, burst.radius, burst.motes, burst.spin,
               burst.fade * fade, layer);
}

void ClearProgression::draw_burst(Vector2 origin, float e, float radius, int motes, float spin,
                                  float fade, Layer layer) {
  // The limit covers the slowest mote: the longest delay, 0.084, plus the longest life, 0.984,
  // ends at 1.068. Raising either without raising 1.08 would cut motes off in flight.
  if (e < 0.0f || e > 1.08f || fade <= 0.01f) return;
  const bool glows = layer == Layer::Glow;
  const float flash = smoothstep(0.0f, 0.05f, e) * (1.0f - smoothstep(0.12f, 0.36f, e));
  if (flash > 0.0f) {
    if (glows) {
      spot(origin, {1.95f * radius, 1.44f * radius}, palette_[MIDDLE], flash * fade * 0.77f);
      spot(origin, {0.97f * radius, 0.77f * radius}, palette_[ACCENT], flash * fade * 0.94f);
    } else {
      _draw_rosette(origin, 0.45f + 0.9f * smoothstep(0.0f, 0.16f, e), spin + 2.6f * e,
                    flash * fade);
    }
  }
  for (int i = 0; i < motes; ++i) {
    const float fi = float(i);
    const float life = 0.60f + 0.064f * float(i % 7);
    const float phi = (e - 0.021f * float(i % 5)) / life;
    if (phi <= 0.0f || phi >= 1.0f) continue;
    // Angles and reaches come from the index rather than a random generator, so a mote keeps its
    // path from frame to frame with nothing stored.
    const float a = 2.39996f * fi + spin + 0.22f * std::sin(8.9f * fi);
    // The skip above keeps 1 - phi positive, which the fractional power needs to give a real
    // number. The motes shoot out fast and slow down, each reaching 54 to 100 percent of the
    // radius.
    const float spread =
        (1.0f - std::pow(1.0f - phi, 2.8f)) * (0.54f + 0.46f * frac(0.71353f * fi));
    // The factor 0.66 flattens the burst into an ellipse. The second vector starts at zero and
    // adds a growing sway and a downward droop, so motes leave the origin cleanly.
    const Vector2 point = origin + Vector2(std::cos(a), 0.66f * std::sin(a)) * radius * spread +
                          Vector2(7.0f * std::sin(7.0f * phi + fi) * phi, 25.0f * phi * phi);
    const float alpha = fade * smoothstep(0.0f, 0.12f, phi) * (1.0f - smoothstep(0.42f, 1.0f, phi));
    const float flutter = a + phi * (3.1f + 0.5f * float(i % 4));
    // Order matters, since mote 12 passes both this test and the next and becomes a rosette. Of
    // the first 15 motes, 3 are rosettes, 4 twinkles and 8 seeds.
    if (i % 5 == 2) {
      if (!glows)
        _draw_rosette(point, (0.28f + 0.50f * smoothstep(0.10f, 0.32f, phi)) * (1.0f - 0.27f * phi),
                      0.57f * flutter, alpha);
    } else if (i % 3 == 0) {
      // A twinkle: a soft spot under a small dot.
      const float twinkle = 0.56f + 0.44f * std::sin(14.0f * phi + fi);
      const float side = 17.0f + 11.0f * twinkle;
      if (glows) {
        spot(point, {side, side}, palette_[ACCENT], alpha * twinkle * 0.95f);
      } else if (alpha > 0.0f) {
        draw_ramp_dot(*this, point, 1.4f + 1.3f * twinkle, palette_[LIGHT].with_alpha(alpha));
      }
    } else if (!glows) {
      _draw_seed(point, flutter, (4.7f + float(i % 5)) * (1.0f - 0.32f * phi), alpha,
                 0.47f + 0.53f * std::fabs(std::cos(flutter)));
    }
  }
}

void ClearProgression::draw_badge(float c) {
  const float end = float(end_time());
  // One ramp drives growth and tilt together: the plate goes from 23.8 by 22.4 to 34 by 32 while
  // it turns from -0.15 to 0.07.
  const float turn = smoothstep(0.36f, 0.61f, c);
  const float alpha =
      smoothstep(0.36f, 0.51f, c) * (1.0f - smoothstep(end - 0.81f, end - 0.25f, float(age_)));
  // The plate follows the number caption's position, so a hidden number means no plate. Its fade
  // finishes 0.25 s before the end.
  if (alpha <= 0.0f || !combo_number().is_visible()) return;
  _draw_facet(combo_number().get_position() + Vector2(0.0f, 5.0f),
              Vector2(34.0f, 32.0f) * engine::lerpf(0.70f, 1.0f, turn),
              engine::lerpf(-0.15f, 0.07f, turn), alpha, true);
}

}  // namespace line_clears

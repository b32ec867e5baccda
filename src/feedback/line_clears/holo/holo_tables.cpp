/*
 * Computes the positions, sizes, tones and opacities of the light around the word from tier and
 * time alone, keeping no state between calls. The tier picks one figure function, which appends
 * its pearls and spots to the figure it is handed. Each pearl turns the time into a progress
 * clamped to 0 to 1, and the pulse of that progress hides it before its start and after its end.
 * Positions are in canvas units with y growing downwards, and widths scale with the figure edge.
 */
#include "feedback/line_clears/holo/holo_tables.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"

namespace line_clears::holo {
namespace {

using engine::kPi;
using engine::lerpf;
using feedback::frac;
using feedback::smoothstep;

// Clamps instead of failing: tier 0 uses row 0 and tier 12 uses row 7, so the table lookups stay
// in range.
int row(int tier) {
  return std::clamp(tier, 1, TIERS) - 1;
}

float unit(float x) {
  return std::clamp(x, 0.0f, 1.0f);
}

// Runs from 0.10 before the word time to 0.76 after it. The fourth power keeps the path nearly
// level and lifts it late: halfway y has gone from 59 to about 54, at the end it is -14.
void glint(Figure& f, float time, float fade, float e) {
  const float u = unit((time + 0.10f) / 0.86f);
  const float w = smoothstep(0.0f, 1.0f, u);
  f.pearls.push_back({{lerpf(-0.68f, 0.96f, w) * e, 59.0f - 73.0f * w * w * w * w},
                      lerpf(25.0f, 39.0f, std::sin(kPi * u)),
                      5,
                      pulse(u) * fade});
}

// Two pearls cross from opposite sides. The first goes from 1.10 e to -0.61 e and sinks to 102;
// the second starts 0.12 later, takes 1.41 instead of 1.11, goes from -1.10 e to 0.85 e and rises
// to -37. The heights part only from u = 0.42.
void exchange(Figure& f, float time, float fade, float e) {
  for (int k = 0; k < 2; ++k) {
    const float side = k == 0 ? 1.0f : -1.0f;
    const float u = unit((time + 0.14f - 0.12f * float(k)) / (1.11f + 0.30f * float(k)));
    const float w = smoothstep(0.0f, 1.0f, u);
    const Vector2 point(side * lerpf(1.10f, -0.61f - 0.24f * float(k), w) * e,
                        lerpf(59.0f, 102.0f - 139.0f * float(k), smoothstep(0.42f, 0.96f, u)) +
                            15.0f * std::sin(kPi * u));
    f.pearls.push_back({point, 43.0f - 10.0f * float(k), k + 1, pulse(u, 0.15f, 0.78f) * fade * 0.98f});
  }
}

void comet(Figure& f, float time, float fade, float e) {
  // Counts down so that the head, pearl 0, is added last and lies over its tail. Pearl 10 trails
  // it by 0.54 and has shrunk from 55 to 16.
  for (int k = 10; k >= 0; --k) {
    const float kf = float(k);
    const float u = unit((time + 0.12f - 0.054f * kf) / 1.45f);
    const float w = smoothstep(0.0f, 1.0f, u);
    const Vector2 point(lerpf(-1.12f, 1.13f, w) * e, lerpf(112.0f, -24.0f, w) +
                                                        50.0f * std::sin(kPi * w) +
                                                        std::sin(2.4f * kf) * std::min(15.0f, 2.0f * kf));
    f.pearls.push_back({point, 55.0f - 3.9f * kf, 1 + k,
                        pulse(u) * fade * lerpf(1.05f, 0.42f, kf / 10.0f)});
  }
}

void fan(Figure& f, float time, float fade, float e) {
  for (int k = 0; k < 15; ++k) {
    const float kf = float(k);
    // Spreads the pearls from -1 to 1, with pearl 7 in the centre at 0. The outermost start 0.22
    // later, last 1.73 instead of 1.32 and rise 88 instead of 164.
    const float sigma = 2.0f * kf / 14.0f - 1.0f;
    const float spread = std::abs(sigma);
    const float u = unit((time - 0.22f * spread) / (1.32f + 0.41f * spread));
    const float open = 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u);
    const Vector2 point(e * (1.12f * sigma * open + 0.045f * std::sin(4.3f * kf)),
                        98.0f - (164.0f - 76.0f * spread) * std::sin(0.82f * kPi * u) +
                            13.0f * std::cos(3.7f * kf));
    f.pearls.push_back({point, 32.0f + 9.0f * std::sin(2.7f * kf), k + 2,
                        pulse(u, 0.15f, 0.80f) * fade * 0.94f});
  }
}

void figure_eight(Figure& f, float time, float fade, float e) {
  for (int k = 0; k < 18; ++k) {
    const float kf = float(k);
    const float u = unit((time + 0.07f - 0.032f * kf) / (1.76f + 0.015f * kf));
    // Blends 73 percent steady motion with 27 percent eased motion over 1.04 turns; each pearl
    // follows 0.26 radians behind the one before.
    const float turn = -0.75f +
                       (0.73f * u + 0.27f * smoothstep(0.0f, 1.0f, u)) * 2.0f * kPi * 1.04f -
                       0.26f * kf;
    const Vector2 point(std::sin(turn) * e * (1.03f - 0.013f * kf),
                        48.0f + std::sin(2.0f * turn) * (77.0f - 1.85f * kf));
    // Depth from the same angle: both passes through the middle have the same x, but the cosine is
    // 1 on one and -1 on the other, so sizes of 37 and 19 tell front from back.
    const float near = 0.5f + 0.5f * std::cos(turn);
    f.pearls.push_back({point, 19.0f + 18.0f * near, k + 3,
                        pulse(u, 0.14f, 0.82f) * fade * lerpf(0.52f, 0.99f, near)});
  }
}

void fold(Figure& f, float time, float fade, float e, Color light_color) {
  const float travel = unit((time + 0.16f) / 2.22f);
  // Starts and ends beyond the row of pearls, which spans -1.06 to 1.06, so the wave rolls in and
  // out completely. The light spot is clamped to the edge instead.
  const float crest =
      lerpf(-1.58f, 1.62f, 0.62f * travel + 0.38f * smoothstep(0.0f, 1.0f, travel));
  const float light = pulse(travel, 0.16f, 0.85f) * fade;
  f.spots.push_back({{std::clamp(crest, -1.0f, 1.0f) * e, 22.0f}, {207.0f, 218.0f}, light_color,
                     light * 0.47f});
  // Shifts the tones by one with each third of the way: travel 0.5 gives floor(1.5) = 1.
  const int step = int(std::floor(3.0f * travel));
  for (int k = 0; k < 26; ++k) {
    const float kf = float(k);
    const float across = lerpf(-1.06f, 1.06f, kf / 25.0f);
    const float d = across - crest;
    // How strongly the crest lifts a pearl: 1 right under it, about 0.18 at a distance of 0.5. The
    // sine term below also draws pearls on both sides towards the crest.
    const float sway = std::exp(-(2.6f * d) * (2.6f * d));
    const float depth = std::sin(2.4f * kf);
    const Vector2 point((across - 0.17f * std::sin(2.6f * d) * sway) * e,
                        103.0f - sway * (160.0f + 40.0f * depth) + 14.0f * depth);
    f.pearls.push_back({point, 23.0f + sway * (24.0f + 13.0f * depth), k + step,
                        light * (0.18f + 0.87f * sway)});
  }
}

void firework(Figure& f, float time, float fade, float e) {
  const Vector2 origin(0.75f * e, 71.0f);
  const float rising = unit((time + 0.12f) / 0.62f);
  const Vector2 start(-0.24f * e, 155.0f);
  f.pearls.push_back({start.lerp(origin, 1.0f - (1.0f - rising) * (1.0f - rising)),
                      lerpf(24.0f, 53.0f, rising), 2, pulse(rising, 0.13f, 0.92f) * fade});
  for (int k = 0; k < 25; ++k) {
    const float kf = float(k);
    // The burst opens at 0.43, while the rising pearl still glows until 0.50, so no gap shows
    // between them.
    const float u = unit((time - 0.43f - 0.006f * kf) / (1.36f + std::fmod(0.43f * kf, 0.42f)));
    const float angle = lerpf(-3.02f, -0.45f, frac(0.618f * kf));
    const float b = 1.0f - std::pow(1.0f - u, 2.55f);
    Vector2 point = origin + Vector2(1.54f * e * std::cos(angle), 157.0f * std::sin(angle)) * b;
    // The origin lies right of the middle, so sparks to the right could reach about 2.1 e; they
    // are held at 1.18 e. The next line lets sparks fall with the square of their progress.
    point.x = std::min(point.x, 1.18f * e);
    point.y += u * u * (67.0f + 27.0f * std::sin(2.4f * kf));
    f.pearls.push_back({point, lerpf(45.0f + 6.0f * std::sin(2.1f * kf), 13.0f, u), k + 2,
                        pulse(u, 0.09f, 0.62f) * fade});
  }
}

void gather_and_release(Figure& f, float time, float fade, float e,
                        std::span<const LaneAxis> axes) {
  const Vector2 focus(4.0f, 55.0f);
  for (std::size_t i = 0; i < axes.size(); ++i) {
    const float fi = float(i);
    for (int end = 0; end < 2; ++end) {
      // The first pearl arrives at 0.66, just after the release at 0.63. The bend is 0 at both
      // ends of the path, so pearls leave from their line and meet exactly in the focus. Without
      // axes only the bloom and the release remain.
      const float u =
          unit((time + 0.30f - 0.026f * (fi + float(end))) / (0.96f - 0.022f * fi));
      const Vector2 source = axes[i].from.lerp(axes[i].to, end == 0 ? 0.12f : 0.88f);
      const Vector2 bend(end == 0 ? -54.0f : 57.0f, 104.0f * std::sin(1.9f * fi));
      f.pearls.push_back({source.lerp(focus, u * u) + bend * std::sin(kPi * u),
                          lerpf(32.0f, 51.0f, u), int(i) + end,
                          pulse(u, 0.16f, 0.93f) * fade * 0.88f});
    }
  }
  const float r = time - 0.63f;
  const float bloom = pulse(unit(r / 0.74f), 0.13f, 0.35f) * fade;
  f.spots.push_back({focus, {2.51f * e, 260.0f}, Color::hex_rgb(0xDB82E5), bloom * 0.84f});
  f.spots.push_back({focus, {145.0f, 134.0f}, Color::hex_rgb(0xF5EAFF), bloom * 0.74f});
  for (int k = 0; k < 36; ++k) {
    const float kf = float(k);
    // Staggers the release by 0 to 0.14 and lengthens the life by the same amount, so late pearls
    // also end later.
    const float offset = 0.14f * (0.5f + 0.5f * std::sin(8.13f * kf));
    const float u = unit((r - offset) / (1.49f + offset));
    const float x = 1.0f - std::pow(1.0f - u, 3.2f);
    const float angle = 2.39996f * kf + u * (0.12f + 0.38f * std::sin(1.6f * kf));
    const float reach = (0.74f + 0.26f * std::sin(4.2f * kf)) * x;
    f.pearls.push_back(
        {focus + Vector2(1.19f * e * std::cos(angle), 139.0f * std::sin(angle)) * reach,
         lerpf(40.0f + 13.0f * std::cos(2.9f * kf), 12.0f, u), k + 4,
         pulse(u, 0.08f, 0.64f) * fade});
  }
}

}  // namespace

Color orb_tone(int index) {
  // The second modulo brings negative indices into range: -1 gives -1, then 5, then tone 5.
  return ORB_TONES[std::size_t(((index % 6) + 6) % 6)];
}

std::array<Color, 6> palette(int tier) {
  const Color f = FOIL_COLORS[std::size_t(row(tier))];
  return {f.lightened(0.37f), f.darkened(0.16f), f.darkened(0.41f),
          f.darkened(0.58f),  f.darkened(0.73f), f.lightened(0.62f)};
}

float spectrum(int tier) {
  return 0.57f + 0.041f * float(row(tier) + 1);
}

float foil_color_mix(int tier) {
  return 0.84f + 0.012f * float(row(tier) + 1);
}

float foil_phase(int tier, float age, int caption) {
  return 2.25f * age + 0.47f * float(row(tier) + 1) + 0.41f * float(caption);
}

float pulse(float p, float attack, float release) {
  // With the defaults it climbs to 1 at p = 0.14, holds until 0.69 and is 0 again at 1. Being 0 at
  // both ends is what lets callers clamp their progress without a lifetime check.
  return smoothstep(0.0f, attack, p) * (1.0f - smoothstep(release, 1.0f, p));
}

std::vector<Spot> board_orbs(std::span<const LaneAxis> axes, int tier, float age) {
  std::vector<Spot> out;
  for (std::size_t i = 0; i < axes.size(); ++i) {
    const float s = age - 0.03f - 0.041f * float(i);
    const float alpha = smoothstep(0.0f, 0.10f, s) * (1.0f - smoothstep(0.24f, 0.60f, s));
    if (alpha <= 0.01f) continue;
    const float travel = smoothstep(0.0f, 0.52f, s);
    for (int o = 0; o < 4; ++o) {
      // Four orbs sit 0.065 apart around the moving centre. At the start the first would be at
      // -0.0175 and is held at 0.04, so none leaves the line; odd lines run the other way.
      float u = std::clamp(lerpf(0.08f, 0.91f, travel) + (float(o) - 1.5f) * 0.065f, 0.04f, 0.96f);
      if (i % 2 == 1) u = 1.0f - u;
      const float side = 49.0f + 7.0f * float(o);
      out.push_back({axes[i].from.lerp(axes[i].to, u), {side, side},
                     orb_tone(int(i) + o + row(tier) + 1), alpha * (0.49f + 0.075f * float(o))});
    }
  }
  return out;
}

float figure_edge(float caption_edge, float board_width) {
  // On a board 400 wide the limit is 172: a caption edge of 150 stays, one of 200 becomes 172.
  return std::min(caption_edge, EDGE_SHARE * board_width);
}

Figure figure(int tier, float time, float fade, float edge, std::span<const LaneAxis> axes,
              Color light) {
  Figure f;
  switch (row(tier) + 1) {
    case 1: glint(f, time, fade, edge); break;
    case 2: exchange(f, time, fade, edge); break;
    case 3: comet(f, time, fade, edge); break;
    case 4: fan(f, time, fade, edge); break;
    case 5: figure_eight(f, time, fade, edge); break;
    case 6: fold(f, time, fade, edge, light); break;
    case 7: firework(f, time, fade, edge); break;
    default: gather_and_release(f, time, fade, edge, axes); break;
  }
  return f;
}

std::array<Spot, 3> light_orb(Vector2 point, float size, Color color, float opacity) {
  // Wide dim halo, body, then a pale highlight up and to the left; the order is the drawing order.
  // Size 50 gives sides of 85.5, 50 and 27.
  return {Spot{point, {1.71f * size, 1.71f * size}, color, opacity * 0.46f},
          Spot{point, {size, size}, color.darkened(0.13f), opacity * 0.84f},
          Spot{point + Vector2(-0.12f, -0.13f) * size, {0.54f * size, 0.54f * size},
               color.lightened(0.62f), opacity * 0.94f}};
}

}  // namespace line_clears::holo

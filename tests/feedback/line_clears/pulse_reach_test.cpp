// Where the ring pulse is drawn: every pixel left out of its strips must blend to nothing, and
// the strips must tile without overlap (the field is blended once per pixel).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "feedback/line_clears/pulse/pulse_reach.hpp"

namespace line_clears {
namespace {

float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
float band(float r, float radius, float width) {
  const float x = (r - radius) / width;
  return std::exp(-x * x);
}

// The pulse shader's alpha at a pixel centre, in the shader's own float steps (the glitch
// tear's row hash is taken at its worst: torn everywhere).
float shader_alpha(engine::Vector2 extent, engine::Vector2 local, float age, float duration,
                   const PulseRow& row, int kind) {
  const float life = std::clamp(age / std::max(duration, 0.001f), 0.0f, 1.0f);
  const engine::Vector2 half = extent * 0.5f;
  const float qx = (local.x - half.x) / half.x, qy = (local.y - half.y) / half.y;
  const float r = std::sqrt(qx * qx + qy * qy);
  const float grow = 1.0f - std::pow(1.0f - life, 2.2f);
  const float radius = 0.06f + grow * row.reach * 0.80f;
  const float width = 0.055f * row.thickness * (1.0f + 0.8f * life);
  const float envelope = smoothstep(0.0f, 0.06f, life) * (1.0f - smoothstep(0.50f, 1.0f, life));
  const float edge = 1.0f - smoothstep(0.86f, 1.0f, std::max(std::abs(qx), std::abs(qy)));
  float ring = 0;
  if (kind == 1) {
    const float angle = std::atan2(qy, qx);
    const float wobble = 0.012f * std::sin(angle * 7.0f + age * 9.0f);
    ring = band(r + wobble, radius, width) + 0.55f * band(r - wobble, radius * 0.68f, width * 0.8f) +
           0.30f * band(r, radius * 0.42f, width * 0.6f);
  } else if (kind == 4) {
    ring = band(std::sqrt((qx + 0.03f) * (qx + 0.03f) + qy * qy), radius, width);
  } else {
    ring = band(r, radius, width);
    const float hot = band(r, radius, width * 0.42f);
    if (kind == 3) ring = ring * 0.55f + 0.6f * hot;  // every stitch lit
  }
  const float flash =
      std::exp(-std::pow(r / (0.16f + 0.30f * grow), 2.0f)) * (1.0f - smoothstep(0.0f, 0.45f, life)) * 0.55f;
  return std::clamp((ring + flash) * envelope * edge * row.strength * 0.78f, 0.0f, 1.0f);
}

TEST(PulseReach, EveryPixelLeftOutBlendsToNothingAndTheStripsNeverOverlap) {
  const struct {
    engine::Vector2 extent;
    PulseRow row;
    double duration;
    int kind;
  } cases[] = {{PULSE_FIELD, pulse_row(1), PULSE_LIFETIME, 0},
               {PULSE_FIELD, pulse_row(6), PULSE_LIFETIME, 0},
               {PULSE_FIELD, pulse_row(3), PULSE_LIFETIME, 1},
               {PULSE_FIELD, pulse_row(4), PULSE_LIFETIME, 3},
               {PULSE_FIELD, pulse_row(6), PULSE_LIFETIME, 4},
               {WHOLE_BOARD_FIELD, WHOLE_BOARD_ROW, WHOLE_BOARD_LIFETIME, 1},
               {WHOLE_BOARD_FIELD, WHOLE_BOARD_ROW, WHOLE_BOARD_LIFETIME, 5}};
  for (const auto& c : cases) {
    const int w = int(c.extent.x), h = int(c.extent.y);
    double drawn_sum = 0;
    for (int frame = 0; frame <= 60; ++frame) {
      const double age = frame / 60.0 * c.duration;
      const auto strips = pulse_strips(c.extent, pulse_spans(age, c.duration, c.row, c.kind));
      std::vector<int> cover(std::size_t(w * h), 0);
      for (const engine::Rect2& s : strips) {
        ASSERT_EQ(s.position.x, std::floor(s.position.x));
        ASSERT_EQ(s.size.y, std::floor(s.size.y));
        ASSERT_GE(s.position.x, 0);
        ASSERT_LE(s.position.x + s.size.x, c.extent.x);
        for (int y = int(s.position.y); y < int(s.position.y + s.size.y); ++y)
          for (int x = int(s.position.x); x < int(s.position.x + s.size.x); ++x)
            ++cover[std::size_t(y * w + x)];
      }
      int drawn = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int n = cover[std::size_t(y * w + x)];
          ASSERT_LE(n, 1) << c.kind << " age " << age << " at " << x << "," << y;
          drawn += n;
          if (n == 0) {
            ASSERT_LT(shader_alpha(c.extent, {x + 0.5f, y + 0.5f}, float(age), float(c.duration), c.row, c.kind),
                      0.5f / 255.0f)
                << c.kind << " age " << age << " at " << x << "," << y;
          }
        }
      drawn_sum += double(drawn) / (w * h);
      if (frame == 0 || frame == 60) {
        EXPECT_EQ(drawn, 0) << c.kind;  // nothing shows yet, or any more
      }
    }
    // The point of it: over its life the band leaves a good part of the field undrawn (the
    // widest, the whole board's water ripples, draw some two thirds of it).
    EXPECT_LT(drawn_sum / 61, 0.75) << c.kind;
  }
}

}  // namespace
}  // namespace line_clears

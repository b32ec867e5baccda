/*
 * Builds the list of shapes for one moment of the pattern, from the age and colour alone.
 * pattern_shapes normalises the age to 0..1 and picks a branch: the three cell-based patterns go
 * through cell_wave, while Ripples and Prism emit a few outlines around the origin. Each element
 * runs its own phase, delayed by its place in the sequence, and that phase drives both its shape
 * and its alpha.
 */
#include "feedback/rewards/pattern_model.hpp"

#include <algorithm>
#include <cmath>

namespace feedback::rewards {

using engine::Color;
using engine::Vector2;

namespace {

// Distance between neighbouring cell centres. The largest square (62 plus its line) and the widest
// bar (60) stay below it, so neighbours do not touch.
constexpr float kStep = 74.0f;
constexpr float kFaint = 0.015f;  // an envelope below this draws nothing

Color at_alpha(Color c, float a) {
  c.a = a;
  return c;
}

// Columns and rows 0 to 7 map to -259 to 259, symmetric about the origin.
Vector2 cell_center(int x, int y) {
  return {(float(x) - 3.5f) * kStep, (float(y) - 3.5f) * kStep};
}

// Ease-out growth with the given exponent: 0 at phase 0, 1 at phase 1.
float grow(float phase, float exponent) {
  // Exponents below 1 start fast and slow down: with 0.56, phase 0.5 already gives about 0.71. The
  // phase must stay within 0..1, as pow of a negative base is not a number here.
  return 1.0f - std::pow(1.0f - phase, 1.0f / exponent);
}

void cell_wave(BoardClearPattern pattern, float time, Color tint, Color highlight,
               std::vector<PatternShape>& out) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Scan sweeps row by row from the top; the others run diagonally from cell (0, 0) at order 0
      // to cell (7, 7) at order 1.
      const float order = pattern == BoardClearPattern::Scan ? float(y) / 7.0f : float(x + y) / 14.0f;
      const float phase = cell_phase(time, order);
      const float envelope = cell_envelope(phase);
      if (envelope < kFaint) continue;
      const Vector2 c = cell_center(x, y);
      PatternShape s;
      switch (pattern) {
        case BoardClearPattern::Tiles:
          s.kind = PatternShape::Kind::Square;
          s.center = c;
          s.size = 62.0f - 36.0f * phase;
          s.width = 3.0f;
          s.color = at_alpha(highlight, 0.57f * envelope);
          out.push_back(s);
          break;
        case BoardClearPattern::Scan:
          s.kind = PatternShape::Kind::Bar;
          s.center = c;
          s.size = 14.0f + 46.0f * envelope;
          s.height = 5.0f;
          s.color = at_alpha(highlight, 0.93f * envelope);
          out.push_back(s);
          break;
        default:  // graphite: four short pencil strokes drifting up and to the right
          for (int i = 0; i < 4; ++i) {
            s.kind = PatternShape::Kind::Stroke;
            s.center = c + Vector2{5.0f * i - 7.0f, 3.0f * i - 4.0f} + Vector2{16, -9} * phase;
            s.to = s.center + Vector2{8, -6};
            s.width = 2.1f;
            s.color = at_alpha(tint, 0.65f * envelope);
            out.push_back(s);
          }
          break;
      }
    }
  }
}

}  // namespace

float cell_phase(float time, float order) {
  // The last cell starts at 0.53 and ends at 0.93, so the whole wave finishes before the pattern
  // does. At time 0.5 a cell of order 0.5 is at phase 0.5875.
  return engine::clampf((time - 0.53f * order) / 0.40f, 0.0f, 1.0f);
}

float cell_envelope(float phase) {
  // Phase 1 gets an exact 0, since the sine of a rounded pi is only close to it.
  return phase < 1.0f ? std::sin(engine::kPi * phase) : 0.0f;
}

std::vector<PatternShape> pattern_shapes(BoardClearPattern pattern, float age, Color tint) {
  std::vector<PatternShape> out;
  if (age >= PATTERN_DURATION || age < 0.0f) return out;
  const float time = engine::clampf(age / PATTERN_DURATION, 0.0f, 1.0f);
  const Color highlight = tint.lerp(Color(1, 1, 1, 1), 0.5f);
  switch (pattern) {
    case BoardClearPattern::Tiles:
    case BoardClearPattern::Scan:
    case BoardClearPattern::Graphite:
      cell_wave(pattern, time, tint, highlight, out);
      break;
    case BoardClearPattern::Ripples:
      for (int i = 0; i < 3; ++i) {
        // The third ring starts at 0.22 and reaches phase 1 just as the pattern ends; a longer
        // delay or span would cut it off.
        const float phase = engine::clampf((time - 0.11f * i) / 0.78f, 0.0f, 1.0f);
        const float fade = std::sin(engine::kPi * phase) * (1.0f - phase);
        if (fade <= 0.0f) continue;
        const float radius = 12.0f + 342.0f * grow(phase, 0.56f);
        out.push_back({PatternShape::Kind::Ring, {}, {}, radius, 0.0f, 22.0f,
                       at_alpha(tint, 0.44f * fade)});
        out.push_back({PatternShape::Kind::Ring, {}, {}, radius + 4.0f, 0.0f, 3.2f,
                       at_alpha(highlight, std::min(1.0f, 1.3f * fade))});
      }
      break;
    case BoardClearPattern::Prism:
      for (int i = 0; i < 6; ++i) {
        // The factor 1.4 makes room for the delays: the sixth diamond starts at about 0.2 and
        // finishes at about 0.91.
        const float phase = engine::clampf(1.4f * time - 0.055f * i, 0.0f, 1.0f);
        const float fade = std::sin(engine::kPi * phase) * (1.0f - phase);
        if (fade <= 0.0f) continue;
        const float reach = 8.0f + 304.0f * grow(phase, 0.52f);
        const Color color = highlight.lerp(tint, 0.39f * float(i % 3));
        out.push_back(
            {PatternShape::Kind::Diamond, {}, {}, reach, 0.0f, 3.0f, at_alpha(color, 0.85f * fade)});
      }
      break;
  }
  return out;
}

}  // namespace feedback::rewards

// The clear lettering's own drawing beneath its captions: the number tile, the halo, and the six
// sparks of one line or the two blossoms on stems of two.

#include <array>
#include <cmath>
#include <vector>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/lettering/clear_lettering.hpp"
#include "feedback/line_clears/lettering/glow_spot.hpp"

namespace line_clears {
namespace {

using feedback::smoothstep;

constexpr Color kTileShadow = Color::hex_rgb(0x381659);
constexpr Color kTileTop = Color::hex_rgb(0xA475D5);
constexpr Color kTileBottom = Color::hex_rgb(0x642994);
constexpr Color kTileHighlight = Color::hex_rgb(0xF6E3FF);
constexpr Color kStemDark = Color::hex_rgb(0x4B216E);
constexpr Color kStemLight = Color::hex_rgb(0xCA9CF2);
constexpr Color kPetalShadow = Color::hex_rgb(0x421958);
constexpr Color kPetalRoot = Color::hex_rgb(0x8845CA);
constexpr Color kPetalTip = Color::hex_rgb(0xF6D3FF);
constexpr Color kPetalVein = Color::hex_rgb(0xFBEAFF);
constexpr Color kHeartDark = Color::hex_rgb(0x4B216E);
constexpr Color kHeartGold = Color::hex_rgb(0xFFC972);
constexpr Color kHeartLight = Color::hex_rgb(0xFFF4CF);
constexpr Color kSparkGlow = Color::hex_rgb(0xFFAC56);
constexpr Color kSparkCore = Color::hex_rgb(0xFFF2C3);

// The eight-cornered number plate about its centre: 2 x span wide, about 64 tall, its corners
// cut by 8 to 10 units and its top edge rising 2 units to the right.
std::array<Vector2, 8> tile_outline(float span) {
  // Runs clockwise on screen from the upper left. _draw_number_tile relies on the order, taking
  // points 0 to 2 for its highlight, and on the y range of -34 to 32 for its shading.
  return {{{-span, -22.0f},
           {-span + 10.0f, -32.0f},
           {span - 9.0f, -34.0f},
           {span, -25.0f},
           {span, 23.0f},
           {span - 8.0f, 32.0f},
           {-span + 9.0f, 32.0f},
           {-span, 23.0f}}};
}

}  // namespace

// Paints from back to front, with every position and opacity computed from age_, so nothing is
// carried from one draw to the next. Reduced motion stops after the number tile.
void ClearLettering::_draw() {
  if (!glow_) return;
  const LetteringTimes t = lettering_times(lines_, float(age_), reduced_);
  const bool two = lines_ == 2;
  const float e = t.title_elapsed;
  const Vector2 centre{0.0f, t.title_y};
  const float w = title_->scaled_width();
  if (combo_number_->is_visible()) _draw_number_tile();
  if (reduced_) return;

  // The halo rises until e = 0.18, holds until 0.35 and is gone at 0.93. Halfway down the fall, at
  // e = 0.64, h is 0.5, so the wide two-line spot is drawn at 0.64 x 0.5 = 0.32.
  const float h = smoothstep(-0.04f, 0.18f, e) * (1.0f - smoothstep(0.35f, 0.93f, e));
  if (h > 0.0f) {
    draw_glow_spot(*this, glow_, centre, {w + (two ? 169.0f : 138.0f), 224.0f},
                   Color::hex_rgb(two ? 0x9546CD : 0xCB457B), (two ? 0.64f : 0.51f) * h);
    draw_glow_spot(*this, glow_, centre + Vector2(-20.0f, 17.0f), {0.94f * w, 147.0f},
                   Color::hex_rgb(two ? 0xDBB2FC : 0xFFBD62), 0.49f * h);
  }
  if (two) {
    // This fade follows age_, while the growth of the stems follows the title's own elapsed time.
    const float fade = 1.0f - smoothstep(1.87f, 2.18f, float(age_));
    const int last = title_->letter_count() - 1;
    // An empty title has no letter to root a stem on. With a single letter, both blossoms grow
    // from it.
    if (last < 0) return;
    _draw_attachment(0, {10.0f, 39.0f}, {-29.0f, 7.0f}, e - 0.09f, fade, 0.72f);
    _draw_attachment(last, {34.0f, -52.0f}, {25.0f, -19.0f}, e - 0.20f, fade, 0.85f);
    return;
  }
  // The sparks' glows first, then their diamonds over them: two batches, not twelve.
  for (const bool glows : {true, false}) {
    for (const Spark& spark : SPARKS) {
      // s is the spark's progress through its 0.55 s life. The test below also keeps the base of
      // std::pow positive.
      const float s = (e - 0.13f - spark.delay) / 0.55f;
      if (s <= 0.0f || s >= 1.0f) continue;
      const float envelope = smoothstep(0.0f, 0.15f, s) * (1.0f - smoothstep(0.31f, 1.0f, s));
      // An ease-out: the exponent is about 2.04, so at s = 0.5 the spark has covered about 76 % of
      // its travel. The anchor scales with the title's width, the travel does not.
      const Vector2 point = centre + spark.anchor * Vector2(w / 2.0f, 82.0f) +
                            spark.travel * (1.0f - std::pow(1.0f - s, 1.0f / 0.49f));
      const float r = spark.radius * (0.25f + 0.90f * envelope);
      if (glows) {
        draw_glow_spot(*this, glow_, point, {6.0f * r, 6.0f * r}, kSparkGlow, 0.67f * envelope);
        continue;
      }
      const Vector2 diamond[4] = {point + Vector2(0, -r), point + Vector2(0.6f * r, 0),
                                  point + Vector2(0, r), point + Vector2(-0.6f * r, 0)};
      draw_colored_polygon(diamond, kSparkCore.with_alpha(envelope));
    }
  }
}

void ClearLettering::_draw_number_tile() {
  // Reduced motion passes 1, beyond the end of every ramp on n, so the tile appears fully unfolded
  // and only the fade-out on age_ still acts.
  const float n = reduced_ ? 1.0f : float(age_ - COMBO_NUMBER_DELAY);
  const float opacity = smoothstep(0.0f, 0.11f, n) * (1.0f - smoothstep(0.99f, 1.38f, float(age_)));
  if (opacity <= 0.0f) return;
  const float unfold = smoothstep(0.0f, 0.24f, n);
  // Leaves 14 units on either side of the number, with a floor for narrow ones: a number 60 wide
  // gives a span of 44, one of 42 or less gives 35.
  const float span = std::max(35.0f, combo_number_->scaled_width() / 2.0f + 14.0f);
  const std::array<Vector2, 8> outline = tile_outline(span);
  const Vector2 centre = combo_number_->get_position() + Vector2(0.0f, 5.0f);
  const float turn = engine::lerpf(-0.22f, 0.06f, unfold);
  const Vector2 stretch{engine::lerpf(0.62f, 1.0f, unfold), 1.0f};

  // The shadow's offset is added to the position, outside the rotation, so it falls the same way
  // however far the tile has turned.
  draw_set_transform(centre + Vector2(2.0f, 8.0f), turn, stretch);
  draw_colored_polygon(outline, kTileShadow.with_alpha(0.90f * opacity));
  draw_set_transform(centre, turn, stretch);
  std::array<Color, 8> shades;
  for (std::size_t i = 0; i < outline.size(); ++i)
    shades[i] = kTileTop.lerp(kTileBottom, (outline[i].y + 34.0f) / 66.0f).with_alpha(opacity);
  draw_polygon(outline, shades);
  // Begins partway up the left edge, follows the cut corner and ends at the right of the top edge.
  const Vector2 highlight[4] = {{-span, -8.0f}, outline[0], outline[1], outline[2]};
  draw_polyline(highlight, kTileHighlight.with_alpha(0.85f * opacity), 2.9f, true);
  // Back to plain coordinates, since _draw goes on to place the halo and the sparks in the item's
  // own frame.
  draw_set_transform({});
}

void ClearLettering::_draw_attachment(int index, Vector2 on_letter, Vector2 direction,
                                      float elapsed, float fade, float size) {
  if (elapsed <= 0.0f || fade <= 0.0f) return;
  // The root is looked up at every draw from the title's letter, and the tip grows out of it over
  // 0.24 s.
  const Vector2 root = letter_point(*title_, index, on_letter);
  const Vector2 tip = root + direction * smoothstep(0.0f, 0.24f, elapsed);
  std::array<Vector2, 7> stem;
  for (std::size_t k = 0; k < stem.size(); ++k) {
    const float t = float(k) / 6.0f;
    // The sine is zero at both ends, so the stem still joins root and tip while its middle point,
    // k = 3, hangs 9 units lower.
    stem[k] = root.lerp(tip, t) + Vector2(0.0f, 9.0f * std::sin(engine::kPi * t));
  }
  const float opacity = smoothstep(0.0f, 0.12f, elapsed) * fade;
  // The wide dark line goes first; the narrow light one over it leaves a rim of 1.8 units on each
  // side.
  draw_polyline(stem, kStemDark.with_alpha(opacity), 6.0f, true);
  draw_polyline(stem, kStemLight.with_alpha(0.87f * opacity), 2.4f, true);
  _draw_blossom(tip, elapsed - 0.08f, size, 0.38f * direction.angle(), fade);
}

void ClearLettering::_draw_blossom(Vector2 point, float elapsed, float size, float tilt,
                                   float fade) {
  if (elapsed <= 0.0f) return;
  std::array<Color, PETAL.size()> shades;
  // Shades run from the root at y = 0 to the tip at y = -25 and are the same for all five petals;
  // only the alpha changes per petal.
  for (std::size_t i = 0; i < PETAL.size(); ++i)
    shades[i] = kPetalRoot.lerp(kPetalTip, smoothstep(0.0f, 25.0f, -PETAL[i].y));
  const Vector2 vein[3] = {{-4.0f, -5.0f}, {-6.0f, -12.0f}, {-4.0f, -19.0f}};
  for (int k = 0; k < 5; ++k) {
    // Petals open one after another, 0.022 s apart: the last starts at 0.088 s and is fully open
    // at 0.338 s.
    const float open = smoothstep(0.0f, 0.25f, elapsed - 0.022f * float(k));
    // Petals stand 72 degrees apart, and each swings the last 0.60 radians into place as it opens.
    const float turn = tilt + engine::kTau * float(k) / 5.0f - 0.60f * (1.0f - open);
    // The floor of 0.07 keeps a barely open petal from collapsing to zero length.
    const Vector2 scale = Vector2(0.71f + 0.29f * open, std::max(0.07f, open)) * size;
    const float opacity = fade * smoothstep(0.0f, 0.32f, open);
    if (opacity <= 0.0f) continue;
    // Shadow and petal are drawn in turn, so each petal's shadow also falls on the petals before
    // it. The offset stays unrotated, keeping one light direction.
    draw_set_transform(point + Vector2(1.5f, 3.2f) * size, turn, scale);
    draw_colored_polygon(PETAL, kPetalShadow.with_alpha(0.66f * opacity));
    draw_set_transform(point, turn, scale);
    std::array<Color, PETAL.size()> faded;
    for (std::size_t i = 0; i < PETAL.size(); ++i) faded[i] = shades[i].with_alpha(opacity);
    draw_polygon(PETAL, faded);
    draw_polyline(vein, kPetalVein.with_alpha(0.83f * opacity), 1.65f, true);
  }
  // The heart's circles are given in the item's coordinates, so the last petal's transform must be
  // cleared first.
  draw_set_transform({});
  const float bloom = smoothstep(0.06f, 0.22f, elapsed) * fade;
  if (bloom <= 0.0f) return;
  draw_circle(point + Vector2(0.5f, 2.0f) * size, 6.1f * size, kHeartDark.with_alpha(0.95f * bloom),
              true, -1, true);
  draw_circle(point + Vector2(0.0f, -1.0f) * size, 5.0f * size, kHeartGold.with_alpha(bloom), true,
              -1, true);
  draw_circle(point + Vector2(-1.2f, -2.9f) * size, 2.2f * size, kHeartLight.with_alpha(bloom),
              true, -1, true);
}

}  // namespace line_clears

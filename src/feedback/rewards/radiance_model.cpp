/*
 * Models the radiance in two stages, wave timing and frame geometry. RadianceWaves holds the ages,
 * wave_frame turns one wave into a rectangle, radius and colour, and soft_frame_pieces cuts that
 * into textured rectangles, which piece_above can trim. The gradient functions define the texels,
 * and the geometry relies on the same peak and sigma, so the two must change together.
 */
#include "feedback/rewards/radiance_model.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"

namespace feedback::rewards {

using engine::Rect2;
using engine::Vector2;

PulseShape pulse_shape(bool reward, int lines, int stage) {
  if (reward) return {3, 0.135f, 1.02f, 210.0f, 1.18f};
  // Lines stop counting at four but the stage has no cap: 2 lines at stage 1 give a reach of 144
  // and a power of 0.98.
  const int counted = std::min(lines, 4);
  return {2, 0.10f, 0.76f, 116.0f + 10.0f * counted + 8.0f * stage, 0.84f + 0.07f * counted};
}

void RadianceWaves::pulse(engine::Color tint, bool light_theme, bool reward, int lines,
                          int stage) {
  const PulseShape shape = pulse_shape(reward, lines, stage);
  // A reward pulse needs three places, so with six waves held the three at the front are erased.
  const std::size_t keep = std::size_t(std::max(0, RADIANCE_LIMIT - shape.waves));
  if (waves_.size() > keep) waves_.erase(waves_.begin(), waves_.end() - std::ptrdiff_t(keep));
  for (int i = 0; i < shape.waves; ++i) {
    // A negative age serves as the start delay: reward waves begin at 0, -0.135 and -0.27 and wait
    // until tick brings them to zero.
    waves_.push_back({-shape.stagger * float(i), shape.life, tint, light_theme, shape.reach,
                      shape.power});
  }
}

void RadianceWaves::tick(float dt) {
  for (RadianceWave& wave : waves_) wave.age += dt;
  std::erase_if(waves_, [](const RadianceWave& w) { return w.age >= w.life; });
}

std::optional<SoftFrame> wave_frame(const RadianceWave& wave) {
  if (wave.age < 0.0f || wave.life <= 0.0f) return std::nullopt;
  const float t = engine::clampf(wave.age / wave.life, 0.0f, 1.0f);
  // Eases out from 3 units inside the frame to reach - 3 outside it. Halfway through its life a
  // reward wave (reach 210) is already about 140 out.
  const float distance = -3.0f + (1.0f - std::pow(1.0f - t, 1.65f)) * wave.reach;
  const float fade = smoothstep(0.0f, 0.16f, t) * std::pow(1.0f - t, 1.35f) * wave.power;
  // Dark looks glow a little lighter so the waves read against them.
  engine::Color color = wave.light ? wave.tint : wave.tint.lightened(0.12f);
  color.a = 0.44f * fade;
  SoftFrame frame;
  // Growing both sides by the distance keeps the rectangle centred on (295, 295).
  frame.rect = Rect2{-10.0f - distance, -10.0f - distance, 610.0f + 2.0f * distance,
                     610.0f + 2.0f * distance};
  frame.radius = 14.0f + 0.38f * std::max(distance, 0.0f);
  frame.color = color;
  return frame;
}

std::array<float, GRADIENT_STOPS> gaussian_stops(float m, float sigma) {
  std::array<float, GRADIENT_STOPS> stops{};
  for (int i = 0; i < GRADIENT_STOPS; ++i) {
    const float t = float(i) / float(GRADIENT_STOPS - 1);
    const float z = (t - m) / sigma;
    stops[std::size_t(i)] = std::exp(-0.5f * z * z);
  }
  // With the corner's peak and sigma the last stop would still be about 0.17, which would show as
  // a hard rim at the texture's edge.
  stops.front() = 0.0f;
  stops.back() = 0.0f;
  return stops;
}

float gradient_alpha(const std::array<float, GRADIENT_STOPS>& stops, float t) {
  if (t <= 0.0f) return stops.front();
  if (t >= 1.0f) return stops.back();
  const float at = t * float(GRADIENT_STOPS - 1);
  // The cap keeps i + 1 on the last stop even if the product rounds up to 32 for a t just below 1.
  const int i = std::min(int(at), GRADIENT_STOPS - 2);
  const float u = at - float(i);
  return stops[std::size_t(i)] + (stops[std::size_t(i + 1)] - stops[std::size_t(i)]) * u;
}

int band_texel_alpha(int i) {
  static const auto stops = gaussian_stops(0.5f, 1.0f / 6.0f);
  const float t = (float(i) + 0.5f) / float(BAND_TEXTURE_LENGTH);
  return int(std::lround(std::clamp(gradient_alpha(stops, t), 0.0f, 1.0f) * 255.0f));
}

// Walks inwards from the edge to the first texel that could show. At alpha 0.11 (28 of 255), texel
// 3 has alpha 4 and gives about 0.44, so the result is 2.
int unseen_band_texels(float alpha) {
  // The colour goes to the rasteriser in 8 bits, rounded to the nearest (a node's modulate and
  // the tray's fade only lower it).
  const float shown = std::round(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) / 255.0f;
  constexpr float kUnseen = 0.4f;  // of a level: under the rounding to the nearest
  const int half = BAND_TEXTURE_LENGTH / 2;
  for (int i = 0; i < half; ++i) {
    // Samples up to half a texel short of texel i mix only texels before it.
    if (float(band_texel_alpha(i)) * shown >= kUnseen) return std::max(0, i - 1);
  }
  return half;
}

std::array<GlowPiece, 8> soft_frame_pieces(const Rect2& rect, float radius, float alpha) {
  const Vector2 a = rect.position + Vector2{radius, radius};
  const Vector2 b = rect.position + rect.size - Vector2{radius, radius};
  // Half a band is three deviations of the corner's glow, matching the band gradient's sigma of
  // 1/6, so bands and corners join at equal width. For radius 64, half is 57 and extent 100, which
  // puts the corner's peak at 0.64 * 100 = 64, on the rounded outline.
  const float half = 3.0f * radius * RADIANCE_SIGMA / RADIANCE_PEAK;
  const float extent = radius / RADIANCE_PEAK;
  const float top = rect.position.y, bottom = rect.position.y + rect.size.y;
  const float left = rect.position.x, right = rect.position.x + rect.size.x;
  const float L = float(BAND_TEXTURE_LENGTH), T = float(BAND_TEXTURE_THICKNESS);
  // Across a band: its texels from `cut` to L - cut, over the same share of its thickness.
  const float cut = float(unseen_band_texels(alpha));
  // The rectangle shrinks in step with its texels, so the visible glow keeps its scale: cut 2 with
  // half 57 trims about 1.8 units from each side.
  const float inset = 2.0f * half * cut / L, across = 2.0f * half - 2.0f * inset;
  // This gradient varies down the texture, so it serves the top and bottom edges; the horizontal
  // one serves left and right.
  const Rect2 vertical_band{0, cut, T, L - 2.0f * cut};
  const Rect2 horizontal_band{cut, 0, L - 2.0f * cut, T};
  const float q = float(CORNER_TEXTURE_SIDE) / 2.0f;
  return {{
      {GlowTexture::VerticalBand, {a.x, top - half + inset, b.x - a.x, across}, vertical_band},
      {GlowTexture::VerticalBand, {a.x, bottom - half + inset, b.x - a.x, across}, vertical_band},
      {GlowTexture::HorizontalBand, {left - half + inset, a.y, across, b.y - a.y}, horizontal_band},
      {GlowTexture::HorizontalBand, {right - half + inset, a.y, across, b.y - a.y}, horizontal_band},
      {GlowTexture::Corner, {a.x - extent, a.y - extent, extent, extent}, {0, 0, q, q}},
      {GlowTexture::Corner, {b.x, a.y - extent, extent, extent}, {q, 0, q, q}},
      {GlowTexture::Corner, {b.x, b.y, extent, extent}, {q, q, q, q}},
      {GlowTexture::Corner, {a.x - extent, b.y, extent, extent}, {0, q, q, q}},
  }};
}

std::optional<GlowPiece> piece_above(const GlowPiece& piece, float y) {
  const Rect2& r = piece.rect;
  // Written as a negated comparison so that a NaN row also yields nothing.
  if (!(y > r.position.y) || !r.has_area()) return std::nullopt;
  if (y >= r.end().y) return piece;
  // A row 25 units into a piece 100 high with 64 texels keeps 25 units and 16 texels; the glow is
  // cropped, not squashed.
  const float share = (y - r.position.y) / r.size.y;
  GlowPiece kept = piece;
  kept.rect.size.y = y - r.position.y;
  kept.source.size.y = piece.source.size.y * share;
  return kept;
}

}  // namespace feedback::rewards

#pragma once
// The board radiance's waves: soft glowing outlines that move out from the board frame and fade,
// a reward pulse of three on a board clear and an ordinary pulse of two after a line clear, at
// most six at once (the oldest goes first). Also the soft frame's geometry: a Gaussian glow line
// along a rounded rectangle cut into four band strips and four corner quarters of the shared
// gradient textures. Pure.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace feedback::rewards {

inline constexpr int RADIANCE_LIMIT = 6;
inline constexpr float RADIANCE_PEAK = 0.64f;
inline constexpr float RADIANCE_SIGMA = 0.19f;
inline constexpr int GRADIENT_STOPS = 33;

struct RadianceWave {
  float age = 0.0f;  // negative while waiting
  float life = 0.0f;
  engine::Color tint;
  bool light = false;  // the look is light
  float reach = 0.0f;
  float power = 0.0f;
};

// What one pulse adds: `waves` waves, wave i starting after `stagger` · i.
struct PulseShape {
  int waves = 0;
  float stagger = 0.0f;
  float life = 0.0f;
  float reach = 0.0f;
  float power = 0.0f;
};
PulseShape pulse_shape(bool reward, int lines, int stage);

class RadianceWaves {
 public:
  // Drops the oldest waves first so that the new ones fit under the limit.
  void pulse(engine::Color tint, bool light_theme, bool reward, int lines, int stage);
  // Ages every wave; a wave whose age reaches its life goes.
  void tick(float dt);
  void clear() { waves_.clear(); }
  bool empty() const { return waves_.empty(); }
  const std::vector<RadianceWave>& waves() const { return waves_; }

 private:
  std::vector<RadianceWave> waves_;  // oldest first
};

// The soft frame one wave draws: the board frame's rectangle (relative to the board's corner)
// grown by the wave's distance, its corner radius and colour. None while the wave waits.
struct SoftFrame {
  engine::Rect2 rect;
  float radius = 0.0f;
  engine::Color color;
};
std::optional<SoftFrame> wave_frame(const RadianceWave& wave);

// The shared textures' 33 alpha stops at i / 32: a Gaussian of centre `m` and deviation
// `sigma`, the first and last forced transparent; and the alpha at `t` between them.
std::array<float, GRADIENT_STOPS> gaussian_stops(float m, float sigma);
float gradient_alpha(const std::array<float, GRADIENT_STOPS>& stops, float t);

// One textured rectangle of a soft frame: which shared texture, the rectangle it fills and the
// texel region it shows.
enum class GlowTexture { Corner, HorizontalBand, VerticalBand };
struct GlowPiece {
  GlowTexture texture = GlowTexture::Corner;
  engine::Rect2 rect;
  engine::Rect2 source;
};
inline constexpr int CORNER_TEXTURE_SIDE = 128;
inline constexpr int BAND_TEXTURE_LENGTH = 128;
inline constexpr int BAND_TEXTURE_THICKNESS = 8;
// The band texture's alpha (of 255) at texel `i` of the 128 across it.
int band_texel_alpha(int i);
// How many of the band's texels on each side of it move no pixel at a wave's `alpha`: with
// the texel next in, they stay under 0.4 of a level wherever the filter mixes them. All 64:
// the wave's 8-bit alpha rounds to none and it shows nothing.
int unseen_band_texels(float alpha);
// Top, bottom, left and right bands, then the top-left, top-right, bottom-right and bottom-left
// corners. The bands leave out the texels across them that a wave of `alpha` does not show.
std::array<GlowPiece, 8> soft_frame_pieces(const engine::Rect2& rect, float radius,
                                           float alpha = 1.0f);
// The part of `piece` above the row `y`, its texels cut in the same share (the texture runs
// along the rectangle unturned); nothing when none of it lies above.
std::optional<GlowPiece> piece_above(const GlowPiece& piece, float y);

}  // namespace feedback::rewards

/*
 * Turns a flat SVG shape into a lit, stitched cushion. felt_piece rasterizes the shape, measures
 * each pixel's distance to the edge, raises a rounded height from that distance and lights its
 * normals, then lays the weave and the seam over the colour. The shape's own alpha is kept
 * throughout, so soft_shadow can use a finished piece as its silhouette.
 */
#include "plush/felt.hpp"

#include <cmath>
#include <vector>

#include "paint/distance.hpp"
#include "paint/noise.hpp"
#include "paint/noise_tile.hpp"
#include "paint/relief.hpp"
#include "paint/shapes.hpp"
#include "paint/svg.hpp"

namespace assetgen {

using namespace paint;

float fabric_grain(float x, float y, unsigned seed) {
  static const NoiseTile fibres(911, 0.21f, 2), drift(912, 0.05f, 1), mottle(913, 0.012f, 3, 512);
  const float sx = x + seed * 37.0f, sy = y + seed * 53.0f;
  // A quarter turn a pixel, so the weave repeats every 4 pixels. The seed moves only the noise,
  // which leaves this pattern the same in all pieces.
  const float weave = std::sin(x * 1.5708f) * std::sin(y * 1.5708f);
  const float twill = std::sin((x + y) * 0.9f + 2.0f * drift.at(sx, sy));
  return 1.0f + 0.035f * weave + 0.025f * twill + 0.06f * fibres.at(sx, sy) + 0.05f * mottle.at(sx, sy);
}

Canvas felt_piece(const ShapeSvg& shape, int width, int height, const FeltStyle& style) {
  const Canvas mask = rasterize(svg_document(width, height, shape()), width, height);
  Field coverage{width, height, std::vector<float>(static_cast<std::size_t>(width) * height)};
  double sum_x = 0, sum_y = 0, sum = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float a = mask.get(x, y).a;
      coverage.at(x, y) = a;
      sum_x += a * x, sum_y += a * y, sum += a;
    }
  // The centre is the mean of the pixel positions weighted by coverage; an empty shape falls back
  // to the middle of the canvas instead of dividing by zero.
  const float cx = sum > 0 ? static_cast<float>(sum_x / sum) : width / 2.0f;
  const float cy = sum > 0 ? static_cast<float>(sum_y / sum) : height / 2.0f;
  // Beyond the canvas is outside the piece, so pieces that fill it still have edges.
  constexpr int kPad = 2;
  Field padded{width + 2 * kPad, height + 2 * kPad,
               std::vector<float>(static_cast<std::size_t>(width + 2 * kPad) * (height + 2 * kPad))};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) padded.at(x + kPad, y + kPad) = coverage.at(x, y);
  const Field padded_distance = signed_distance(padded);  // positive inside
  Field distance{width, height, std::vector<float>(coverage.values.size())};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) distance.at(x, y) = padded_distance.at(x + kPad, y + kPad);
  Field height_field{width, height, std::vector<float>(coverage.values.size())};
  for (std::size_t i = 0; i < coverage.values.size(); ++i) {
    // The height follows a quarter ellipse, steep at the edge and flat from puff inwards. With a
    // puff of 24 the top is 13.2, and 12 pixels in, where u is 0.5, it is already 11.4. The puff
    // must be above 0.
    const float u = std::clamp(distance.values[i] / style.puff, 0.0f, 1.0f);
    height_field.values[i] = style.puff * 0.55f * std::sqrt(1.0f - (1.0f - u) * (1.0f - u));
  }
  const float period = style.dash + style.gap;
  Canvas out(width, height);
  out.fill([&](float fx, float fy) {
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    const float a = coverage.at(x, y);
    if (a <= 0.0f) return Color{};
    const float d = distance.at(x, y);
    // Pressed in a little along the seam, as stitching pulls the fabric.
    Vec3 n = normal_at(height_field, x, y, 1.0f);
    const float light = 0.62f + 0.48f * diffuse(n) + 0.05f * specular(n, 6.0f);
    // Only the grain's deviation from 1 is scaled, so a weave of 0 gives plain felt without
    // changing the brightness.
    float k = light * (1.0f + (fabric_grain(fx, fy, style.seed) - 1.0f) * style.weave);
    Color c = style.color;
    // The light is multiplied in linear values and converted back, since sRGB values are not
    // proportional to light.
    auto shade = [&](float v) { return to_srgb(to_linear(v) * k); };
    c = {shade(c.r), shade(c.g), shade(c.b), a};
    if (style.stitch_inset > 0.0f) {
      const float band = std::abs(d - style.stitch_inset);
      const float seam = band_coverage(band, style.stitch_width);
      if (seam > 0.0f) {
        // Arc length around the centre, so stitches keep one length along any edge.
        const float along = style.along ? style.along(fx, fy)
                                        : (std::atan2(fy - cy, fx - cx) + 3.14159265f) * length(fx - cx, fy - cy);
        // fmod keeps the sign of its input, so the arc length has to be 0 or more: a negative
        // phase would leave the seam without thread.
        const float phase = std::fmod(along, period);
        // With a dash of 9 and a gap of 6, the thread fades in over pixel 0 to 1, is full from 1
        // to 8, fades out by 9 and stays away until 15.
        const float on = smoothstep(0.0f, 1.0f, phase) * (1.0f - smoothstep(style.dash - 1.0f, style.dash, phase));
        const float stitch = seam * on;
        // A dimple runs along the seam, the thread lies on top.
        c = darken(c, 0.16f * band_coverage(band, style.stitch_width * 2.6f));
        // The thread takes the pixel's own alpha, so a stitch cannot make the piece's soft edge
        // more solid.
        c = mix(c, with_alpha(style.thread, a), stitch * style.thread.a);
      }
    }
    return c;
  });
  return out;
}

// Each pixel looks back by the offset into the piece's alpha, which moves the silhouette by (dx,
// dy). The shadow has the piece's size, so whatever falls beyond that canvas is cut off; a piece
// needs an empty margin for it.
Canvas soft_shadow(const Canvas& piece, float dx, float dy, float sigma, Color color) {
  Canvas shadow(piece.width(), piece.height());
  shadow.fill([&](float fx, float fy) {
    const int x = static_cast<int>(fx - dx), y = static_cast<int>(fy - dy);
    if (x < 0 || y < 0 || x >= piece.width() || y >= piece.height()) return Color{};
    return with_alpha(color, color.a * piece.get(x, y).a);
  });
  return shadow.blurred(sigma);
}

}  // namespace assetgen

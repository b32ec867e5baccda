/*
 * Makes a blurred shadow from an image's shape and blends images onto each other, with colours
 * kept straight rather than multiplied by alpha.
 */
#include "engine/imaging/compositing.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/imaging/gaussian_blur.hpp"
#include "engine/imaging/premultiplied.hpp"

namespace engine {

using imaging_detail::unit_to_byte;

// Coverage comes from the last channel: alpha in a four-channel image, the only byte in a
// single-channel one. The shadow is drawn at the shape's size, so what the offset moves past an
// edge is cut: with dx 3, column 5 reads column 2 and columns 0 to 2 stay empty before the blur.
Image soft_shadow(const Image& shape, Color color, int dx, int dy, float sigma) {
  if (!imaging_detail::is_well_formed(shape)) return Image{};
  Image shadow = Image::filled(shape.width, shape.height, 0);
  const std::uint8_t red = unit_to_byte(color.r);
  const std::uint8_t green = unit_to_byte(color.g);
  const std::uint8_t blue = unit_to_byte(color.b);
  const float strength = std::clamp(color.a, 0.0f, 1.0f);
  const int channels = shape.channels();
  const int coverage_channel = channels - 1;
  for (int y = 0; y < shape.height; ++y) {
    const int sy = y - dy;
    if (sy < 0 || sy >= shape.height) continue;
    for (int x = 0; x < shape.width; ++x) {
      const int sx = x - dx;
      if (sx < 0 || sx >= shape.width) continue;
      const std::size_t from =
          (static_cast<std::size_t>(sy) * shape.width + sx) * channels + coverage_channel;
      const float coverage = shape.pixels[from] / 255.0f * strength;
      std::uint8_t* to = &shadow.pixels[(static_cast<std::size_t>(y) * shape.width + x) * 4];
      to[0] = red;
      to[1] = green;
      to[2] = blue;
      to[3] = unit_to_byte(coverage);
    }
  }
  return gaussian_blur(shadow, sigma);
}

void composite_over(Image& dst, const Image& src, int x, int y, float opacity) {
  if (dst.format != ImageFormat::Rgba8 || src.format != ImageFormat::Rgba8) return;
  if (!imaging_detail::is_well_formed(dst) || !imaging_detail::is_well_formed(src)) return;
  const float strength = std::clamp(opacity, 0.0f, 1.0f) / 255.0f;
  // Clips to the overlap in source coordinates. A 10-wide source at x -3 on a 5-wide destination
  // uses columns 3 to 7; without an overlap the loops do not run.
  const int first_x = std::max(0, -x), last_x = std::min(src.width, dst.width - x);
  const int first_y = std::max(0, -y), last_y = std::min(src.height, dst.height - y);
  for (int sy = first_y; sy < last_y; ++sy) {
    for (int sx = first_x; sx < last_x; ++sx) {
      const std::uint8_t* from = &src.pixels[(static_cast<std::size_t>(sy) * src.width + sx) * 4];
      const float src_alpha = from[3] * strength;
      // Skipping clear pixels also keeps out_alpha above zero for the division below.
      if (src_alpha <= 0.0f) continue;
      std::uint8_t* to = &dst.pixels[(static_cast<std::size_t>(sy + y) * dst.width + (sx + x)) * 4];
      const float dst_alpha = to[3] / 255.0f;
      const float out_alpha = src_alpha + dst_alpha * (1.0f - src_alpha);
      // Dividing by out_alpha keeps the colour straight: 200 over 0, both at alpha 0.5, gives
      // out_alpha 0.75 and about 133.
      for (int c = 0; c < 3; ++c) {
        const float blended =
            (from[c] * src_alpha + to[c] * dst_alpha * (1.0f - src_alpha)) / out_alpha;
        to[c] = unit_to_byte(blended / 255.0f);
      }
      to[3] = unit_to_byte(out_alpha);
    }
  }
}

}  // namespace engine

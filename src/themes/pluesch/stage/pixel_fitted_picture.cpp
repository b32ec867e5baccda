/*
 * Resamples art on the CPU into an image with one texel per screen pixel. The rectangle is first
 * widened to whole pixels, then each axis gets a table of source texels and weights, and the rows
 * and columns are blended from those tables. The premultiplied variant runs the same pass and then
 * scales the colour by alpha; the stage uses it for its fitted copies.
 */
#include "themes/pluesch/stage/pixel_fitted_picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace themes::plush {

// Start edges round down and end edges up, so 10.3 to 20.6 becomes 10 to 21, 11 pixels wide.
engine::Rect2 whole_pixels_round(engine::Rect2 on_screen) {
  const float x0 = std::floor(on_screen.position.x), y0 = std::floor(on_screen.position.y);
  const float x1 = std::ceil(on_screen.end().x), y1 = std::ceil(on_screen.end().y);
  return {x0, y0, x1 - x0, y1 - y0};
}

engine::Image fit_to_pixels(const engine::Image& art, engine::Rect2 on_screen) {
  const engine::Rect2 pixels = whole_pixels_round(on_screen);
  const int width = int(pixels.size.x), height = int(pixels.size.y);
  engine::Image out = engine::Image::filled(width, height, 0x00000000u);
  // Art in another format, or empty art, yields a fully transparent image of the requested size.
  if (art.format != engine::ImageFormat::Rgba8 || art.empty() || !on_screen.has_area()) return out;
  // Per pixel: where its centre falls in the art's texels, as a linear read clamped to the
  // art's edges finds it.
  struct Tap {
    int first, second;
    float weight;  // of the second
    bool inside;
  };
  // The axes are independent, so each is worked out once instead of per pixel. With 4 texels over
  // 2 pixels starting at 0, the first centre is 0.5, u is 0.25 and s is 0.5: texels 0 and 1, half
  // each.
  const auto taps = [](int count, float start, float origin, float extent, int texels) {
    std::vector<Tap> out(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
      const float centre = start + float(i) + 0.5f;
      const float u = (centre - origin) / extent;
      const float s = u * float(texels) - 0.5f;
      const float base = std::floor(s);
      // At the art's edges both indices can clamp to the same texel, and the weight then has no
      // effect.
      const int a = std::clamp(int(base), 0, texels - 1);
      const int b = std::clamp(int(base) + 1, 0, texels - 1);
      // The end is exclusive: a centre exactly on the far edge counts as outside.
      out[std::size_t(i)] = {a, b, s - base, centre >= origin && centre < origin + extent};
    }
    return out;
  };
  const std::vector<Tap> xs = taps(width, pixels.position.x, on_screen.position.x,
                                   on_screen.size.x, art.width);
  const std::vector<Tap> ys = taps(height, pixels.position.y, on_screen.position.y,
                                   on_screen.size.y, art.height);
  const std::size_t stride = std::size_t(art.width) * 4;
  for (int y = 0; y < height; ++y) {
    const Tap& ty = ys[std::size_t(y)];
    // Skipped pixels keep the transparent fill from above.
    if (!ty.inside) continue;
    const std::uint8_t* row0 = art.pixels.data() + std::size_t(ty.first) * stride;
    const std::uint8_t* row1 = art.pixels.data() + std::size_t(ty.second) * stride;
    std::uint8_t* to = out.pixels.data() + std::size_t(y) * std::size_t(width) * 4;
    for (int x = 0; x < width; ++x) {
      const Tap& tx = xs[std::size_t(x)];
      if (!tx.inside) continue;
      const std::size_t a = std::size_t(tx.first) * 4, b = std::size_t(tx.second) * 4;
      // Alpha is blended like the colours, and the colours are not weighted by it here.
      for (int c = 0; c < 4; ++c) {
        const float top = float(row0[a + c]) + (float(row0[b + c]) - float(row0[a + c])) * tx.weight;
        const float bottom =
            float(row1[a + c]) + (float(row1[b + c]) - float(row1[a + c])) * tx.weight;
        const float value = top + (bottom - top) * ty.weight;
        to[std::size_t(x) * 4 + c] = std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
      }
    }
  }
  return out;
}

engine::Image fit_to_pixels_premultiplied(const engine::Image& art, engine::Rect2 on_screen) {
  engine::Image out = fit_to_pixels(art, on_screen);
  // Adding 127 before dividing rounds to the nearest level: 200 at alpha 128 becomes 25727 / 255 =
  // 100. Alpha 255 leaves a colour unchanged and alpha 0 makes it 0.
  for (std::size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
    const unsigned alpha = out.pixels[i + 3];
    for (std::size_t c = 0; c < 3; ++c)
      out.pixels[i + c] = std::uint8_t((unsigned(out.pixels[i + c]) * alpha + 127) / 255);
  }
  return out;
}

}  // namespace themes::plush

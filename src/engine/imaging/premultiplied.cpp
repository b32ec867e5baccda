/*
 * Converts between byte images and the float buffers that filters work on, and checks that an
 * image's buffer matches its size. A filter calls is_well_formed first, since to_premultiplied
 * trusts the pixel layout, then processes the floats and hands them to from_premultiplied with the
 * new size. L8 has no alpha and is only scaled.
 */
#include "engine/imaging/premultiplied.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::imaging_detail {

bool is_well_formed(const Image& image) {
  // Casting the width first makes the whole product std::size_t, so it is not computed in int.
  return !image.empty() && image.pixels.size() == static_cast<std::size_t>(image.width) *
                                                      image.height * image.channels();
}

std::vector<float> to_premultiplied(const Image& image) {
  std::vector<float> values(image.pixels.size());
  constexpr float kInv = 1.0f / 255.0f;
  if (image.format == ImageFormat::L8) {
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = image.pixels[i] * kInv;
    return values;
  }
  for (std::size_t i = 0; i + 3 < values.size(); i += 4) {
    const float alpha = image.pixels[i + 3] * kInv;
    // A red of 200 at alpha 128 becomes 0.784 × 0.502 = 0.394; dividing by alpha on the way back
    // restores 200.
    values[i] = image.pixels[i] * kInv * alpha;
    values[i + 1] = image.pixels[i + 1] * kInv * alpha;
    values[i + 2] = image.pixels[i + 2] * kInv * alpha;
    values[i + 3] = alpha;
  }
  return values;
}

Image from_premultiplied(const std::vector<float>& values, int width, int height,
                         ImageFormat format) {
  Image image;
  image.width = width;
  image.height = height;
  image.format = format;
  image.pixels.resize(values.size());
  if (format == ImageFormat::L8) {
    for (std::size_t i = 0; i < values.size(); ++i) image.pixels[i] = unit_to_byte(values[i]);
    return image;
  }
  for (std::size_t i = 0; i + 3 < values.size(); i += 4) {
    // Alpha is clamped before the division, so an overshoot to 1.1 does not darken the colour.
    const float alpha = std::clamp(values[i + 3], 0.0f, 1.0f);
    image.pixels[i + 3] = unit_to_byte(alpha);
    // Zero alpha cannot be divided by, so such pixels are stored as transparent black.
    if (alpha <= 0.0f) {
      image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = 0;
      continue;
    }
    // Filters with negative lobes can push colour above alpha; clamping keeps it valid.
    for (int c = 0; c < 3; ++c) image.pixels[i + c] = unit_to_byte(values[i + c] / alpha);
  }
  return image;
}

}  // namespace engine::imaging_detail

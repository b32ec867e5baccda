#include "engine/imaging/gaussian_blur.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/imaging/premultiplied.hpp"

namespace engine {

namespace {

// Largest blur worth computing; wider kernels only cost time on icons this size.
constexpr float kMaxSigma = 256.0f;

std::vector<float> gaussian_kernel(float sigma) {
  const int radius = static_cast<int>(std::ceil(3.0f * sigma));
  std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
  float sum = 0.0f;
  for (int i = -radius; i <= radius; ++i) {
    const float weight = std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
    kernel[static_cast<std::size_t>(i + radius)] = weight;
    sum += weight;
  }
  for (float& weight : kernel) weight /= sum;
  return kernel;
}

// Filters each row of `src` (width × height, C floats a pixel) and writes it as a column of
// `dst` (height × width): two calls blur both axes while reading memory in order. `dst` starts
// at zero, and only the pixels within a radius of a row's non-zero span are filtered: a shadow
// is mostly empty, and a sum of zeros is zero to the bit.
template <int C>
void blur_rows_transposed(const std::vector<float>& src, std::vector<float>& dst, int width,
                          int height, const std::vector<float>& kernel) {
  const int radius = static_cast<int>(kernel.size() / 2);
  for (int y = 0; y < height; ++y) {
    const float* row = src.data() + static_cast<std::size_t>(y) * width * C;
    int lit_first = width, lit_last = -1;
    for (int x = 0; x < width * C; ++x) {
      if (row[x] == 0.0f) continue;
      lit_first = std::min(lit_first, x / C);
      lit_last = x / C;
    }
    for (int x = std::max(0, lit_first - radius); x <= std::min(width - 1, lit_last + radius);
         ++x) {
      float sum[C] = {};
      const int first = x - radius < 0 ? radius - x : 0;
      const int last = x + radius >= width ? radius + (width - 1 - x) : 2 * radius;
      for (int k = first; k <= last; ++k) {
        const float weight = kernel[static_cast<std::size_t>(k)];
        const float* pixel = row + static_cast<std::ptrdiff_t>(x - radius + k) * C;
        for (int c = 0; c < C; ++c) sum[c] += weight * pixel[c];
      }
      float* out = dst.data() + (static_cast<std::size_t>(x) * height + y) * C;
      for (int c = 0; c < C; ++c) out[c] = sum[c];
    }
  }
}

template <int C>
void blur_both_axes(std::vector<float>& values, int width, int height,
                    const std::vector<float>& kernel) {
  std::vector<float> transposed(values.size());
  blur_rows_transposed<C>(values, transposed, width, height, kernel);
  std::fill(values.begin(), values.end(), 0.0f);
  blur_rows_transposed<C>(transposed, values, height, width, kernel);
}

}  // namespace

Image gaussian_blur(const Image& image, float sigma) {
  if (!imaging_detail::is_well_formed(image) || !(sigma > 0.0f)) return image;
  if (sigma > kMaxSigma) sigma = kMaxSigma;
  const std::vector<float> kernel = gaussian_kernel(sigma);
  std::vector<float> values = imaging_detail::to_premultiplied(image);
  if (image.format == ImageFormat::L8)
    blur_both_axes<1>(values, image.width, image.height, kernel);
  else
    blur_both_axes<4>(values, image.width, image.height, kernel);
  return imaging_detail::from_premultiplied(values, image.width, image.height, image.format);
}

}  // namespace engine

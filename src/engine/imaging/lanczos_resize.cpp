/*
 * Resizes an image in two one-dimensional passes over premultiplied floats. For each axis,
 * axis_taps works out once which source pixels feed each target pixel and with what weights;
 * resample_rows_transposed then applies that table to every row. Each pass swaps the axes, so the
 * second one filters the original columns as rows and also restores the orientation. The channel
 * count is a template parameter, chosen from the image format in resize_lanczos.
 */
#include "engine/imaging/lanczos_resize.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "engine/imaging/premultiplied.hpp"

namespace engine {

namespace {

constexpr double kLobes = 3.0;

// The product sinc(x) × sinc(x / 3), cut to zero from three lobes outwards. Zero is answered first
// because the formula would divide 0 by 0 there.
double lanczos(double x) {
  if (x == 0.0) return 1.0;
  if (x <= -kLobes || x >= kLobes) return 0.0;
  const double px = std::numbers::pi * x;
  return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// The source pixels and weights that make one target pixel along an axis.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// Taps reaching past the source edge read the edge pixel, folded into its weight.
std::vector<Taps> axis_taps(int source, int target) {
  const double scale = static_cast<double>(source) / target;
  // Shrinking 100 pixels to 25 gives scale 4 and support 12, about 24 taps a pixel. Enlarging
  // keeps stretch at 1, so the filter never gets narrower than its six taps.
  const double stretch = std::max(1.0, scale);
  const double support = kLobes * stretch;
  std::vector<Taps> all(static_cast<std::size_t>(target));
  for (int t = 0; t < target; ++t) {
    // Pixel centres sit at half positions. Going from 4 pixels to 2, target 0 maps to 0.5 × 2 -
    // 0.5 = 0.5, midway between source pixels 0 and 1.
    const double centre = (t + 0.5) * scale - 0.5;
    // A tap exactly `support` to the left is left out, as its weight is zero. Centre 0.5 with
    // support 6 gives low = -5 and high = 6, twelve taps.
    const int low = static_cast<int>(std::floor(centre - support)) + 1;
    const int high = static_cast<int>(std::floor(centre + support));
    Taps& taps = all[static_cast<std::size_t>(t)];
    taps.first = std::clamp(low, 0, source - 1);
    const int last = std::clamp(high, 0, source - 1);
    std::vector<double> weights(static_cast<std::size_t>(last - taps.first + 1), 0.0);
    double sum = 0.0;
    for (int s = low; s <= high; ++s) {
      const double weight = lanczos((s - centre) / stretch);
      // In that case with 4 source pixels, taps -5 to 0 all add to the weight of pixel 0, and taps
      // 3 to 6 to that of pixel 3.
      weights[static_cast<std::size_t>(std::clamp(s, 0, source - 1) - taps.first)] += weight;
      sum += weight;
    }
    // Dividing by the sum makes the weights add up to one, so a flat area keeps its value.
    taps.weights.resize(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i)
      taps.weights[i] = static_cast<float>(sum != 0.0 ? weights[i] / sum : 0.0);
  }
  return all;
}

// Resamples the rows of `src` (width × height, C floats a pixel) to `taps.size()` pixels and
// writes them as columns of `dst`: two passes resample both axes reading memory in order.
template <int C>
void resample_rows_transposed(const std::vector<float>& src, std::vector<float>& dst, int width,
                              int height, const std::vector<Taps>& taps) {
  const int target = static_cast<int>(taps.size());
  for (int y = 0; y < height; ++y) {
    const float* row = src.data() + static_cast<std::size_t>(y) * width * C;
    for (int t = 0; t < target; ++t) {
      float sum[C] = {};
      const Taps& tap = taps[static_cast<std::size_t>(t)];
      // No bounds check is needed: axis_taps clamps both ends of the run to the row. The table
      // must therefore be built for this same `width`.
      const float* pixel = row + static_cast<std::size_t>(tap.first) * C;
      for (const float weight : tap.weights) {
        for (int c = 0; c < C; ++c) sum[c] += weight * pixel[c];
        pixel += C;
      }
      float* out = dst.data() + (static_cast<std::size_t>(t) * height + y) * C;
      for (int c = 0; c < C; ++c) out[c] = sum[c];
    }
  }
}

template <int C>
std::vector<float> resample(const std::vector<float>& source, int source_width, int source_height,
                            int width, int height) {
  // The intermediate holds `width` rows of `source_height` pixels, which is why the second call
  // passes its dimensions in that order.
  std::vector<float> across(static_cast<std::size_t>(width) * source_height * C);
  resample_rows_transposed<C>(source, across, source_width, source_height,
                              axis_taps(source_width, width));
  std::vector<float> result(static_cast<std::size_t>(width) * height * C);
  resample_rows_transposed<C>(across, result, source_height, width,
                              axis_taps(source_height, height));
  return result;
}

}  // namespace

Image resize_lanczos(const Image& image, int width, int height) {
  if (!imaging_detail::is_well_formed(image)) return Image{};
  // Refusing sizes below 1 also keeps axis_taps from dividing by zero.
  if (width <= 0 || height <= 0 || width > kMaxResizeSide || height > kMaxResizeSide)
    return Image{};
  const std::vector<float> source = imaging_detail::to_premultiplied(image);
  const std::vector<float> result =
      image.format == ImageFormat::L8
          ? resample<1>(source, image.width, image.height, width, height)
          : resample<4>(source, image.width, image.height, width, height);
  return imaging_detail::from_premultiplied(result, width, height, image.format);
}

}  // namespace engine

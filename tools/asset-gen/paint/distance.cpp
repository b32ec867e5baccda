/*
 * Turns an image into a coverage field, and a coverage field into signed pixel distances.
 * distance_to runs transform_line down the columns and then along the rows of that result, so its
 * grid holds squared distances until the root at the end. signed_distance calls it once for each
 * side of the 0.5 threshold and merges the two fields.
 */
#include "paint/distance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace assetgen::paint {
namespace {

// A finite value lets two far samples subtract to 0, where infinities would give NaN. A mask with
// no matching pixel ends at the root of this, 1e10.
constexpr float kFar = 1e20f;

// One row or column: squared distance to the nearest zero-cost sample (Felzenszwalb and
// Huttenlocher's lower envelope of parabolas).
void transform_line(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
  // n must be at least 1 because v[0] is written; signed_distance returns early for an empty
  // field.
  v.resize(static_cast<std::size_t>(n));
  z.resize(static_cast<std::size_t>(n) + 1);
  int k = 0;
  v[0] = 0;
  z[0] = -kFar;
  z[1] = kFar;
  for (int q = 1; q < n; ++q) {
    float s = 0.0f;
    while (true) {
      const int p = v[static_cast<std::size_t>(k)];
      // Where the parabolas of p and q cross: zero costs at 0 and 3 give 9 / 6 = 1.5, the
      // midpoint. A crossing at or before z[k] means p is hidden and is dropped.
      s = ((f[q] + static_cast<float>(q) * q) - (f[p] + static_cast<float>(p) * p)) / (2.0f * (q - p));
      if (s > z[static_cast<std::size_t>(k)] || k == 0) break;
      --k;
    }
    if (s <= z[static_cast<std::size_t>(k)]) {
      v[0] = q;
      z[0] = -kFar;
      z[1] = kFar;
      k = 0;
      continue;
    }
    ++k;
    v[static_cast<std::size_t>(k)] = q;
    z[static_cast<std::size_t>(k)] = s;
    z[static_cast<std::size_t>(k) + 1] = kFar;
  }
  // Both q and the bounds in z ascend, so k only moves forward.
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[static_cast<std::size_t>(k) + 1] < static_cast<float>(q)) ++k;
    const int p = v[static_cast<std::size_t>(k)];
    d[q] = static_cast<float>(q - p) * (q - p) + f[p];
  }
}

// Distance (not squared) from every pixel to the nearest pixel where `inside` holds.
std::vector<float> distance_to(const Field& mask, bool inside) {
  const int w = mask.width, h = mask.height;
  std::vector<float> grid(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < grid.size(); ++i)
    grid[i] = ((mask.values[i] >= 0.5f) == inside) ? 0.0f : kFar;
  std::vector<float> in(static_cast<std::size_t>(std::max(w, h))), out(in.size());
  std::vector<int> v;
  std::vector<float> z;
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) in[static_cast<std::size_t>(y)] = grid[static_cast<std::size_t>(y) * w + x];
    transform_line(in.data(), out.data(), h, v, z);
    for (int y = 0; y < h; ++y) grid[static_cast<std::size_t>(y) * w + x] = out[static_cast<std::size_t>(y)];
  }
  // Column results are the costs here, so the squares add: 4 down and 3 across give 16 + 9 = 25,
  // root 5.
  for (int y = 0; y < h; ++y) {
    float* row = grid.data() + static_cast<std::size_t>(y) * w;
    std::copy(row, row + w, in.begin());
    transform_line(in.data(), out.data(), w, v, z);
    std::copy(out.begin(), out.begin() + w, row);
  }
  for (float& value : grid) value = std::sqrt(value);
  return grid;
}

}  // namespace

Field coverage_of(const engine::Image& image) {
  Field field{image.width, image.height, {}};
  field.values.resize(static_cast<std::size_t>(image.width) * image.height);
  const int channels = image.channels();
  const int offset = image.format == engine::ImageFormat::Rgba8 ? 3 : 0;
  for (std::size_t i = 0; i < field.values.size(); ++i)
    field.values[i] = image.pixels[i * channels + offset] / 255.0f;
  return field;
}

Field signed_distance(const Field& coverage) {
  Field out{coverage.width, coverage.height, {}};
  if (coverage.values.empty()) return out;
  const std::vector<float> to_inside = distance_to(coverage, true);
  const std::vector<float> to_outside = distance_to(coverage, false);
  out.values.resize(coverage.values.size());
  for (std::size_t i = 0; i < out.values.size(); ++i) {
    const float c = coverage.values[i];
    // A pixel inside is at least half a pixel from the edge; its coverage says how far within.
    float d = c >= 0.5f ? to_outside[i] - 0.5f : -(to_inside[i] - 0.5f);
    // Partly covered pixels take their coverage instead: 0.75 gives 0.25.
    if (c > 0.0f && c < 1.0f) d = c - 0.5f;
    out.values[i] = d;
  }
  return out;
}

}  // namespace assetgen::paint

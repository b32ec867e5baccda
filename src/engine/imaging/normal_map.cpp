#include "engine/imaging/normal_map.hpp"

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/imaging/premultiplied.hpp"

namespace engine {

namespace {

std::vector<float> read_heights(const Image& image) {
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  const std::size_t stride = static_cast<std::size_t>(image.channels());
  std::vector<float> heights(count);
  for (std::size_t i = 0; i < count; ++i) heights[i] = image.pixels[i * stride] / 255.0f;
  return heights;
}

// The pixels a central difference at `i` reads, and how many pixels apart they lie: two
// inside, one at a clamped edge, none on an axis one pixel long.
struct Neighbours {
  int before;
  int after;
  float span;
};

Neighbours neighbours(int i, int length, HeightEdge edge) {
  if (length < 2) return {i, i, 0.0f};
  if (edge == HeightEdge::Wrap)
    return {i == 0 ? length - 1 : i - 1, i == length - 1 ? 0 : i + 1, 2.0f};
  const int before = i == 0 ? 0 : i - 1;
  const int after = i == length - 1 ? length - 1 : i + 1;
  return {before, after, static_cast<float>(after - before)};
}

float slope(float before, float after, float span) {
  return span > 0.0f ? (after - before) / span : 0.0f;
}

// A unit normal's component, -1..1, to the nearest byte of component × 0.5 + 0.5; normalising
// already keeps it in range, so no clamp.
std::uint8_t encode(float component) {
  return static_cast<std::uint8_t>(component * 127.5f + 128.0f);
}

}  // namespace

Image height_to_normal_map(const Image& heights, float bump_strength, HeightEdge edge) {
  if (!imaging_detail::is_well_formed(heights)) return Image{};
  const int width = heights.width, height = heights.height;
  const std::vector<float> h = read_heights(heights);
  const float strength = std::isfinite(bump_strength) ? bump_strength : 0.0f;

  Image normals;
  normals.width = width;
  normals.height = height;
  normals.format = ImageFormat::Rgba8;
  normals.pixels.resize(static_cast<std::size_t>(width) * height * 4);

  // Slopes of one row, the interior in a plain loop the compiler can keep tight.
  std::vector<float> slope_x(static_cast<std::size_t>(width));
  std::vector<float> slope_y(static_cast<std::size_t>(width));
  const Neighbours left = neighbours(0, width, edge);
  const Neighbours right = neighbours(width - 1, width, edge);
  for (int y = 0; y < height; ++y) {
    const Neighbours rows = neighbours(y, height, edge);
    const float* above = h.data() + static_cast<std::size_t>(rows.before) * width;
    const float* below = h.data() + static_cast<std::size_t>(rows.after) * width;
    const float* row = h.data() + static_cast<std::size_t>(y) * width;
    for (int x = 1; x + 1 < width; ++x)
      slope_x[static_cast<std::size_t>(x)] = (row[x + 1] - row[x - 1]) * 0.5f;
    slope_x.front() = slope(row[left.before], row[left.after], left.span);
    slope_x.back() = slope(row[right.before], row[right.after], right.span);
    const float row_scale = rows.span > 0.0f ? 1.0f / rows.span : 0.0f;
    for (int x = 0; x < width; ++x)
      slope_y[static_cast<std::size_t>(x)] = (below[x] - above[x]) * row_scale;

    std::uint8_t* out = normals.pixels.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const float nx = -slope_x[static_cast<std::size_t>(x)] * strength;
      const float ny = -slope_y[static_cast<std::size_t>(x)] * strength;
      const float inverse_length = 1.0f / std::sqrt(nx * nx + ny * ny + 1.0f);
      out[x * 4 + 0] = encode(nx * inverse_length);
      out[x * 4 + 1] = encode(ny * inverse_length);
      out[x * 4 + 2] = encode(inverse_length);
      out[x * 4 + 3] = 255;
    }
  }
  return normals;
}

}  // namespace engine

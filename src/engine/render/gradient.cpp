/*
 * Turns a list of colour stops into a colour at an offset, and bakes such a ramp into a texture on
 * the CPU. Baking maps each pixel centre to an offset, along an axis or by distance from a centre,
 * samples the ramp there and stores the colour as four bytes.
 */
#include "engine/render/gradient.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Color Gradient::sample(float offset) const {
  if (stops.empty()) return Color(0, 0, 0, 0);
  auto sorted = stops;
  // Stability keeps stops with equal offsets in their listed order: with two at 0.5, sampling 0.5
  // gives the first, and anything just above blends away from the second, a hard edge.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (offset <= sorted.front().first) return sorted.front().second;
  if (offset >= sorted.back().first) return sorted.back().second;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (offset <= sorted[i].first) {
      const float span = sorted[i].first - sorted[i - 1].first;
      // Stops at 0.2 and 0.6 sampled at 0.3 give t = 0.25.
      const float t = span > 0 ? (offset - sorted[i - 1].first) / span : 1.0f;
      return sorted[i - 1].second.lerp(sorted[i].second, t);
    }
  }
  return sorted.back().second;
}

std::shared_ptr<Texture> make_gradient_texture(const Gradient& gradient, int width, int height,
                                               GradientFill fill, Vector2 from, Vector2 to) {
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  Image image = Image::filled(width, height, 0);
  const Vector2 axis = to - from;
  // The floors keep the divisions finite when both points coincide.
  const float axis_len2 = std::max(1e-12f, axis.length_squared());
  const float radius = std::max(1e-6f, axis.length());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Vector2 uv((x + 0.5f) / width, (y + 0.5f) / height);
      const float t = fill == GradientFill::Linear ? (uv - from).dot(axis) / axis_len2
                                                   : uv.distance_to(from) / radius;
      const std::uint32_t c = gradient.sample(t).clamped().to_rgba32();
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(c >> 24);
      p[1] = static_cast<std::uint8_t>(c >> 16);
      p[2] = static_cast<std::uint8_t>(c >> 8);
      p[3] = static_cast<std::uint8_t>(c);
    }
  }
  return Texture::from_image(std::move(image));
}

}  // namespace engine

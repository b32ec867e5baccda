#include "feedback/nodes/flower_stamp.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/image.hpp"
#include "feedback/ghost_marks.hpp"

namespace feedback {

namespace {

constexpr int TEXELS = 128;

engine::Image rasterize_flower() {
  engine::Image image = engine::Image::filled(TEXELS, TEXELS, 0xFFFFFF00u);
  const float scale = FLOWER_PETALS.extent / float(TEXELS);
  for (int y = 0; y < TEXELS; ++y) {
    for (int x = 0; x < TEXELS; ++x) {
      const engine::Vector2 p((float(x) + 0.5f) * scale, (float(y) + 0.5f) * scale);
      float coverage = 0.0f;
      for (const engine::Vector2 c : FLOWER_PETALS.centers) {
        // One texel of antialiasing at the petal edge.
        const float edge = (FLOWER_PETALS.radius - p.distance_to(c)) / scale + 0.5f;
        coverage = std::max(coverage, std::clamp(edge, 0.0f, 1.0f));
      }
      const auto index = (static_cast<std::size_t>(y) * TEXELS + std::size_t(x)) * 4 + 3;
      image.pixels[index] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  return image;
}

}  // namespace

std::shared_ptr<engine::Texture> flower_stamp() {
  // Without mipmaps: the ghost reads it with the plain linear filter, which never samples them,
  // and generating them at its first upload made the software rasteriser compile its mipmap
  // code (55-70 ms of the game thread in the first frame of a Porzellan lift).
  static const std::shared_ptr<engine::Texture> stamp =
      engine::Texture::from_image(rasterize_flower());
  return stamp;
}

}  // namespace feedback

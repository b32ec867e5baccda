#include "themes/graphit/toybox/halved_picture.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/os/resource_paths.hpp"

namespace themes::toybox {

engine::Image halve(const engine::Image& image) {
  engine::Image out;
  out.format = image.format;
  out.width = image.width / 2;
  out.height = image.height / 2;
  const int channels = image.channels();
  out.pixels.resize(std::size_t(out.width) * out.height * channels);
  const std::size_t row = std::size_t(image.width) * channels;
  for (int y = 0; y < out.height; ++y) {
    const std::uint8_t* top = image.pixels.data() + std::size_t(2 * y) * row;
    const std::uint8_t* bottom = top + row;
    std::uint8_t* to = out.pixels.data() + std::size_t(y) * out.width * channels;
    for (int x = 0; x < out.width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const std::size_t left = std::size_t(2 * x) * channels + c;
        const int sum = top[left] + top[left + channels] + bottom[left] + bottom[left + channels];
        to[std::size_t(x) * channels + c] = std::uint8_t((sum + 2) / 4);
      }
    }
  }
  return out;
}

std::shared_ptr<engine::Texture> load_halved_on_use(std::string_view path) {
  // The whole picture only for its size (and the placeholder, should the file be unusable).
  std::shared_ptr<engine::Texture> whole = engine::load_texture_on_use(path);
  if (!whole || whole->is_placeholder() || whole->width() < 2 || whole->height() < 2) return whole;
  const int width = whole->width() / 2, height = whole->height() / 2;
  return engine::Texture::on_first_use(
      width, height, false, [file = engine::resolve_resource_path(path), width, height] {
        const auto bytes = engine::read_file_bytes(file);
        std::optional<engine::Image> image = bytes ? engine::decode_image(*bytes) : std::nullopt;
        if (!image || image->format == engine::ImageFormat::Rgba32F) {
          // Changed since its size was read: a flat grey of that size keeps the layout.
          engine::push_warning("Image could not be decoded: " + file);
          return engine::Image::filled(width, height, 0x808080ffu);
        }
        return halve(*image);
      });
}

}  // namespace themes::toybox

#include "themes/graphit/toybox/halved_picture.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/os/resource_paths.hpp"

namespace themes::toybox {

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

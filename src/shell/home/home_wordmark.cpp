#include "shell/home/home_wordmark.hpp"

#include <array>
#include <atomic>
#include <cctype>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/os/base64.hpp"
#include "engine/render/image.hpp"
#include "shell/home/butter_wordmark.hpp"

namespace shell {
namespace {

// Counted where the pixels are made, which may be a warm-up's worker.
std::atomic<int> decodes = 0;

// The PNG's size from the Base64 of its first 24 bytes (signature and header).
std::optional<std::array<int, 2>> png_size(std::string_view base64) {
  std::string head;
  for (const char c : base64) {
    if (head.size() == 32) break;
    if (!std::isspace(static_cast<unsigned char>(c))) head += c;
  }
  const auto bytes = engine::base64_decode(head);
  return bytes ? engine::image_size(*bytes) : std::nullopt;
}

}  // namespace

std::shared_ptr<engine::Texture> decode_wordmark(std::string_view base64) {
  const auto size = png_size(base64);
  if (!size) {
    engine::push_error("PNG from Base64 text could not be decoded");
    return engine::make_placeholder_texture();
  }
  // Decoded when first drawn: at a first launch the data page covers the home page.
  const int width = (*size)[0], height = (*size)[1];
  return engine::Texture::on_first_use(width, height, false,
                                       [base64 = std::string(base64), width, height] {
    ++decodes;
    const auto bytes = engine::base64_decode(base64);
    auto image = bytes ? engine::decode_png(*bytes) : std::nullopt;
    if (image && image->width == width && image->height == height &&
        image->format == engine::ImageFormat::Rgba8) {
      return std::move(*image);
    }
    engine::push_error("PNG from Base64 text could not be decoded");
    return engine::Image::filled(width, height, 0x808080FFu);
  });
}

const std::shared_ptr<engine::Texture>& butter_wordmark() {
  static const std::shared_ptr<engine::Texture> texture = decode_wordmark(BUTTER_WORDMARK_PNG);
  return texture;
}

int butter_wordmark_decodes() {
  return decodes;
}

engine::TextureRect* create_home_wordmark(engine::Control& page,
                                          std::shared_ptr<engine::Texture> texture,
                                          std::string_view brand) {
  auto picture = std::make_unique<engine::TextureRect>();
  picture->set_name("HomeWordmark");
  picture->set_texture(std::move(texture));
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::KeepAspectCentered);
  picture->set_mouse_filter(engine::MouseFilter::Ignore);
  picture->set_texture_filter(engine::TextureFilter::Linear);
  picture->set_accessibility_name(std::string(brand));
  engine::TextureRect* placed = page.add_child(std::move(picture));
  placed->set_position(HOME_WORDMARK_RECT.position);
  placed->set_size(HOME_WORDMARK_RECT.size);
  return placed;
}

}  // namespace shell

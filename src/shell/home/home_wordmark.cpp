#include "shell/home/home_wordmark.hpp"

#include <atomic>
#include <string>

#include "shell/home/butter_wordmark.hpp"

namespace shell {
namespace {

// Counted where the pixels are made, which may be a warm-up's worker.
std::atomic<int> decodes = 0;

}  // namespace

std::shared_ptr<engine::Texture> decode_wordmark(std::string_view base64) {
  // Decoded when first drawn: at a first launch the data page covers the home page.
  return engine::texture_from_base64_png(base64, [] { ++decodes; });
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

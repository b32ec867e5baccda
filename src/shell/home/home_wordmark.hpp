#pragma once
// The home wordmark: the embedded image, one texture every home page shares, decoded when first
// drawn, shown by the picture `HomeWordmark` (600 x 270 at (60, 26), aspect kept).

#include <memory>
#include <string_view>

#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"

namespace shell {

inline constexpr engine::Rect2 HOME_WORDMARK_RECT{{60, 26}, {600, 270}};

// The texture of the embedded wordmark (`butter_wordmark`), made on the first call; its pixels
// are decoded when first read (its upload). A constant without a PNG header gives the
// placeholder texture and one engine error, once; one whose pixels do not decode, a grey picture
// of its size and one engine error.
const std::shared_ptr<engine::Texture>& butter_wordmark();
// How often this process decoded the embedded wordmark's pixels.
int butter_wordmark_decodes();
// A texture of Base64 PNG text, decoded when its pixels are first read; as `butter_wordmark`
// when it does not decode.
std::shared_ptr<engine::Texture> decode_wordmark(std::string_view base64);

// `_create_home_wordmark`: the picture on `page` showing `texture`, no material, named
// `HomeWordmark`, with the brand name as its accessibility name.
engine::TextureRect* create_home_wordmark(engine::Control& page,
                                          std::shared_ptr<engine::Texture> texture,
                                          std::string_view brand);

}  // namespace shell

#pragma once
// `ButterGlyphs`: the menu icons, each a small vector image built in code as SVG text in a
// 100 by 100 view box and rasterised, in one of three styles: the default sculpted look (300 px:
// a soft shadow, a gradient body with its outline and a thin highlight), "flat" (192 px, the
// shape in the tint) and "paper" (192 px, a faint fill outlined twice like a pencil line).
// Kinds: "play", "sound", "vibration", "motion", "home", "replay", "back", "close", "bars",
// "trophy", "gear"; any other kind gives a fully transparent image.
//
// Textures are cached by kind, tint (with its alpha) and style, and never dropped; each is
// rasterised when first drawn (or its pixels first read). Only the colour channels reach the
// image; the alpha still keys the cache. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace shell {

class ButterGlyphs {
 public:
  static constexpr engine::Color DEFAULT_TINT = engine::Color::hex_rgb(0x63334E);
  static constexpr int DEFAULT_PIXELS = 300;
  static constexpr int FLAT_PIXELS = 192;

  static std::shared_ptr<engine::Texture> texture(std::string_view kind,
                                                  engine::Color tint = DEFAULT_TINT,
                                                  std::string_view style = "");
  // The SVG text of a glyph in a style; the default style's soft shadow is added below it when
  // `texture` rasterises it.
  static std::string svg(std::string_view kind, engine::Color tint, std::string_view style);
  // The cache key: kind, tint as eight hexadecimal digits (RRGGBBAA), style, joined.
  static std::string cache_key(std::string_view kind, engine::Color tint, std::string_view style);
  static std::size_t cache_size();
};

}  // namespace shell

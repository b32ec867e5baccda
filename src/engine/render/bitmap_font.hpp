#pragma once
// Bitmap fonts in the text .fnt format: glyph rectangles on page textures, drawn with nearest
// filtering so pixel lettering stays hard at any scale.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font.hpp"

namespace engine {

class BitmapFont : public Font {
 public:
  struct Char {
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
  };

  // Pages are loaded relative to the file's folder. Null (with an engine error) when the file
  // is missing or has no glyphs.
  static std::shared_ptr<BitmapFont> load(const std::string& path);
  // From .fnt text with the page textures given in page order (tests, generated fonts).
  static std::shared_ptr<BitmapFont> parse(std::string_view text,
                                           std::vector<std::shared_ptr<Texture>> pages);

  ShapedLine shape(std::string_view utf8, float size) const override;
  float ascent(float size) const override;
  float descent(float size) const override;
  bool has_glyph(char32_t c) const override { return chars_.count(c) != 0; }
  bool glyph_image(std::uint32_t glyph, float pixel_size, float outline_px,
                   GlyphImage& out) const override;

  int native_size() const { return size_; }
  const std::vector<std::string>& page_files() const { return page_files_; }

 private:
  BitmapFont() = default;
  int size_ = 16, line_height_ = 16, base_ = 12;
  std::map<char32_t, Char> chars_;
  std::map<std::pair<char32_t, char32_t>, int> kerning_;
  std::vector<std::shared_ptr<Texture>> pages_;
  std::vector<std::string> page_files_;
};

}  // namespace engine

#pragma once
// Fonts: vector fonts shaped with HarfBuzz and rasterised with FreeType into a shared growing
// atlas, and bitmap fonts in the .fnt text format. Sizes are in logical units; the renderer
// rasterises at size times the on-screen scale so text stays crisp at every layout scale.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine {

class Font;

struct ShapedGlyph {
  const Font* font = nullptr;  // the font in the fallback chain that supplies the glyph
  std::uint32_t glyph = 0;
  float x = 0, y = 0;  // pen position of the glyph origin, y down, baseline at 0
  float advance = 0;
  std::uint32_t cluster = 0;  // byte offset of the source character
};

struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;
  float width = 0;
};

// Where a rasterised glyph lies in its texture and how to place it (pixels at `pixel_size`).
struct GlyphImage {
  Texture* texture = nullptr;
  int x = 0, y = 0, w = 0, h = 0;  // texel rectangle
  float left = 0, top = 0;         // offset of the bitmap's top-left from the origin, y down
  float texel_scale = 1;           // logical pixels per texel at the requested size
  bool nearest = false;            // bitmap fonts keep their pixels hard
};

class Font {
 public:
  virtual ~Font() = default;
  // Shapes one line (no line breaking), using the fallback chain per character.
  virtual ShapedLine shape(std::string_view utf8, float size) const = 0;
  virtual float ascent(float size) const = 0;
  virtual float descent(float size) const = 0;  // positive, below the baseline
  // Whether this font itself (not its fallbacks) has a glyph for the character.
  virtual bool has_glyph(char32_t c) const = 0;
  // Rasterises (or finds) a glyph at `pixel_size` device pixels with an outline of
  // `outline_px` pixels (0 for the fill). Returns false for empty glyphs such as spaces.
  virtual bool glyph_image(std::uint32_t glyph, float pixel_size, float outline_px,
                           GlyphImage& out) const = 0;

  float line_height(float size) const { return ascent(size) + descent(size); }
  float measure_width(std::string_view utf8, float size) const { return shape(utf8, size).width; }
};

// A variable-axis vector font. Variations share the font bytes.
struct FontVariation {
  float weight = 0;    // OpenType 'wght'; 0 keeps the default
  float width = 0;     // OpenType 'wdth'; 0 keeps the default
  float slant = 0;     // synthetic shear, x += slant * height
  float embolden = 0;  // synthetic embolden, in fractions of the size (0.02 is a light touch)
};

class VectorFont : public Font {
 public:
  // nullptr (with an engine error) when the bytes are not a font.
  static std::shared_ptr<VectorFont> from_memory(std::vector<std::uint8_t> bytes, std::string name);
  static std::shared_ptr<VectorFont> from_file(const std::string& path);
  ~VectorFont() override;

  std::shared_ptr<VectorFont> with_variation(const FontVariation& variation) const;
  const FontVariation& variation() const { return variation_; }
  // Tried in order for characters this font lacks.
  void set_fallbacks(std::vector<std::shared_ptr<Font>> fallbacks);
  const std::vector<std::shared_ptr<Font>>& fallbacks() const { return fallbacks_; }
  const std::string& name() const { return name_; }

  ShapedLine shape(std::string_view utf8, float size) const override;
  float ascent(float size) const override;
  float descent(float size) const override;
  bool has_glyph(char32_t c) const override;
  bool glyph_image(std::uint32_t glyph, float pixel_size, float outline_px,
                   GlyphImage& out) const override;

  struct Impl;

 private:
  VectorFont() = default;
  void shape_run(std::string_view utf8, std::size_t byte_offset, float size,
                 ShapedLine& line) const;
  std::shared_ptr<Impl> impl_;
  FontVariation variation_;
  std::vector<std::shared_ptr<Font>> fallbacks_;
  std::string name_;
};

// The pixel size vector glyphs are rasterised at for a requested size (a whole one; from 48 px
// an even one, from 96 px a multiple of 4); they are drawn scaled by the difference.
float quantised_glyph_size(float pixel_size);

// The interface font (embedded Fredoka at weight 600 / width 100 with the Latin Extended file
// and DejaVu Sans behind it). On a damaged embedding it reports the engine error and returns
// the fallback font without caching, so the next call tries again.
std::shared_ptr<Font> game_font();
// The interface font at another weight, optionally slanted (the lettering atlases).
std::shared_ptr<Font> game_font_variation(float weight, float slant = 0, float embolden = 0);
// DejaVu Sans from the system, or nullptr.
std::shared_ptr<Font> system_fallback_font();
// The font used when nothing else is set: the game font if it loads, else DejaVu Sans.
std::shared_ptr<Font> default_font();

// Decodes UTF-8, replacing malformed bytes with U+FFFD.
std::u32string utf8_to_utf32(std::string_view utf8);
std::string utf32_to_utf8(std::u32string_view text);
// Full Unicode upper-casing for the interface languages ("ü" → "Ü", "ß" → "SS").
std::string to_upper(std::string_view utf8);

}  // namespace engine

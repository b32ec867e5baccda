#pragma once
// The interface typeface (a variable TrueType font with a weight axis) for the glyph atlases and
// the lettered art. The file is read and checked once; every thread opens faces of its own,
// since a FreeType face must not be shared between threads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.hpp"

namespace assetgen {

// A rendered glyph: coverage 0..255 (L8) and where its top-left pixel sits relative to the pen
// position on the baseline (y down).
struct GlyphBitmap {
  engine::Image coverage;
  int left = 0;
  int top = 0;
  double advance = 0.0;  // pixels
};

// One glyph of a laid-out line: its outline as SVG path data (pixels, y down, already moved to
// its pen position) and its advance.
struct PlacedGlyph {
  char32_t code = 0;
  std::string path;
  double x = 0.0;
  double advance = 0.0;
};

class FontFace;

class InterfaceFont {
 public:
  // Reads and checks the file: it must be a font FreeType opens, with a "wght" axis. The error
  // names the file.
  static std::optional<InterfaceFont> load(const std::string& path, std::string& error);

  const std::string& path() const { return path_; }
  // A face at these axis values (weight, width in per cent), for the calling thread only.
  std::unique_ptr<FontFace> face(double weight, double width = 100.0) const;

 private:
  std::string path_;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool has_glyph(char32_t code) const;
  // Advance of one character at `pixel_size`, unhinted.
  double advance(char32_t code, double pixel_size) const;
  // The glyph rasterised at `pixel_size`, its outline first scaled by `scale_x` across.
  GlyphBitmap render(char32_t code, double pixel_size, double scale_x = 1.0) const;
  // A line of text shaped with kerning, as outlines at `pixel_size` from pen x = 0.
  std::vector<PlacedGlyph> layout(std::u32string_view text, double pixel_size) const;
  // Ascender and descender (positive, pixels).
  double ascender(double pixel_size) const;
  double descender(double pixel_size) const;

 private:
  friend class InterfaceFont;
  FontFace() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace assetgen

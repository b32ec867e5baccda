#pragma once
// Splitting a glyph's SVG outline into its contours, to colour parts of a letter apart (the dot
// of an i).

#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct Bounds {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};

struct GlyphContours {
  std::vector<std::string> paths;  // one closed "M...Z" run each
  std::vector<Bounds> bounds;      // of each contour's points
  std::size_t topmost = 0;         // the contour whose top lies highest
};

GlyphContours split_contours(std::string_view path);

}  // namespace assetgen

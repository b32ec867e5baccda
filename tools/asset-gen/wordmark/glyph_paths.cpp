/*
 * Cuts an SVG path before each M and gives every piece its closing Z and the bounds of its points,
 * noting on the way which one lies highest.
 */
#include "wordmark/glyph_paths.hpp"

#include <cctype>
#include <cstdlib>

namespace assetgen {

GlyphContours split_contours(std::string_view path) {
  GlyphContours out;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t next = path.find('M', start + 1);
    if (next == std::string_view::npos) next = path.size();
    const std::string contour(path.substr(start, next - start));
    Bounds b;
    // Every number pair of the contour is a point (controls included, which only widens it).
    std::vector<double> numbers;
    const char* p = contour.c_str();
    while (*p != '\0') {
      if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '.') {
        char* end = nullptr;
        numbers.push_back(std::strtod(p, &end));
        p = end;
      } else {
        ++p;
      }
    }
    // The pairing relies on commands that take x and y together; a single-coordinate H or V would
    // swap the axes of what follows.
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
      b.x0 = std::min(b.x0, numbers[i]), b.x1 = std::max(b.x1, numbers[i]);
      b.y0 = std::min(b.y0, numbers[i + 1]), b.y1 = std::max(b.y1, numbers[i + 1]);
    }
    std::string closed = contour;
    if (closed.back() != 'Z') closed += "Z";
    out.paths.push_back(closed);
    out.bounds.push_back(b);
    // Y grows downward, so the smallest y0 is the highest. Among equals the first contour stays.
    if (b.y0 < out.bounds[out.topmost].y0) out.topmost = out.bounds.size() - 1;
    start = next;
  }
  return out;
}

}  // namespace assetgen

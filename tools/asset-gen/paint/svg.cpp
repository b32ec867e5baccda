#include "paint/svg.hpp"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "engine/imaging/svg_raster.hpp"

namespace assetgen::paint {

std::string svg_document(int width, int height, std::string_view body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
         "\">" + std::string(body) + "</svg>";
}

Canvas rasterize(std::string_view svg, int width, int height) {
  // librsvg and cairo keep caches of their own that several threads must not fill at once; one
  // document at a time, the modules' other work goes on around it.
  static std::mutex rasteriser;
  engine::Image image;
  {
    std::lock_guard lock(rasteriser);
    image = engine::rasterize_svg_to_size(svg, width, height);
  }
  return Canvas::from_image(image);
}

std::string num(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", std::abs(value) < 0.005 ? 0.0 : value);
  return buffer;
}

std::string css(Color color) {
  char buffer[8];
  auto byte = [](float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
  return buffer;
}

std::string point(double x, double y) {
  return num(x) + " " + num(y);
}

}  // namespace assetgen::paint

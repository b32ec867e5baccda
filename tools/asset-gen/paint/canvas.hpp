#pragma once
// The drawing surface of the art modules: floating-point RGBA, premultiplied, in sRGB values
// 0..1. Pictures are built from per-pixel functions (signed distance shapes, noise, lighting),
// rasterised SVG and blurred layers, and turned into 8-bit images at the end.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/image.hpp"

namespace assetgen::paint {

// A straight (not premultiplied) colour.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
};

Color hex(std::uint32_t rgb, float alpha = 1.0f);
Color mix(Color a, Color b, float t);
Color lighten(Color c, float t);  // toward white, alpha kept
Color darken(Color c, float t);   // toward black, alpha kept
Color with_alpha(Color c, float a);
Color scale_rgb(Color c, float k);
// sRGB channel value to linear light and back.
float to_linear(float v);
float to_srgb(float v);

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Color fill = {});
  static Canvas from_image(const engine::Image& image);

  int width() const { return width_; }
  int height() const { return height_; }

  Color get(int x, int y) const;  // straight
  void set(int x, int y, Color c);
  // Composites `c` over the pixel.
  void blend(int x, int y, Color c);

  // Every pixel set from a function of its centre (x + 0.5, y + 0.5).
  void fill(const std::function<Color(float x, float y)>& shader);
  // The function's colour composited over every pixel.
  void paint(const std::function<Color(float x, float y)>& shader);
  // The same over the pixels of the rectangle [x0, x1) x [y0, y1) only (clipped).
  void paint(int x0, int y0, int x1, int y1, const std::function<Color(float x, float y)>& shader);
  // `top` composited over this canvas with its top-left at (x, y).
  void draw(const Canvas& top, int x = 0, int y = 0, float opacity = 1.0f);
  // Multiplies the alpha (and premultiplied colour) by a mask function 0..1.
  void mask(const std::function<float(float x, float y)>& coverage);

  // Box-approximated gaussian blur (three passes), premultiplied.
  Canvas blurred(float sigma) const;
  Canvas cropped(int x, int y, int width, int height) const;
  // Nearest-neighbour enlargement by a whole factor (pixel art).
  Canvas enlarged(int factor) const;

  // 8-bit straight RGBA with a small fixed dither, so gradients show no bands.
  engine::Image to_image() const;

  const std::vector<float>& data() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<float> pixels_;  // premultiplied RGBA
};

}  // namespace assetgen::paint

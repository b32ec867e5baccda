/*
 * Stores, composites, filters and exports the pixels of a drawing surface. Straight colours are
 * multiplied by their alpha on the way in, compositing, masks and blurs then treat all four
 * channels alike, and get and to_image divide by alpha on the way out. Shader-driven work over the
 * whole canvas is split into row bands that may run on several threads, so the functions passed in
 * must bear being called at the same time. Values may exceed 1 in between; the export clamps them.
 */
#include "paint/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace assetgen::paint {
namespace {

float clamp01(float v) {
  return std::max(0.0f, std::min(v, 1.0f));
}

// One pass of a running-sum box filter of radius r along rows (stride 4 per pixel).
void box_pass(const std::vector<float>& src, std::vector<float>& dst, int width, int height, int r,
              bool horizontal) {
  const int n = horizontal ? width : height;
  const int lines = horizontal ? height : width;
  // The divisor stays the full window even where part of it lies outside, so the outside counts as
  // transparent and edges fade: with r = 1, a row of ones starts with 2/3.
  const float scale = 1.0f / (2 * r + 1);
  for (int line = 0; line < lines; ++line) {
    auto index = [&](int i) {
      const int x = horizontal ? i : line, y = horizontal ? line : i;
      return (static_cast<std::size_t>(y) * width + x) * 4;
    };
    float sum[4] = {0, 0, 0, 0};
    for (int i = -r; i <= r; ++i) {
      if (i < 0 || i >= n) continue;
      for (int c = 0; c < 4; ++c) sum[c] += src[index(i) + c];
    }
    for (int i = 0; i < n; ++i) {
      for (int c = 0; c < 4; ++c) dst[index(i) + c] = sum[c] * scale;
      // Sliding the window by one pixel drops one sample and adds one, so the cost per pixel does
      // not grow with r. With r = 1, going from pixel 0 to 1 drops nothing (-1 is outside) and
      // adds pixel 2.
      const int leave = i - r, enter = i + r + 1;
      if (leave >= 0) for (int c = 0; c < 4; ++c) sum[c] -= src[index(leave) + c];
      if (enter < n) for (int c = 0; c < 4; ++c) sum[c] += src[index(enter) + c];
    }
  }
}

// Fixed ordered dither in -0.5..0.5 of one 8-bit step.
float dither(int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The 16 offsets run from -0.469 to 0.469 and average zero, so dithering does not shift the
  // overall brightness.
  return (kBayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f;
}

// Runs `rows(y0, y1)` over bands of rows on a few threads. Pictures are pure functions of the
// pixel, so bands can be drawn in any order and the result does not depend on the split.
void parallel_rows(int height, int width, const std::function<void(int, int)>& rows) {
  const long pixels = static_cast<long>(width) * height;
  // Small pictures stay on the calling thread; larger ones use half the processor count, at most
  // 4. 16 processors give 4 threads, 2 give one.
  const int threads = pixels < 150000 ? 1 : static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency() / 2)));
  if (threads <= 1) {
    rows(0, height);
    return;
  }
  std::vector<std::thread> pool;
  // Rounded up so that the bands cover every row: 5 rows on 4 threads make bands of 2, 2 and 1,
  // and the fourth is empty and gets no thread.
  const int band = (height + threads - 1) / threads;
  for (int t = 0; t < threads; ++t) {
    const int y0 = t * band, y1 = std::min(height, y0 + band);
    if (y0 < y1) pool.emplace_back(rows, y0, y1);
  }
  // The bands refer to the caller's locals, so all of them must end before this returns.
  for (auto& thread : pool) thread.join();
}

}  // namespace

Color hex(std::uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}
// t is not clamped, and alpha is mixed along with the straight colour.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color lighten(Color c, float t) {
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}
Color darken(Color c, float t) {
  return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a};
}
Color with_alpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}
Color scale_rgb(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
namespace {

// The two transfer curves as tables, read with linear interpolation: the art modules call them
// for every pixel they light.
constexpr int kCurveSteps = 4096;

// The extra entry gives the last step a right-hand neighbour to interpolate towards.
struct Curves {
  float linear[kCurveSteps + 1];
  float srgb[kCurveSteps + 1];
  Curves() {
    for (int i = 0; i <= kCurveSteps; ++i) {
      const float v = static_cast<float>(i) / kCurveSteps;
      linear[i] = v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
      srgb[i] = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    }
  }
};

const Curves& curves() {
  // Built on the first call; the language makes that initialisation safe when several bands get
  // here at once.
  static const Curves table;
  return table;
}

float lookup(const float* table, float v) {
  const float x = clamp01(v) * kCurveSteps;
  // At v = 1, x is 4096; the cap makes i 4095 with a fraction of 1, which yields the last entry
  // without reading past it.
  const int i = std::min(static_cast<int>(x), kCurveSteps - 1);
  return table[i] + (table[i + 1] - table[i]) * (x - i);
}

}  // namespace

float to_linear(float v) {
  return lookup(curves().linear, v);
}
float to_srgb(float v) {
  return lookup(curves().srgb, v);
}

Canvas::Canvas(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.r * fill.a;
    pixels_[i + 1] = fill.g * fill.a;
    pixels_[i + 2] = fill.b * fill.a;
    pixels_[i + 3] = fill.a;
  }
}

Canvas Canvas::from_image(const engine::Image& image) {
  Canvas canvas(image.width, image.height);
  const int channels = image.channels();
  for (int i = 0; i < image.width * image.height; ++i) {
    const std::uint8_t* p = &image.pixels[static_cast<std::size_t>(i) * channels];
    // Images without four channels are read as opaque grey from their first byte.
    const float a = channels == 4 ? p[3] / 255.0f : 1.0f;
    const float r = p[0] / 255.0f, g = channels == 4 ? p[1] / 255.0f : r, b = channels == 4 ? p[2] / 255.0f : r;
    float* q = &canvas.pixels_[static_cast<std::size_t>(i) * 4];
    q[0] = r * a, q[1] = g * a, q[2] = b * a, q[3] = a;
  }
  return canvas;
}

// The position must lie inside the canvas, here and in set; only blend checks it.
Color Canvas::get(int x, int y) const {
  const float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  // A clear pixel has no colour to recover, and dividing by its alpha would divide by zero.
  if (p[3] <= 0.0f) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::set(int x, int y, Color c) {
  float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = c.r * c.a, p[1] = c.g * c.a, p[2] = c.b * c.a, p[3] = c.a;
}

void Canvas::blend(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a <= 0.0f) return;
  float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  // Half-opaque white over opaque black gives 0.5 in each colour and 0.5 + 1 * 0.5 = 1 in alpha.
  const float a = clamp01(c.a), keep = 1.0f - a;
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void Canvas::fill(const std::function<Color(float, float)>& shader) {
  parallel_rows(height_, width_, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width_; ++x) set(x, y, shader(x + 0.5f, y + 0.5f));
  });
}

void Canvas::paint(const std::function<Color(float, float)>& shader) {
  parallel_rows(height_, width_, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width_; ++x) blend(x, y, shader(x + 0.5f, y + 0.5f));
  });
}

void Canvas::paint(int x0, int y0, int x1, int y1, const std::function<Color(float, float)>& shader) {
  // Clipping first leaves an empty range for a rectangle wholly outside. This overload runs on the
  // calling thread alone.
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width_), y1 = std::min(y1, height_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) blend(x, y, shader(x + 0.5f, y + 0.5f));
}

void Canvas::draw(const Canvas& top, int ox, int oy, float opacity) {
  for (int y = 0; y < top.height_; ++y) {
    const int ty = oy + y;
    if (ty < 0 || ty >= height_) continue;
    for (int x = 0; x < top.width_; ++x) {
      const int tx = ox + x;
      if (tx < 0 || tx >= width_) continue;
      const float* s = &top.pixels_[(static_cast<std::size_t>(y) * top.width_ + x) * 4];
      float* d = &pixels_[(static_cast<std::size_t>(ty) * width_ + tx) * 4];
      // Opacity scales the source's alpha as well as its colour: alpha 0.8 at opacity 0.5 covers
      // 0.4 and keeps 0.6 of what lies below.
      const float keep = 1.0f - s[3] * opacity;
      for (int c = 0; c < 4; ++c) d[c] = s[c] * opacity + d[c] * keep;
    }
  }
}

void Canvas::mask(const std::function<float(float, float)>& coverage) {
  parallel_rows(height_, width_, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width_; ++x) {
        const float k = clamp01(coverage(x + 0.5f, y + 0.5f));
        float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        // Scaling all four channels by the same factor fades the pixel while its straight colour
        // stays the same.
        for (int c = 0; c < 4; ++c) p[c] *= k;
      }
  });
}

// The size stays the same, so blur that spreads past the border is lost. Sigma 4 gives sqrt(65) /
// 2 = 4.03, hence radius 4 and a window of 9 pixels.
Canvas Canvas::blurred(float sigma) const {
  Canvas out = *this;
  if (sigma <= 0.0f) return out;
  // Three box passes of this radius approximate the gaussian.
  const int r = std::max(1, static_cast<int>(std::lround(std::sqrt(4.0f * sigma * sigma + 1.0f) / 2.0f)));
  // box_pass still reads source samples behind the pixel it writes, so it cannot work in place;
  // rows go into tmp and columns come back.
  std::vector<float> tmp(pixels_.size());
  for (int pass = 0; pass < 3; ++pass) {
    box_pass(out.pixels_, tmp, width_, height_, r, true);
    box_pass(tmp, out.pixels_, width_, height_, r, false);
  }
  return out;
}

Canvas Canvas::cropped(int x0, int y0, int width, int height) const {
  Canvas out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int sx = x0 + x, sy = y0 + y;
      // Pixels outside the source stay transparent, so a crop can also pad: x0 = -2 leaves two
      // clear columns on the left.
      if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
      const float* s = &pixels_[(static_cast<std::size_t>(sy) * width_ + sx) * 4];
      std::copy(s, s + 4, &out.pixels_[(static_cast<std::size_t>(y) * width + x) * 4]);
    }
  return out;
}

Canvas Canvas::enlarged(int factor) const {
  Canvas out(width_ * factor, height_ * factor);
  for (int y = 0; y < out.height_; ++y)
    for (int x = 0; x < out.width_; ++x) {
      // Whole-number division repeats each source pixel: with factor 3, columns 0 to 2 all read
      // source column 0.
      const float* s = &pixels_[(static_cast<std::size_t>(y / factor) * width_ + x / factor) * 4];
      std::copy(s, s + 4, &out.pixels_[(static_cast<std::size_t>(y) * out.width_ + x) * 4]);
    }
  return out;
}

engine::Image Canvas::to_image() const {
  engine::Image image = engine::Image::filled(width_, height_, 0);
  parallel_rows(height_, width_, [&](int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < width_; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
      const float a = clamp01(pixels_[i + 3]);
      // Clear pixels keep the zeros the image was filled with, which also avoids dividing by zero
      // below.
      if (a <= 0.0f) continue;
      const float d = dither(x, y);
      auto byte = [d](float v) {
        // Adding 0.5 before floor rounds, and d moves the threshold: 100.3 becomes 101 at 5 of the
        // 16 dither positions and 100 at the rest. Since d stays within half a step, a value that
        // is already whole comes out unchanged.
        return static_cast<std::uint8_t>(std::clamp(std::floor(clamp01(v) * 255.0f + 0.5f + d), 0.0f, 255.0f));
      };
      std::uint8_t* q = &image.pixels[i];
      for (int c = 0; c < 3; ++c) q[c] = byte(pixels_[i + c] / a);
      q[3] = byte(a);
    }
  });
  return image;
}

}  // namespace assetgen::paint

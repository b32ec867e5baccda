/*
 * Draws hard-edged shapes by deciding for whole pixels whether they are covered and blending the
 * colour in, with no partial coverage. Panels are stacks of round_rect calls and letters are
 * stacks of rect calls, so both inherit the clipping to the canvas done there.
 */
#include "retro/pixel_art.hpp"

#include <algorithm>
#include <cmath>

#include "lcd_font/lcd_glyphs.hpp"

namespace assetgen::pixel {
namespace {

bool in_round_rect(float px, float py, int x, int y, int w, int h, int r) {
  // The nearest point of the rectangle shrunk by r is the centre of the corner's circle.
  // std::clamp needs its low bound not above the high one, so 2 * r must not exceed w or h. At r =
  // 2 the corner pixel's squared distance is 4.5, over the limit of 4.25, so it is left out.
  const float cx = std::clamp(px, static_cast<float>(x + r), static_cast<float>(x + w - r));
  const float cy = std::clamp(py, static_cast<float>(y + r), static_cast<float>(y + h - r));
  return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= static_cast<float>(r * r) + 0.25f;
}

}  // namespace

void rect(Canvas& c, int x, int y, int w, int h, Color color) {
  for (int j = std::max(y, 0); j < std::min(y + h, c.height()); ++j)
    for (int i = std::max(x, 0); i < std::min(x + w, c.width()); ++i) c.blend(i, j, color);
}

void round_rect(Canvas& c, int x, int y, int w, int h, int r, Color color) {
  for (int j = std::max(y, 0); j < std::min(y + h, c.height()); ++j)
    for (int i = std::max(x, 0); i < std::min(x + w, c.width()); ++i)
      if (in_round_rect(i + 0.5f, j + 0.5f, x, y, w, h, r)) c.blend(i, j, color);
}

void disc(Canvas& c, float cx, float cy, float r, Color color) {
  for (int j = static_cast<int>(cy - r - 1); j <= static_cast<int>(cy + r + 1); ++j)
    for (int i = static_cast<int>(cx - r - 1); i <= static_cast<int>(cx + r + 1); ++i) {
      const float dx = i + 0.5f - cx, dy = j + 0.5f - cy;
      if (dx * dx + dy * dy <= r * r) c.blend(i, j, color);
    }
}

void line(Canvas& c, int x0, int y0, int x1, int y1, Color color) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1, dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (true) {
    c.blend(x0, y0, color);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use the error from before the step, so x and y can move together. From (0,0) to
    // (3,1) the pixels are (0,0), (1,0), (2,1), (3,1).
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void bevel(Canvas& c, int x, int y, int w, int h, int r, Color base, Color light, Color dark, Color outline) {
  if (outline.a > 0) round_rect(c, x - 1, y - 1, w + 2, h + 2, r + 1, outline);
  // Each layer leaves a strip of the one below showing: `light` stops one pixel short at the right
  // and bottom, then `base` uncovers it at the top and left.
  round_rect(c, x, y, w, h, r, dark);
  round_rect(c, x, y, w - 1, h - 1, r, light);
  round_rect(c, x + 1, y + 1, w - 2, h - 2, std::max(r - 1, 0), base);
}

void inset(Canvas& c, int x, int y, int w, int h, int r, Color base, Color light, Color dark) {
  round_rect(c, x, y, w, h, r, light);
  round_rect(c, x, y, w - 1, h - 1, r, dark);
  round_rect(c, x + 1, y + 1, w - 2, h - 2, std::max(r - 1, 0), base);
}

void dither(Canvas& c, int x, int y, int w, int h, Color color, float share) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The pattern follows canvas coordinates, so neighbouring areas join without a break. A share of
  // 0.25 takes the entries 0 to 3, four pixels in sixteen.
  for (int j = std::max(y, 0); j < std::min(y + h, c.height()); ++j)
    for (int i = std::max(x, 0); i < std::min(x + w, c.width()); ++i)
      if ((kBayer[j & 3][i & 3] + 0.5f) / 16.0f < share) c.blend(i, j, color);
}

void text(Canvas& c, int x, int y, std::u32string_view s, Color color, int scale) {
  for (char32_t ch : s) {
    for (const LcdGlyph& glyph : lcd_glyphs()) {
      if (glyph.code != ch) continue;
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (glyph.rows[static_cast<std::size_t>(row)][col] == '#') rect(c, x + col * scale, y + row * scale, scale, scale, color);
    }
    // A character without a glyph draws nothing but still takes its advance.
    x += 6 * scale;
  }
}

int text_width(std::u32string_view s, int scale) {
  // The gap after the last glyph is not counted: seven characters at scale 2 are (42 - 1) * 2 = 82
  // wide.
  return s.empty() ? 0 : (static_cast<int>(s.size()) * 6 - 1) * scale;
}

}  // namespace assetgen::pixel

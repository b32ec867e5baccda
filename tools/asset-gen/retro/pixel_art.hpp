#pragma once
// Pixel art on a coarse grid: shapes that cover whole pixels, bevels of one-pixel light and dark
// edges, ordered dithering, and text in the LCD font's glyphs. Pictures are drawn at art size
// and enlarged without filtering.

#include <cstdint>
#include <string_view>

#include "paint/canvas.hpp"

namespace assetgen::pixel {

using paint::Canvas;
using paint::Color;

void rect(Canvas& c, int x, int y, int w, int h, Color color);
// Pixels whose centre lies in the rounded rectangle.
void round_rect(Canvas& c, int x, int y, int w, int h, int r, Color color);
void disc(Canvas& c, float cx, float cy, float r, Color color);
void line(Canvas& c, int x0, int y0, int x1, int y1, Color color);
// A raised panel: `base` inside, one-pixel `light` along the top and left, `dark` along the
// bottom and right, `outline` round it (alpha 0 for none).
void bevel(Canvas& c, int x, int y, int w, int h, int r, Color base, Color light, Color dark, Color outline);
// A sunken panel: dark edges top and left, light bottom and right.
void inset(Canvas& c, int x, int y, int w, int h, int r, Color base, Color light, Color dark);
// Scatters `color` over a share of the rectangle's pixels in a fixed 4 x 4 order.
void dither(Canvas& c, int x, int y, int w, int h, Color color, float share);
// Text in the LCD glyphs (5 x 7 on a 6-pixel advance), each font pixel `scale` art pixels.
void text(Canvas& c, int x, int y, std::u32string_view text, Color color, int scale = 1);
int text_width(std::u32string_view text, int scale = 1);

}  // namespace assetgen::pixel

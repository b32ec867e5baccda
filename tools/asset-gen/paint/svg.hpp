#pragma once
// Vector shapes written as SVG text and rasterised by the engine (librsvg): crowns, mascots,
// icons and hand-drawn strokes. Numbers are written with two decimals so the text, and so the
// pixels, are the same on every run.

#include <string>
#include <string_view>

#include "paint/canvas.hpp"

namespace assetgen::paint {

// A document of width x height user units (its view box), holding `body`.
std::string svg_document(int width, int height, std::string_view body);
// The document rasterised to exactly width x height pixels.
Canvas rasterize(std::string_view svg, int width, int height);

std::string num(double value);                // "12.35"
std::string css(Color color);                 // "#RRGGBB"
std::string point(double x, double y);        // "12.35 4.00"

}  // namespace assetgen::paint

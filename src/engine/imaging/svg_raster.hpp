#pragma once
// SVG text rasterised to a CPU image: code-drawn icons, glyphs and particle motifs.

#include <string_view>

#include "engine/render/image.hpp"

namespace engine {

// Largest side, in pixels, that a rasterised SVG may have.
inline constexpr int kMaxSvgSide = 4096;

// Renders the document at `scale` times its own size (its width and height, or its view box
// when those are missing or relative). Rgba8 with straight alpha. Malformed text, a document
// without a size or a bad scale reports one engine error and returns a transparent 1 × 1 image.
Image rasterize_svg(std::string_view svg_text, double scale = 1.0);

// Renders the document into exactly width × height pixels, its view box fitted the way its
// preserveAspectRatio asks. On failure: one engine error and a transparent image of that size
// (1 × 1 when the size itself is invalid).
Image rasterize_svg_to_size(std::string_view svg_text, int width, int height);

}  // namespace engine

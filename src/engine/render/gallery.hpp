#pragma once
// A screen showing every control and drawing primitive of the renderer, for the golden gallery
// image and for eyeballing a build (the tool binary can render it).

#include "engine/core/node.hpp"

namespace engine {

inline constexpr int kGalleryWidth = 600;
inline constexpr int kGalleryHeight = 900;

// Adds the gallery below `root`, laid out for kGalleryWidth x kGalleryHeight.
void build_render_gallery(Node& root);

}  // namespace engine

#pragma once
// A picture made at half the size of its file: art painted for the largest screens, drawn at
// half its size, is read by the rasteriser at a quarter of the texels (the same four a linear
// read of the whole picture averages at that size).

#include <memory>
#include <string_view>

#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"

namespace themes::toybox {

// Each pixel the rounded mean of the 2 x 2 it stands for (an odd last row or column is left
// out). 8-bit formats only.
engine::Image halve(const engine::Image& image);

// The resource at `path` made at half its size when first drawn; one that cannot be loaded is
// the engine's placeholder, as load_texture_on_use gives it.
std::shared_ptr<engine::Texture> load_halved_on_use(std::string_view path);

}  // namespace themes::toybox

#pragma once
// Art painted for the largest screens, drawn at about half its size, reads a copy made at half
// its size once: a quarter of the texels, each the mean of the four a linear read of the whole
// picture blends there.

#include "engine/render/image.hpp"

namespace themes {

// Each pixel the rounded mean of the 2 x 2 it stands for (an odd last row or column is left
// out). 8-bit formats only.
engine::Image halve(const engine::Image& image);

}  // namespace themes

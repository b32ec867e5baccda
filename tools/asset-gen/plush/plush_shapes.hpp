#pragma once
// SVG elements of the plush pieces' shapes, filled white (the felt's mask).

#include <string>

namespace assetgen {

std::string rounded_rect_svg(float x, float y, float w, float h, float r);
// A star with rounded tips (the outline stroked with `round` pixels, round joins).
std::string star_svg(float cx, float cy, float outer, float inner, int points, float turn, float round);
// The upper half of a ring, standing on the line y = cy.
std::string arch_svg(float cx, float cy, float outer, float inner);
// A cloud of five puffs over a flat base, about 2.4 x `size` wide.
std::string cloud_svg(float cx, float cy, float size);
// A plump heart filling w x h about its centre.
std::string heart_svg(float cx, float cy, float w, float h);
// A gear of `teeth` rounded teeth between two radii with a hole.
std::string gear_svg(float cx, float cy, float outer, float inner, float hole, int teeth);

}  // namespace assetgen

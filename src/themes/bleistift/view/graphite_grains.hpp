#pragma once
// `GraphiteGrains`, the grains a placement scatters round its cells: every round grain (and the
// shadow under each of the two larger flakes) one instance of a disc, all in one draw, and the
// flakes themselves drawn over them as small polygons. A disc is a quad whose shader works out
// the circle's edge, as the canvas's smooth-edged circle shades it, instead of some fifty
// triangles of a circle cut into a fan and its fringe each frame.

#include <span>
#include <vector>

#include "engine/render/instanced_quads.hpp"
#include "themes/bleistift/eraser_model.hpp"

namespace themes {

class GraphiteGrains : public engine::InstancedQuads {
 public:
  GraphiteGrains();

  // The grains at their ages, each frame while any show.
  void show(std::span<const pencil::Grain> grains);

 private:
  class Flakes;
  Flakes* flakes_ = nullptr;
};

}  // namespace themes

/*
 * Builds the markup of single shapes as strings: a call works out the outline from its sizes,
 * formats the numbers with num and point, and returns one element filled white. The functions
 * share no state and don't call each other, so they can be used in any order. As in all SVG, y
 * grows downwards.
 */
#include "plush/plush_shapes.hpp"

#include <cmath>

#include "paint/svg.hpp"

namespace assetgen {

using paint::num;
using paint::point;

std::string rounded_rect_svg(float x, float y, float w, float h, float r) {
  return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) + "\" rx=\"" +
         num(r) + "\" fill=\"#FFFFFF\"/>";
}

// The vertices alternate between the two radii, starting from a tip that points straight up when
// `turn` is 0. Five points give ten vertices, 36 degrees apart.
std::string star_svg(float cx, float cy, float outer, float inner, int points, float turn, float round) {
  std::string d;
  for (int i = 0; i < points * 2; ++i) {
    const float angle = turn - 1.5707963f + 3.14159265f * i / points;
    // Half of the stroke falls outside the path, so the radius gives up round / 2 and the stroked
    // tip still ends at `outer`.
    const float r = (i % 2 == 0 ? outer : inner) - round / 2;
    d += (i == 0 ? "M" : "L") + point(cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  return "<path d=\"" + d + "Z\" fill=\"#FFFFFF\" stroke=\"#FFFFFF\" stroke-width=\"" + num(round) +
         "\" stroke-linejoin=\"round\"/>";
}

std::string arch_svg(float cx, float cy, float outer, float inner) {
  const std::string d = "M" + point(cx - outer, cy) + " A" + num(outer) + " " + num(outer) + " 0 0 1 " +
                        point(cx + outer, cy) + " L" + point(cx + inner, cy) + " A" + num(inner) + " " + num(inner) +
                        " 0 0 0 " + point(cx - inner, cy) + " Z";
  // The stroke adds 5 all round: radii 100 and 60 cover 55 to 105, and the feet reach 5 below cy.
  return "<path d=\"" + d + "\" fill=\"#FFFFFF\" stroke=\"#FFFFFF\" stroke-width=\"10\" stroke-linejoin=\"round\"/>";
}

std::string cloud_svg(float cx, float cy, float s) {
  struct Puff {
    float x, y, r;
  };
  const Puff puffs[] = {{-0.78f, 0.18f, 0.40f}, {-0.36f, -0.16f, 0.52f}, {0.16f, -0.30f, 0.60f},
                        {0.66f, -0.02f, 0.46f}, {0.98f, 0.24f, 0.30f}};
  std::string out = "<g fill=\"#FFFFFF\">";
  for (const Puff& p : puffs)
    out += "<circle cx=\"" + num(cx + p.x * s) + "\" cy=\"" + num(cy + p.y * s) + "\" r=\"" + num(p.r * s) + "\"/>";
  out += "<rect x=\"" + num(cx - 0.80f * s) + "\" y=\"" + num(cy - 0.05f * s) + "\" width=\"" + num(1.78f * s) +
         "\" height=\"" + num(0.49f * s) + "\" rx=\"" + num(0.24f * s) + "\"/></g>";
  return out;
}

std::string heart_svg(float cx, float cy, float w, float h) {
  const float x0 = cx - w / 2, y0 = cy - h / 2;
  auto p = [&](float u, float v) { return point(x0 + u * w, y0 + v * h); };
  const std::string d = "M" + p(0.5f, 0.24f) + " C" + p(0.40f, -0.02f) + " " + p(0.0f, -0.02f) + " " + p(0.02f, 0.34f) +
                        " C" + p(0.04f, 0.62f) + " " + p(0.32f, 0.82f) + " " + p(0.5f, 1.0f) + " C" + p(0.68f, 0.82f) +
                        " " + p(0.96f, 0.62f) + " " + p(0.98f, 0.34f) + " C" + p(1.0f, -0.02f) + " " + p(0.60f, -0.02f) +
                        " " + p(0.5f, 0.24f) + " Z";
  return "<path d=\"" + d + "\" fill=\"#FFFFFF\"/>";
}

std::string gear_svg(float cx, float cy, float outer, float inner, float hole, int teeth) {
  std::string d;
  const int steps = teeth * 16;
  for (int i = 0; i < steps; ++i) {
    const float a = 6.2831853f * i / steps;
    // tanh flattens the cosine into broad tips and valleys with sloped flanks; t peaks at about
    // 0.998, so the teeth all but reach `outer`.
    const float t = 0.5f + 0.5f * std::tanh(3.0f * std::cos(teeth * a));
    const float r = inner + (outer - inner) * t;
    d += (i == 0 ? "M" : "L") + point(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  // The hole is two half circles, because an arc that ends where it starts draws nothing; evenodd
  // cuts it out whatever its direction.
  d += "Z M" + point(cx + hole, cy) + " A" + num(hole) + " " + num(hole) + " 0 1 0 " + point(cx - hole, cy) + " A" +
       num(hole) + " " + num(hole) + " 0 1 0 " + point(cx + hole, cy) + " Z";
  return "<path d=\"" + d + "\" fill=\"#FFFFFF\" fill-rule=\"evenodd\"/>";
}

}  // namespace assetgen

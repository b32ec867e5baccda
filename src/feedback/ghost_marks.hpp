#pragma once
// What the drop ghost draws on each look, as plain shapes; the first matching look style
// decides. A drawing node only has to paint these; the choice lives here.

#include <array>
#include <vector>

#include "feedback/ghost_projection.hpp"

namespace feedback {

enum class GhostStyle {
  PencilCross,  // Bleistift
  Vezodarer,
  Zudev,
  Relief,
  Wasser,
  Toybox,  // the toybox stage draws the boxes itself
  Retro,
  Lux,  // Chrome, Holo, Glitch, Lumen, Glasierte Keramik
  Opal,
  PorcelainApricot,
  Plush,
  Outline,  // Neon, the dark Graphit edition and every other look
};

GhostStyle ghost_style_for(const GhostLook& look);

// A rounded box, filled or as a frame, with an optional soft shadow.
struct GhostFill {
  Rect2 rect;
  float corner = 0.0f;
  Color color;
  bool draw_center = true;
  float border = 0.0f;
  Color shadow_color{0, 0, 0, 0};
  float shadow_size = 0.0f;
  Vector2 shadow_offset;
};

struct GhostDisc {
  Vector2 center;
  float radius = 0.0f;
  Color color;
  bool soft = false;  // a soft-edged spot rather than a crisp disc
};

struct GhostStroke {
  std::vector<Vector2> points;  // two points for a line
  float width = 1.0f;
  Color color;
};

// The five-petal flower of the Porzellan ghost, stretched over `rect`.
struct GhostStamp {
  Rect2 rect;
  Color color;
};

struct GhostMarks {
  GhostStyle style = GhostStyle::Outline;
  std::vector<GhostFill> fills;
  std::vector<GhostStamp> stamps;
  std::vector<GhostDisc> discs;
  std::vector<GhostStroke> strokes;  // drawn antialiased, after fills and stamps
  bool toybox_projection = false;    // hand `boxes` and `tint` to the toybox stage
};

// 0.90 + 0.10 × sin(5 × clock).
float ghost_pulse(double clock);

// Everything the projection draws at `clock`, node-local. `node_position` seeds the pencil
// wobble so that each board cell has its own.
GhostMarks ghost_marks(const GhostProjection& projection, const GhostLook& look, double clock,
                       Vector2 node_position);

// Centres of the five petals and their radius in the flower's 96-unit square.
struct FlowerPetals {
  std::array<Vector2, 5> centers;
  float radius = 16.0f;
  float extent = 96.0f;
};
inline constexpr FlowerPetals FLOWER_PETALS{
    {{{48, 29}, {66, 42}, {59, 63}, {37, 63}, {30, 42}}}, 16.0f, 96.0f};

}  // namespace feedback

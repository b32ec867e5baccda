/*
 * Translates a projected piece into lists of fills, strokes, discs and stamps. `ghost_marks` picks
 * one style for the whole piece, then adds marks box by box with opacities mostly scaled by a
 * shared pulse. The outline style is the exception: it also needs the piece's edges and sparks, so
 * it is built once after the loop. No state is kept between calls; movement comes only from the
 * clock passed in.
 */
#include "feedback/ghost_marks.hpp"

#include <cmath>

#include "themes/retro-handheld/lcd_colors.hpp"

namespace feedback {

namespace {

// Scales the colour's own alpha instead of replacing it: alpha 0.5 faded by 0.3 gives 0.15.
Color faded(Color c, float opacity) {
  return c.with_alpha(c.a * opacity);
}

// Takes `by` off each side, so a box 60 wide shrunk by 7 is 46 wide.
Rect2 shrunk(const Rect2& box, float by) {
  return box.grow(-by);
}

// Two diagonals, each gone over twice: a dark stroke, then a thinner, paler one 2 units lower,
// like a pencil line retraced.
void add_pencil_cross(GhostMarks& marks, Vector2 c, const GhostLook& look, Vector2 node) {
  // The wobble is seeded by position, node offset included, and not by the clock, so a cross keeps
  // its shape from frame to frame while it stays in place.
  const float seed = 0.023f * (c.x + node.x) + 0.031f * (c.y + node.y);
  const float wobble = look.paper_ballpoint ? 2.0f : 1.4f;
  for (const float slope : {-1.0f, 1.0f}) {
    for (int pass = 0; pass < 2; ++pass) {
      GhostStroke stroke;
      for (int i = 0; i < 9; ++i) {
        // Nine points 8 apart run from -32 to 32 about the centre.
        const float x = -32.0f + 8.0f * float(i);
        const float j = std::sin(seed + 2.9f * float(i) + slope + 1.4f * float(pass)) * wobble;
        stroke.points.push_back(c + Vector2(x, x * slope + j + float(2 * pass - 1)));
      }
      if (pass == 0) {
        stroke.width = 2.7f;
        stroke.color = faded(look.contrast_tint, look.paper_ballpoint ? 0.88f : 0.75f);
      } else {
        stroke.width = 1.35f;
        stroke.color = faded(look.contrast_tint, 0.36f);
      }
      marks.strokes.push_back(std::move(stroke));
    }
  }
}

// Border and `draw_center` keep their defaults; marks that need a hollow frame set the fields
// themselves.
GhostFill fill(const Rect2& rect, float corner, Color color, Color shadow, float shadow_size,
               Vector2 shadow_offset = {}) {
  GhostFill f;
  f.rect = rect;
  f.corner = corner;
  f.color = color;
  f.shadow_color = shadow;
  f.shadow_size = shadow_size;
  f.shadow_offset = shadow_offset;
  return f;
}

// Boxes get a faint wash and an inner frame, while the strong line follows the piece's edges.
// Light boards take higher opacities and a small plus in each cell.
void add_outline(GhostMarks& marks, const GhostProjection& p, const GhostLook& look, float pulse,
                 double clock) {
  const bool light = look.light_board;
  const Color tint = p.tint;
  for (const Rect2& box : p.boxes) {
    marks.fills.push_back(fill(box, 3.0f, faded(tint, (light ? 0.17f : 0.075f) * pulse), {}, 0));
    GhostFill frame;
    frame.rect = shrunk(box, 7.0f);
    frame.corner = 2.0f;
    frame.color = faded(tint, (light ? 0.65f : 0.25f) * pulse);
    frame.draw_center = false;
    frame.border = 2.0f;
    marks.fills.push_back(frame);
    if (light) {
      const Vector2 c = box.get_center();
      const Color ink = faded(tint, 0.65f);
      marks.strokes.push_back({{c - Vector2(7, 0), c + Vector2(7, 0)}, 2.0f, ink});
      marks.strokes.push_back({{c - Vector2(0, 7), c + Vector2(0, 7)}, 2.0f, ink});
    }
  }
  for (const GhostEdge& edge : p.edges) {
    // Three strokes share each edge, listed from wide and faint to narrow and nearly opaque, which
    // makes a glow around a crisp line.
    marks.strokes.push_back({{edge.from, edge.to}, 14.0f, faded(tint, 0.07f * pulse)});
    marks.strokes.push_back({{edge.from, edge.to}, 7.0f, faded(tint, 0.22f * pulse)});
    marks.strokes.push_back(
        {{edge.from, edge.to}, light ? 3.1f : 2.2f, faded(tint, 0.98f * pulse)});
  }
  for (const Vector2 spark : ghost_spark_points(p, clock)) {
    // Sparks skip the pulse: a tinted halo of radius 6 with a solid white core of radius 2.
    marks.discs.push_back({spark, 6.0f, faded(tint, 0.22f)});
    marks.discs.push_back({spark, 2.0f, Color(1, 1, 1, 1)});
  }
}

}  // namespace

// The order of the tests decides. The modes in the switch win even over the toybox flag, and the
// toybox flag wins over the remaining modes.
GhostStyle ghost_style_for(const GhostLook& look) {
  switch (look.theme_mode) {
    case 15:
      return GhostStyle::PencilCross;
    case 13:
      return GhostStyle::Vezodarer;
    case 12:
      return GhostStyle::Zudev;
    case 11:
      return GhostStyle::Relief;
    case 9:
      return GhostStyle::Wasser;
    default:
      break;
  }
  if (look.toybox) return GhostStyle::Toybox;
  // Must come before the test for 6 and above, which would otherwise turn mode 16 into Lux.
  if (look.theme_mode == 16) return GhostStyle::Retro;
  if (look.theme_mode >= 6) return GhostStyle::Lux;
  if (look.theme_mode == 5) return GhostStyle::Opal;
  // With the plush flag set, modes 1 and 3 fall through to Plush. Without it, modes 0, 2 and 4 end
  // at Outline.
  if ((look.theme_mode == 1 || look.theme_mode == 3) && !look.plush) {
    return GhostStyle::PorcelainApricot;
  }
  if (look.plush) return GhostStyle::Plush;
  return GhostStyle::Outline;
}

float ghost_pulse(double clock) {
  // Swings between 0.80 and 1.00 about every 1.26 s, and is 0.90 at clock 0.
  return 0.90f + 0.10f * static_cast<float>(std::sin(5.0 * clock));
}

GhostMarks ghost_marks(const GhostProjection& p, const GhostLook& look, double clock,
                       Vector2 node_position) {
  GhostMarks marks;
  marks.style = ghost_style_for(look);
  const float pulse = ghost_pulse(clock);
  const Color tint = p.tint;
  for (std::size_t i = 0; i < p.boxes.size(); ++i) {
    const Rect2& box = p.boxes[i];
    const Vector2 c = box.get_center();
    switch (marks.style) {
      case GhostStyle::PencilCross:
        add_pencil_cross(marks, c, look, node_position);
        break;
      case GhostStyle::Vezodarer:
        marks.fills.push_back(fill(shrunk(box, 2), 10, faded(tint, 0.28f * pulse),
                                   faded(look.contrast_tint, 0.10f), 5));
        break;
      case GhostStyle::Zudev:
        marks.fills.push_back(fill(shrunk(box, 2), 12, faded(tint.darkened(0.08f), 0.30f * pulse),
                                   faded(look.contrast_tint, 0.20f * pulse), 5, {-1, -1}));
        break;
      case GhostStyle::Relief:
        marks.fills.push_back(fill(shrunk(box, 1), 10, faded(tint.darkened(0.3f), 0.30f * pulse),
                                   faded(tint, 0.10f * pulse), 5));
        break;
      case GhostStyle::Wasser:
        marks.fills.push_back(fill(shrunk(box, 3), 20, faded(tint.lightened(0.45f), 0.40f * pulse),
                                   faded(tint, 0.16f * pulse), 8));
        break;
      case GhostStyle::Toybox:
        // Adds no marks of its own, only this flag for whoever draws the result.
        marks.toybox_projection = true;
        break;
      case GhostStyle::Retro: {
        // No pulse here, so the Retro mark holds still: a flat square-cornered fill with a hollow
        // frame on the same rectangle.
        marks.fills.push_back(fill(shrunk(box, 2), 0, faded(tint, 0.38f), {}, 0));
        GhostFill outline;
        outline.rect = shrunk(box, 2);
        outline.color = themes::LCD_HOT;
        outline.draw_center = false;
        outline.border = 3.0f;
        marks.fills.push_back(outline);
        break;
      }
      case GhostStyle::Lux: {
        Color colour = tint;
        if (look.theme_mode == 7) {  // Holo shimmers through the colour wheel cell by cell
          // Neighbours in the list sit 0.09 of the wheel apart and a full turn takes 40 s. At
          // clock 10, box 3 has hue 0.25 + 0.27 = 0.52; `fmod` wraps it below 1.
          const double hue = std::fmod(0.025 * clock + 0.09 * double(i), 1.0);
          colour = tint.lerp(Color::from_hsv(static_cast<float>(hue), 0.40f, 1.0f), 0.35f);
        }
        // The shadow comes from the plain tint, so it does not follow the Holo hue.
        const Color shadow = faded(tint, 0.24f * pulse);
        marks.fills.push_back(fill(shrunk(box, 2), 12, faded(colour, 0.24f * pulse), shadow, 12));
        marks.fills.push_back(
            fill(shrunk(box, 11), 12, faded(colour.lightened(0.6f), 0.055f * pulse), shadow, 12));
        break;
      }
      case GhostStyle::Opal:
        marks.fills.push_back(fill(shrunk(box, 2), 12, faded(tint.lightened(0.18f), 0.30f * pulse),
                                   faded(tint, 0.24f * pulse), 10));
        marks.discs.push_back({c, 4.0f, faded(tint.lightened(0.8f), 0.72f * pulse)});
        break;
      case GhostStyle::PorcelainApricot: {
        // The style covers modes 1 and 3. Mode 1 gets a paler fill, a stamp and a centre dot; mode
        // 3 a denser fill and two discs on opposite sides of the centre.
        const bool porcelain = look.theme_mode == 1;
        marks.fills.push_back(fill(shrunk(box, 2), 24,
                                   faded(tint, (porcelain ? 0.16f : 0.35f) * pulse),
                                   faded(tint, 0.16f * pulse), 8));
        if (porcelain) {
          marks.stamps.push_back({shrunk(box, 1), faded(tint, 0.49f * pulse)});
          marks.discs.push_back({c, 5.0f, faded(tint.lightened(0.70f), 0.90f)});
        } else {
          marks.discs.push_back(
              {c - Vector2(8, 8), 15.0f, faded(tint.lightened(0.65f), 0.28f * pulse), true});
          marks.discs.push_back(
              {c + Vector2(9, 9), 11.0f, faded(tint.lightened(0.35f), 0.12f * pulse), true});
        }
        break;
      }
      case GhostStyle::Plush: {
        // The pulse is only a small part of this alpha, which moves between 0.448 and 0.46, so the
        // fill looks almost steady.
        marks.fills.push_back(fill(shrunk(box, 2), 24, faded(tint, 0.40f + 0.06f * pulse),
                                   faded(tint, 0.20f * pulse), 9));
        marks.fills.push_back(
            fill(shrunk(box, 9), 18, faded(tint.lightened(0.40f), 0.14f * pulse), {}, 0));
        break;
      }
      case GhostStyle::Outline:
        break;
    }
  }
  // Runs once per piece: inside the loop, the edges and sparks would be added again for every box.
  if (marks.style == GhostStyle::Outline) add_outline(marks, p, look, pulse, clock);
  return marks;
}

}  // namespace feedback

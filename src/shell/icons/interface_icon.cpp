/*
 * Draws a line icon picked by a kind string, from strokes, arcs and filled polygons. The setters
 * store a value and ask for a redraw only when it changed; drawing then reads kind, tint and
 * crossed state afresh. All coordinates are icon units, because the icon transform is set before
 * the first shape and replaced after the last.
 */
#include "shell/icons/interface_icon.hpp"

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "shell/icons/icon_space.hpp"

namespace shell {
namespace {

// A stroke: a polyline with a round dot at each end.
void stroke(engine::CanvasItem& item, std::span<const engine::Vector2> points, engine::Color ink) {
  item.draw_polyline(points, ink, InterfaceIcon::WIDTH, true);
  // The points must not be empty, as both ends are read. On a closed path the two dots fall on the
  // same point and round the seam.
  item.draw_circle(points.front(), InterfaceIcon::WIDTH * 0.5f, ink, true, -1, true);
  item.draw_circle(points.back(), InterfaceIcon::WIDTH * 0.5f, ink, true, -1, true);
}

void stroke_line(engine::CanvasItem& item, engine::Vector2 a, engine::Vector2 b,
                 engine::Color ink) {
  const std::array<engine::Vector2, 2> points{a, b};
  stroke(item, points, ink);
}

void stroke_arc(engine::CanvasItem& item, engine::Vector2 centre, float radius, float from,
                float to, engine::Color ink) {
  std::vector<engine::Vector2> points;
  // Counts to 24 inclusive, giving 25 points and 24 segments, so both end angles are hit. Angles
  // are radians and, with y down, grow clockwise.
  for (int i = 0; i <= 24; ++i) {
    const float angle = from + (to - from) * float(i) / 24.0f;
    points.push_back(centre + engine::Vector2{std::cos(angle), std::sin(angle)} * radius);
  }
  stroke(item, points, ink);
}

}  // namespace

InterfaceIcon::InterfaceIcon(std::string kind) : kind_(std::move(kind)) {
  set_name("InterfaceIcon");
  set_mouse_filter(engine::MouseFilter::Ignore);
}

void InterfaceIcon::set_kind(std::string kind) {
  if (kind == kind_) return;
  kind_ = std::move(kind);
  queue_redraw();
}

void InterfaceIcon::set_tint(engine::Color tint) {
  if (tint == tint_) return;
  tint_ = tint;
  queue_redraw();
}

void InterfaceIcon::set_crossed(bool crossed) {
  if (crossed == crossed_) return;
  crossed_ = crossed;
  queue_redraw();
}

void InterfaceIcon::_draw() {
  // Scales stroke widths along with positions: on a 64 by 64 control one icon unit is 2, so
  // strokes are 4.8 wide.
  draw_set_transform_matrix(icon_space(get_size()));
  // Multiplies the tint's own alpha, so a tint at 0.5 is drawn at 0.34.
  const engine::Color ink = crossed_ ? tint_.with_alpha(tint_.a * 0.68f) : tint_;
  if (kind_ == "sound") {
    // The seventh point repeats the first to close the outline for the stroke; the fill below
    // takes only the six distinct corners.
    const std::array<engine::Vector2, 7> speaker{
        {{-12, -5}, {-7, -5}, {0, -11}, {0, 11}, {-7, 5}, {-12, 5}, {-12, -5}}};
    draw_colored_polygon(std::span(speaker).first(6), ink.with_alpha(ink.a * 0.12f));
    stroke(*this, speaker, ink);
    if (crossed_) {
      stroke_line(*this, {6, -4}, {13, 4}, ink);
      stroke_line(*this, {6, 4}, {13, -4}, ink);
    } else {
      // Both waves share the centre (1, 0) and open about 49 degrees above and below the x axis,
      // reaching x = 7.5 and x = 13. The cross of the other branch takes their place.
      stroke_arc(*this, {1, 0}, 6.5f, -0.85f, 0.85f, ink);
      stroke_arc(*this, {1, 0}, 12.0f, -0.85f, 0.85f, ink);
    }
  } else if (kind_ == "vibration") {
    const engine::Rect2 phone{{-6.5f, -11}, {13, 22}};
    draw_rounded_rect(phone, {3, 3, 3, 3}, ink.with_alpha(ink.a * 0.1f));
    engine::RoundedRectCommand rim;
    rim.rect = phone;
    rim.radii = {3, 3, 3, 3};
    rim.color = rim.inner_color = ink;
    rim.border = {2, 2, 2, 2};
    draw_rounded_rect(rim);
    stroke_line(*this, {-2, 7.5f}, {2, 7.5f}, ink);
    if (!crossed_) {
      // The sign mirrors one zigzag to both sides, its x running from 11 to 13.5, clear of the
      // phone's edge at 6.5.
      for (const float s : {-1.0f, 1.0f}) {
        const std::array<engine::Vector2, 4> zigzag{
            {{11 * s, -6}, {13.5f * s, -2}, {11 * s, 2}, {13.5f * s, 6}}};
        stroke(*this, zigzag, ink);
      }
    }
  } else if (kind_ == "motion") {
    // Alternates tips 14 out with inner corners at 3.7, which makes a concave four-pointed star.
    // The crossed state changes only its opacity.
    const std::array<engine::Vector2, 8> star{{{0, -14},
                                               {3.7f, -3.7f},
                                               {14, 0},
                                               {3.7f, 3.7f},
                                               {0, 14},
                                               {-3.7f, 3.7f},
                                               {-14, 0},
                                               {-3.7f, -3.7f}}};
    draw_colored_polygon(star, ink);
  } else if (kind_ == "home") {
    const std::array<engine::Vector2, 3> roof{{{-13, -1}, {0, -12}, {13, -1}}};
    // One path walks the walls and the doorway, and stays open at the top, where the roof's stroke
    // closes the shape.
    const std::array<engine::Vector2, 8> house{
        {{-9, -1}, {-9, 11}, {-3, 11}, {-3, 3}, {3, 3}, {3, 11}, {9, 11}, {9, -1}}};
    stroke(*this, roof, ink);
    stroke(*this, house, ink);
  } else if (kind_ == "play") {
    const std::array<engine::Vector2, 3> triangle{{{-7, -11}, {11, 0}, {-7, 11}}};
    draw_colored_polygon(triangle, ink);
  } else if (kind_ == "replay") {
    // Sweeps 4.95 radians, about 284 degrees, leaving a gap on the left. It starts near (-7.7,
    // -6.4), beside the arrow head's corner at (-8, -9), so move both together.
    stroke_arc(*this, {0, 0}, 10.0f, -2.45f, 2.5f, ink);
    const std::array<engine::Vector2, 3> head{{{-9, -2}, {-8, -9}, {-1, -8}}};
    stroke(*this, head, ink);
  } else if (kind_ == "back") {
    const std::array<engine::Vector2, 3> chevron{{{5, -11}, {-6, 0}, {5, 11}}};
    stroke(*this, chevron, ink);
  } else {
    // Any kind not matched above ends here, an empty or misspelt one included, and shows the
    // closing cross.
    stroke_line(*this, {-8, -8}, {8, 8}, ink);
    stroke_line(*this, {-8, 8}, {8, -8}, ink);
  }
  // Later drawing on this item would otherwise still be scaled and shifted into icon space.
  draw_set_transform_matrix({});
}

}  // namespace shell

/*
 * Both controls keep their shape and colour as state that the setters change and the draw step
 * reads. A setter given an equal value returns early, so restyling a tile with unchanged values
 * queues no redraw.
 */
#include "game/tiles/tile_parts.hpp"

namespace game {

TileFacet::TileFacet(std::string name) : engine::Control(std::move(name)) {
  set_mouse_filter(engine::MouseFilter::Ignore);
}

// Leaves any drawn outline in place, and that outline wins in drawing. When a cut facet changes
// shape, the outline must be set again as well.
void TileFacet::set_points(const std::array<engine::Vector2, 4>& points) {
  if (points == points_) return;
  points_ = points;
  queue_redraw();
}

void TileFacet::set_drawn_outline(std::vector<engine::Vector2> outline) {
  if (outline == drawn_) return;
  drawn_ = std::move(outline);
  queue_redraw();
}

void TileFacet::set_color(engine::Color color) {
  if (color == color_) return;
  color_ = color;
  queue_redraw();
}

void TileFacet::_draw() {
  // Hard edges: neighbouring facets meet on a diagonal and must not leave a seam.
  if (drawn_.empty()) {
    draw_hard_edged_polygon(points_, color_);
  } else {
    draw_hard_edged_polygon(drawn_, color_);
  }
}

TileGleam::TileGleam(std::string name) : engine::Control(std::move(name)) {
  set_mouse_filter(engine::MouseFilter::Ignore);
}

// Moving either end is enough to queue a redraw.
void TileGleam::set_line(engine::Vector2 from, engine::Vector2 to) {
  if (from == from_ && to == to_) return;
  from_ = from;
  to_ = to;
  queue_redraw();
}

void TileGleam::set_color(engine::Color color) {
  if (color == color_) return;
  color_ = color;
  queue_redraw();
}

void TileGleam::set_width(float width) {
  if (width == width_) return;
  width_ = width;
  queue_redraw();
}

void TileGleam::_draw() {
  draw_line(from_, to_, color_, width_, true);
}

}  // namespace game

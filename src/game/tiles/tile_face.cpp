#include "game/tiles/tile_face.hpp"

#include <algorithm>
#include <variant>

#include "engine/render/canvas_drawing.hpp"
#include "engine/render/style_box.hpp"
#include "game/tiles/board_tile.hpp"

namespace game {

TileFace::TileFace() {
  set_mouse_filter(engine::MouseFilter::Ignore);
}

void TileFace::set_gradient(TileFaceGradient* gradient) {
  gradient_ = gradient;
  // A move or resize does not redraw the gradient itself.
  if (gradient_) gradient_->item_rect_changed.connect(this, [this] { queue_redraw(); });
  queue_redraw();
}

bool TileFace::gradient_covers() const {
  const TileFaceGradient* g = gradient_;
  if (g == nullptr || g->get_parent() != this || !g->is_visible()) return false;
  // Opaque and unshaded: only the shared gradient is known to be opaque.
  if (g->get_texture() != face_gradient_texture() || g->get_material() != nullptr) return false;
  if (g->get_modulate().a < 1 || g->get_self_modulate().a < 1) return false;
  // Drawn right after the face's own drawing, unrotated and unscaled.
  if (g->get_z_index() != 0 || !g->is_z_relative() || g->is_draw_behind_parent()) return false;
  const engine::Transform2D t = g->get_transform();
  if (t.x != engine::Vector2(1, 0) || t.y != engine::Vector2(0, 1)) return false;
  engine::Rect2 dest, source;
  g->picture_rects(dest, source);
  dest.position += t.origin;
  const engine::Vector2 end = dest.end(), size = get_size();
  return dest.position.x <= 0 && dest.position.y <= 0 && end.x >= size.x && end.y >= size.y;
}

void TileFace::refresh_cover() {
  if (fill_covered_ != gradient_covers()) update_draw_commands();
  refresh_tile_cover();
}

void TileFace::refresh_tile_cover() {
  if (auto* tile = dynamic_cast<BoardTile*>(get_parent())) tile->refresh_plate_cover();
}

void TileFace::_visibility_changed() {
  if (auto* tile = dynamic_cast<BoardTile*>(get_parent())) tile->queue_redraw();
}

void TileFace::_draw() {
  fill_covered_ = gradient_covers();
  refresh_tile_cover();
  if (!fill_covered_) {
    Panel::_draw();
    return;
  }
  const std::shared_ptr<engine::StyleBox>& style = get_style();
  if (!style) return;
  // The face's own clip cuts its fill to the rect the gradient fills: then not even the
  // fill's soft edge shows.
  const bool clipped = get_clip_children() != engine::ClipChildren::Off;
  draw_style_box_adjusted(*style, {{}, get_size()}, [clipped](engine::RoundedRectCommand& rounded) {
    if (rounded.plain_fill()) {
      rounded.core_covered = true;
      rounded.edge_covered = clipped;
    }
  });
}

bool TileFaceGradient::draws_shared_ramp() const {
  if (get_texture() != face_gradient_texture() || get_region()) return false;
  if (get_effective_material() != nullptr) return false;
  engine::Rect2 dest, source;
  picture_rects(dest, source);
  return source.position == engine::Vector2() &&
         source.size == engine::Vector2(float(get_texture()->width()),
                                        float(get_texture()->height()));
}

void TileFaceGradient::_draw() {
  if (draws_shared_ramp()) {
    // The shared gradient is a straight ramp from top to bottom: vertex colours give the same
    // shades to within a level, and the tile stays one plain batch with no texel read.
    engine::Rect2 dest, source;
    picture_rects(dest, source);
    const float g = FACE_GRADIENT_BOTTOM;
    engine::PolygonCommand ramp;
    ramp.points = {dest.position, dest.position + engine::Vector2(dest.size.x, 0), dest.end(),
                   dest.position + engine::Vector2(0, dest.size.y)};
    ramp.colors = {engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 1), engine::Color(g, g, g, 1),
                   engine::Color(g, g, g, 1)};
    ramp.antialiased = false;  // the face's edge is the texture's hard edge, or its clip
    record(std::move(ramp));
  } else {
    engine::TextureRect::_draw();
  }
  // The face was drawn before this redraw was due: its fill follows this frame.
  if (auto* face = dynamic_cast<TileFace*>(get_parent())) face->refresh_cover();
}

void TileFaceGradient::_visibility_changed() {
  // Hidden, it is not redrawn, and the face must draw its own fill again.
  if (auto* face = dynamic_cast<TileFace*>(get_parent())) face->queue_redraw();
}

}  // namespace game

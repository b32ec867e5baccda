#include "feedback/drop/ghost_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas_item.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "game/tiles/board_tile.hpp"
#include "game/tiles/tile_geometry.hpp"
#include "game/tiles/tile_shading.hpp"

namespace feedback {

namespace {
// A screen scale this close to the pictures' keeps them.
constexpr float kSameScale = 1e-3f;
}  // namespace

bool GhostPictures::suits(const game::TileLook& look) {
  return game::tile_visual_styler_for(true, look) == game::TileVisualStyler::None &&
         game::tile_geometry_styler_for(true, look) == game::TileGeometryStyler::None &&
         !look.is_lumen();
}

bool GhostPictures::prepare(float screen) {
  if (!(screen > 0.0f)) return false;
  engine::OffscreenCanvas* canvas = canvas_.get();
  if (canvas != nullptr && std::fabs(screen - screen_) <= kSameScale) return true;
  // Another scale: the pictures are drawn again, once no ghost shows one.
  if (held() > 0) return false;
  if (canvas == nullptr) {
    canvas = host_.make_child<engine::OffscreenCanvas>("ClearGhostPictures");
    canvas->set_update_mode(engine::OffscreenUpdate::OnDemand);
    // Ghosts at rest may be kept as pictures of their own, which must see a slot drawn anew.
    canvas->set_versioned_by_drawing(true);
    canvas_ = canvas;
    content_ = canvas->make_child<engine::Node2D>();
  }
  screen_ = screen;
  side_ = int(std::ceil(game::TILE_CELL_SIZE * screen)) + 2 * PAD;
  canvas->set_size(side_ * COLUMNS, side_ * ROWS);
  content_->set_scale({screen, screen});
  for (Slot& slot : slots_) {
    if (game::BoardTile* block = slot.block.get()) block->queue_free();
  }
  slots_.assign(std::size_t(COLUMNS * ROWS), Slot{});
  return true;
}

GhostPictures::Picture GhostPictures::picture_of(int slot) const {
  const engine::OffscreenCanvas* canvas = canvas_.get();
  const float x = float((slot % COLUMNS) * side_), y = float((slot / COLUMNS) * side_);
  const float units = float(side_) / screen_;
  const float pad = float(PAD) / screen_;
  return {
      canvas->texture(), {x, y, float(side_), float(side_)}, {{-pad, -pad}, {units, units}}, slot};
}

std::optional<GhostPictures::Picture> GhostPictures::hold(engine::Color color,
                                                          const game::TileLook& look,
                                                          float screen) {
  if (!suits(look) || !prepare(screen)) return std::nullopt;
  ++clock_;
  int pick = -1;
  for (int i = 0; i < int(slots_.size()); ++i) {
    const Slot& slot = slots_[std::size_t(i)];
    if (slot.made && slot.color == color && slot.look == look) {
      pick = i;
      break;
    }
  }
  if (pick < 0) {
    // The free slot taken longest ago (a slot never made counts as the oldest).
    for (int i = 0; i < int(slots_.size()); ++i) {
      const Slot& slot = slots_[std::size_t(i)];
      if (slot.holders > 0) continue;
      if (pick < 0 || slot.used < slots_[std::size_t(pick)].used) pick = i;
    }
    if (pick < 0) return std::nullopt;
    Slot& slot = slots_[std::size_t(pick)];
    game::BoardTile* block = slot.block.get();
    if (block == nullptr) {
      // Not `make_square`: the tiles it makes count on the serial that picks material variants.
      block = content_->add_child(std::make_unique<game::BoardTile>());
      block->set_mouse_filter(engine::MouseFilter::Ignore);
      slot.block = block;
    }
    const float pad = float(PAD) / screen_;
    block->set_position(
        engine::Vector2{float((pick % COLUMNS) * side_), float((pick / COLUMNS) * side_)} /
            screen_ +
        engine::Vector2{pad, pad});
    game::set_square_geometry(*block, true, 0, look);
    game::set_square_visual(*block, color, true, look);
    // The glow is drawn live under the picture: a soft shade drawn into a picture would come
    // out darker.
    block->plate_style().shadow_size = 0;
    block->queue_redraw();
    slot.color = color;
    slot.look = look;
    slot.made = true;
    canvas_->request_update();
  }
  Slot& slot = slots_[std::size_t(pick)];
  ++slot.holders;
  slot.used = clock_;
  return picture_of(pick);
}

void GhostPictures::release(int slot) {
  if (slot < 0 || slot >= int(slots_.size())) return;
  Slot& s = slots_[std::size_t(slot)];
  s.holders = std::max(0, s.holders - 1);
}

int GhostPictures::held() const {
  int n = 0;
  for (const Slot& slot : slots_) n += slot.holders;
  return n;
}

}  // namespace feedback

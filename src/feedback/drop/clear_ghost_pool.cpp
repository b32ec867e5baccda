#include "feedback/drop/clear_ghost_pool.hpp"

#include <algorithm>

#include "engine/time/tween.hpp"

namespace feedback {

namespace {

void rest(game::BoardTile& tile) {
  tile.hide();
  tile.set_scale({1, 1});
  tile.set_rotation(0.0f);
  tile.set_modulate({1, 1, 1, 1});
}

}  // namespace

game::BoardTile* ClearGhostPool::make(engine::Color color, const game::TileLook& look) {
  game::BoardTile* tile = host_.add_child(game::make_square(color, true, look));
  tile->set_name("ClearGhost");
  tile->set_mouse_filter(engine::MouseFilter::Ignore);
  tile->set_z_index(Z_CLEAR_GHOST);
  tile->set_pivot_offset({36, 36});
  tile->hide();
  ghosts_.push_back({tile, nullptr, false});
  ++made_;
  return tile;
}

void ClearGhostPool::fill(const game::TileLook& look) {
  if (filled_) return;
  filled_ = true;
  const engine::Node* anchor = anchor_.get();
  const int at = anchor != nullptr && anchor->get_parent() == &host_ ? anchor->get_index() + 1 : -1;
  for (int i = 0; i < START_SIZE; ++i) {
    game::BoardTile* tile = make({1, 1, 1, 1}, look);
    if (at >= 0) host_.move_child(tile, at + i);
    ghosts_.back().pooled = true;
    free_.push_back(ghosts_.size() - 1);
  }
}

game::BoardTile* ClearGhostPool::take(engine::Color color, const game::TileLook& look) {
  fill(look);
  game::BoardTile* tile = nullptr;
  while (tile == nullptr && !free_.empty()) {
    Ghost& ghost = ghosts_[free_.back()];
    free_.pop_back();
    ghost.pooled = false;
    tile = ghost.tile.get();
  }
  if (tile == nullptr) tile = make(color, look);
  game::set_square_geometry(*tile, true, 0, look);
  game::set_square_visual(*tile, color, true, look);
  tile->set_z_index(Z_CLEAR_GHOST);
  tile->set_pivot_offset({36, 36});
  rest(*tile);
  return tile;
}

ClearGhostPool::Ghost* ClearGhostPool::find(const game::BoardTile* tile) {
  for (Ghost& ghost : ghosts_) {
    if (ghost.tile.get() == tile) return &ghost;
  }
  return nullptr;
}

void ClearGhostPool::lighten_for_fade(game::BoardTile* tile) {
  Ghost* ghost = tile != nullptr ? find(tile) : nullptr;
  if (ghost == nullptr || ghost->pooled) return;
  if (tile->outline()->is_visible()) {
    tile->outline()->hide();
    ghost->outline_dropped = true;
  }
  engine::StyleBoxFlat& plate = tile->plate_style();
  if (plate.shadow_size > 0 && !plate.shadow_core_hidden) {
    plate.shadow_core_hidden = true;
    ghost->glow_core_dropped = true;
    tile->queue_redraw();
  }
}

void ClearGhostPool::release(game::BoardTile* tile) {
  if (tile == nullptr) return;
  Ghost* ghost = find(tile);
  if (ghost == nullptr || ghost->tile.get() == nullptr) return;
  ghost->clear_tween.reset();
  if (ghost->outline_dropped) {
    tile->outline()->show();
    ghost->outline_dropped = false;
  }
  if (ghost->glow_core_dropped) {
    tile->plate_style().shadow_core_hidden = false;
    ghost->glow_core_dropped = false;
    tile->queue_redraw();
  }
  rest(*tile);
  if (ghost->pooled) return;
  ghost->pooled = true;
  free_.push_back(std::size_t(ghost - ghosts_.data()));
}

void ClearGhostPool::set_clear_tween(game::BoardTile* tile, std::shared_ptr<engine::Tween> tween) {
  if (Ghost* ghost = find(tile)) ghost->clear_tween = std::move(tween);
}

void ClearGhostPool::release_running() {
  for (Ghost& ghost : ghosts_) {
    if (!ghost.clear_tween) continue;
    std::shared_ptr<engine::Tween> tween = std::move(ghost.clear_tween);
    tween->kill();
    release(ghost.tile.get());
  }
}

int ClearGhostPool::pooled() const {
  return int(free_.size());
}

int ClearGhostPool::in_use() const {
  return int(std::count_if(ghosts_.begin(), ghosts_.end(), [](const Ghost& g) {
    return !g.pooled && g.tile.get() != nullptr;
  }));
}

}  // namespace feedback

/*
 * Lends out board tiles that play a cleared block's removal and takes them back for reuse. The
 * host node owns the tiles; the pool keeps a record of each behind a weak handle, and a free list
 * of indices into those records. A caller takes a tile, may switch it to picture form or lighten
 * it, fades it through set_alpha and releases it, which undoes those changes. In picture form the
 * block is a texture child of the tile, while one shared node below the ghosts calls back into the
 * pool to draw their glows.
 */
#include "feedback/drop/clear_ghost_pool.hpp"

#include <algorithm>

#include "engine/render/draw_commands.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/time/tween.hpp"

namespace feedback {

namespace {

// Resets only these four properties. The position stays as it was, and the styling is put back by
// release or replaced by take.
void rest(game::BoardTile& tile) {
  tile.hide();
  tile.set_scale({1, 1});
  tile.set_rotation(0.0f);
  tile.set_modulate({1, 1, 1, 1});
}

}  // namespace

// The glow node is a child of the host and can outlive the pool, while its source holds `this`;
// the link has to be cut here.
ClearGhostPool::~ClearGhostPool() {
  if (GhostGlows* glows = glows_.get()) glows->set_source(nullptr);
}

GhostGlows& ClearGhostPool::glows() {
  GhostGlows* glows = glows_.get();
  if (glows != nullptr) return *glows;
  glows = host_.make_child<GhostGlows>();
  glows->set_z_index(Z_CLEAR_GHOST);
  // Right below the first ghost, so every ghost's picture lies over every glow.
  const game::BoardTile* first = ghosts_.empty() ? nullptr : ghosts_.front().tile.get();
  // An index only means something under the same parent, so a first ghost that was freed or moved
  // elsewhere is not used as the mark.
  if (first != nullptr && first->get_parent() == &host_)
    host_.move_child(glows, first->get_index());
  glows->set_source([this](engine::CanvasDrawing& canvas) { return draw_glows(canvas); });
  glows_ = glows;
  return *glows;
}

// Returns true while a ghost in picture form is visible, even when its glow has nothing to draw.
bool ClearGhostPool::draw_glows(engine::CanvasDrawing& canvas) const {
  bool any = false;
  for (const Ghost& ghost : ghosts_) {
    const game::BoardTile* tile = ghost.picture >= 0 ? ghost.tile.get() : nullptr;
    if (tile == nullptr || !tile->is_visible()) continue;
    any = true;
    // As the plate drew it (StyleBoxFlat), under the tile's colour multiplier and fade.
    const engine::StyleBoxFlat& plate = const_cast<game::BoardTile*>(tile)->plate_style();
    const float size = plate.shadow_size;
    if (size <= 0.0f || ghost.glow_color.a <= 0.0f || ghost.fade <= 0.0f) continue;
    engine::RoundedRectCommand glow;
    // The rect and its radii shrink by half the shadow size, and the feather takes the full size.
    // With size 8 and radius 12 the rect comes in by 4 on each side with radius 8; a radius of 3
    // would fall to -1 and is held at 0.
    glow.rect = engine::Rect2(plate.shadow_offset, tile->get_size()).grow(-size * 0.5f);
    glow.radii = plate.corner_radius;
    for (float& r : glow.radii) r = std::max(0.0f, r - size * 0.5f);
    // The tint comes from the tile but the opacity from the record: in picture form set_alpha
    // keeps the tile's own alpha at 1, and the plate's shadow colour has been made transparent.
    const engine::Color tint = tile->get_modulate();
    glow.color = {ghost.glow_color.r * tint.r, ghost.glow_color.g * tint.g,
                  ghost.glow_color.b * tint.b, ghost.glow_color.a * ghost.fade};
    glow.feather = size;
    glow.antialiased = plate.anti_aliasing;
    glow.corner_detail = plate.corner_detail;
    glow.aa_width = plate.anti_aliasing_size;
    glow.core_covered = true;
    // The glow node and the tiles are siblings, so a tile's own transform is enough to place its
    // glow.
    canvas.draw_set_transform_matrix(tile->get_transform());
    canvas.draw_rounded_rect(glow);
  }
  canvas.draw_set_transform_matrix({});
  return any;
}

// The new record counts as in use until fill or release marks it pooled. Adding it can move the
// whole vector, so no Ghost pointer or reference may be kept across this call; the free list holds
// indices for that reason.
game::BoardTile* ClearGhostPool::make(engine::Color color, const game::TileLook& look) {
  game::BoardTile* tile = host_.add_child(game::make_square(color, true, look));
  tile->set_name("ClearGhost");
  tile->set_mouse_filter(engine::MouseFilter::Ignore);
  tile->set_z_index(Z_CLEAR_GHOST);
  tile->set_pivot_offset({36, 36});
  tile->hide();
  Ghost ghost;
  ghost.tile = tile;
  ghosts_.push_back(ghost);
  ++made_;
  return tile;
}

void ClearGhostPool::fill(const game::TileLook& look) {
  if (filled_) return;
  filled_ = true;
  const engine::Node* anchor = anchor_.get();
  // With the anchor at index 5 the ghosts take places 6 to 69. Without an anchor under this host
  // they stay at the end of the children.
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
  // A tile freed while pooled leaves an empty handle; its index is dropped here for good and the
  // next one is tried.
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
  // Resting comes last, so the tile is handed out hidden and at scale 1 whatever the styling calls
  // did.
  rest(*tile);
  return tile;
}

// Needs a live tile, since null equals the handle of a freed one. The result holds only until the
// next make.
ClearGhostPool::Ghost* ClearGhostPool::find(const game::BoardTile* tile) {
  for (Ghost& ghost : ghosts_) {
    if (ghost.tile.get() == tile) return &ghost;
  }
  return nullptr;
}

const ClearGhostPool::Ghost* ClearGhostPool::find(const game::BoardTile* tile) const {
  for (const Ghost& ghost : ghosts_) {
    if (ghost.tile.get() == tile) return &ghost;
  }
  return nullptr;
}

bool ClearGhostPool::show_picture(game::BoardTile* tile, engine::Color color,
                                  const game::TileLook& look) {
  Ghost* ghost = tile != nullptr ? find(tile) : nullptr;
  if (ghost == nullptr || ghost->pooled || ghost->picture >= 0) return false;
  // The length of the transformed x axis is the tile's scale on screen, whatever its rotation.
  const float screen = tile->get_global_transform_with_canvas().x.length();
  const std::optional<GhostPictures::Picture> picture = pictures_.hold(color, look, screen);
  // Nothing on the tile has changed yet, so a refusal leaves it whole.
  if (!picture) return false;
  engine::TextureRect* rect = ghost->picture_rect.get();
  if (rect == nullptr) {
    auto made = std::make_unique<engine::TextureRect>();
    made->set_name("GhostPicture");
    made->set_mouse_filter(engine::MouseFilter::Ignore);
    made->set_expand_mode(engine::ExpandMode::IgnoreSize);
    made->set_stretch_mode(engine::StretchMode::Scale);
    rect = tile->add_child(std::move(made));
    ghost->picture_rect = rect;
  }
  rect->set_texture(picture->texture);
  rect->set_region(picture->source);
  rect->set_position(picture->rect.position);
  rect->set_size(picture->rect.size);
  rect->show();
  // The plate keeps only its glow, whose core the picture covers as the plate did.
  for (engine::CanvasItem* part : {static_cast<engine::CanvasItem*>(tile->top_bevel()),
                                   static_cast<engine::CanvasItem*>(tile->right_bevel()),
                                   static_cast<engine::CanvasItem*>(tile->bottom_bevel()),
                                   static_cast<engine::CanvasItem*>(tile->left_bevel()),
                                   static_cast<engine::CanvasItem*>(tile->face()),
                                   static_cast<engine::CanvasItem*>(tile->outline()),
                                   static_cast<engine::CanvasItem*>(tile->gleam())}) {
    part->hide();
  }
  // The plate draws nothing: the picture holds its fill, the glows' item its glow.
  engine::StyleBoxFlat& plate = tile->plate_style();
  // The colours and the fade are saved before they are overwritten below; leave_picture puts the
  // colours back from these copies.
  ghost->plate_color = plate.bg_color;
  ghost->glow_color = plate.shadow_color;
  ghost->fade = tile->get_modulate().a;
  plate.bg_color = plate.bg_color.with_alpha(0.0f);
  plate.shadow_color = plate.shadow_color.with_alpha(0.0f);
  ghost->clip = tile->get_clip_children();
  tile->set_clip_children(engine::ClipChildren::Off);
  tile->queue_redraw();
  // The slot is set before the next two calls because set_alpha and draw_glows both use it to
  // recognise picture form.
  ghost->picture = picture->slot;
  set_alpha(tile, ghost->fade);
  glows().wake();
  return true;
}

float ClearGhostPool::alpha(const game::BoardTile* tile) const {
  if (tile == nullptr) return 0.0f;
  const Ghost* ghost = find(tile);
  return ghost != nullptr && ghost->picture >= 0 ? ghost->fade : tile->get_modulate().a;
}

void ClearGhostPool::set_alpha(game::BoardTile* tile, float alpha) {
  if (tile == nullptr) return;
  Ghost* ghost = find(tile);
  engine::TextureRect* rect = ghost != nullptr ? ghost->picture_rect.get() : nullptr;
  if (ghost == nullptr || ghost->picture < 0 || rect == nullptr) {
    tile->set_modulate(tile->get_modulate().with_alpha(alpha));
    return;
  }
  ghost->fade = alpha;
  // The picture is a child of the tile, so a fade left in the tile's multiplier would be applied
  // to it a second time.
  tile->set_modulate(tile->get_modulate().with_alpha(1.0f));
  const float through = 1.0f - alpha;
  // At alpha 0.5 the picture gets 1 - 0.125 = 0.875 while the glow gets 0.5; both meet again at 0
  // and 1.
  rect->set_modulate_color({1, 1, 1, 1.0f - through * through * through});
}

bool ClearGhostPool::shows_picture(const game::BoardTile* tile) const {
  const Ghost* ghost = tile != nullptr ? find(tile) : nullptr;
  return ghost != nullptr && ghost->picture >= 0;
}

// Undoes show_picture, so a part hidden there must be listed here too. The fade is not carried
// back to the tile's multiplier; release rests the tile afterwards.
void ClearGhostPool::leave_picture(Ghost& ghost, game::BoardTile& tile) {
  if (ghost.picture < 0) return;
  pictures_.release(ghost.picture);
  ghost.picture = -1;
  if (engine::TextureRect* rect = ghost.picture_rect.get()) rect->hide();
  for (engine::CanvasItem* part : {static_cast<engine::CanvasItem*>(tile.top_bevel()),
                                   static_cast<engine::CanvasItem*>(tile.right_bevel()),
                                   static_cast<engine::CanvasItem*>(tile.bottom_bevel()),
                                   static_cast<engine::CanvasItem*>(tile.left_bevel()),
                                   static_cast<engine::CanvasItem*>(tile.face()),
                                   static_cast<engine::CanvasItem*>(tile.outline()),
                                   static_cast<engine::CanvasItem*>(tile.gleam())}) {
    part->show();
  }
  engine::StyleBoxFlat& plate = tile.plate_style();
  plate.bg_color = ghost.plate_color;
  plate.shadow_color = ghost.glow_color;
  tile.set_clip_children(ghost.clip);
  tile.queue_redraw();
}

void ClearGhostPool::lighten_for_fade(game::BoardTile* tile) {
  Ghost* ghost = tile != nullptr ? find(tile) : nullptr;
  if (ghost == nullptr || ghost->pooled || ghost->picture >= 0) return;
  // The flag is set only if the outline was showing, so release does not reveal one the look keeps
  // hidden. A second call changes nothing.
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
  // Only drops the handle and does not stop the animation; release_running kills it first.
  ghost->clear_tween.reset();
  leave_picture(*ghost, *tile);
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
  // A second release still rests the tile but must not add its index again, or two clears could be
  // handed the same tile.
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
    // The local handle keeps the animation alive through the kill and the release. Release adds
    // only to the free list, so the loop's reference stays valid.
    std::shared_ptr<engine::Tween> tween = std::move(ghost.clear_tween);
    tween->kill();
    release(ghost.tile.get());
  }
}

// Counts free indices, including a tile freed while pooled until take drops it. After the first
// fill and three takes this is 61 and in_use is 3.
int ClearGhostPool::pooled() const {
  return int(free_.size());
}

int ClearGhostPool::in_use() const {
  return int(std::count_if(ghosts_.begin(), ghosts_.end(), [](const Ghost& g) {
    return !g.pooled && g.tile.get() != nullptr;
  }));
}

}  // namespace feedback

#include "engine/render/picture_atlas.hpp"

#include <algorithm>

namespace engine {
namespace {
constexpr int kShelfStep = 8;  // shelf heights are rounded up to this
}

PictureAtlas::PictureAtlas() : texture_(Texture::render_target(kWidth, kInitialHeight)) {}

void PictureAtlas::begin_frame() {
  ++frame_;
  placed_this_frame_ = 0;
  if (!out_of_room_) return;
  // Places given up and taken again in other sizes leave room unused: starting over packs the
  // pictures anew. Only an atlas that fills again soon after is too small and grows.
  if (!grown_ && frame_ - started_over_at_ < kFramesBeforeRepacking && height() < kMaxHeight) {
    grown_ = Texture::render_target(kWidth, std::min(kMaxHeight, height() * 2));
    return;
  }
  out_of_room_ = false;
  if (grown_) texture_ = std::move(grown_);
  started_over_at_ = frame_;
  shelves_.clear();
  free_.clear();
  next_shelf_y_ = 0;
  ++epoch_;
}

std::optional<AtlasRect> PictureAtlas::allocate(int w, int h) {
  // A place given up that is not much larger than needed.
  auto best = free_.end();
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->w < w || it->h < h || it->w * it->h > 2 * w * h + 64) continue;
    if (best == free_.end() || it->w * it->h < best->w * best->h) best = it;
  }
  if (best != free_.end()) {
    const AtlasRect r = *best;
    free_.erase(best);
    return r;
  }
  const int height = (h + kShelfStep - 1) / kShelfStep * kShelfStep;
  for (Shelf& shelf : shelves_) {
    if (shelf.height < height || shelf.height > height + height / 2 + kShelfStep) continue;
    if (shelf.used_width + w > kWidth) continue;
    const AtlasRect r{shelf.used_width, shelf.y, w, h};
    shelf.used_width += w;
    return r;
  }
  if (w > kWidth || next_shelf_y_ + height > this->height()) return std::nullopt;
  shelves_.push_back({next_shelf_y_, height, w});
  next_shelf_y_ += height;
  return AtlasRect{0, shelves_.back().y, w, h};
}

std::optional<AtlasRect> PictureAtlas::place(int w, int h, std::optional<AtlasRect> previous) {
  if (w > kWidth || h > kMaxHeight) return std::nullopt;  // never fits: drawn directly
  ++placed_this_frame_;
  if (previous && previous->w >= w && previous->h >= h) return previous;
  if (previous) free_.push_back(*previous);
  std::optional<AtlasRect> r = allocate(w, h);
  if (!r) out_of_room_ = true;
  return r;
}

}  // namespace engine

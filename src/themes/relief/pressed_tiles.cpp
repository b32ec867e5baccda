#include "themes/relief/pressed_tiles.hpp"

#include <algorithm>

namespace themes::relief {

bool PressedTilePool::emit(engine::Vector2 point, engine::Color tint, double delay, bool reduced) {
  bool replaced = false;
  if (int(tiles_.size()) >= LIMIT) {
    tiles_.front() = tiles_.back();
    tiles_.pop_back();
    replaced = true;
  }
  tiles_.push_back({point, tint, -delay, reduced ? REDUCED_LIFE : LIFE});
  return replaced;
}

void PressedTilePool::advance(double delta) {
  const double step = std::clamp(delta, 0.0, STEP_CAP);
  for (int i = int(tiles_.size()) - 1; i >= 0; --i) {
    PressedTile& tile = tiles_[std::size_t(i)];
    tile.t += step;
    if (tile.t >= tile.life) tiles_.erase(tiles_.begin() + i);
  }
}

float PressedTilePool::life_fraction(const PressedTile& tile) {
  return float(std::max(0.0, tile.t / tile.life));
}

bool is_orange_tile(engine::Color color) { return color.r - color.b >= 0.35f; }

PressedMarkInks pressed_mark_inks(engine::Color tile) {
  constexpr engine::Color kDark{0.15f, 0.20f, 0.23f, 1.0f};
  if (is_orange_tile(tile)) return {kDark, 0.46f, kDark, 0.85f};
  return {{0.275f, 0.33f, 0.376f, 1.0f}, 0.46f, {0.97f, 0.47f, 0.21f, 1.0f}, 0.85f};
}

}  // namespace themes::relief

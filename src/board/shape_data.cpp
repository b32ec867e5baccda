/*
 * Precomputes where a shape can lie on the grid and caches the result per shape.
 * compute_shape_data measures the box from coordinate 0, builds the mask there and shifts it to
 * each origin. Shapes should come in normalised, or a leading gap counts as part of the box.
 */
#include "board/shape_data.hpp"

#include <algorithm>

namespace board {

ShapeData compute_shape_data(const Shape& shape) {
  ShapeData data;
  if (shape.empty()) return data;
  bool inside = true;
  for (const Cell& c : shape) {
    data.width = std::max(data.width, c.x + 1);
    data.height = std::max(data.height, c.y + 1);
    if (c.x < 0 || c.y < 0 || c.x >= GRID_SIZE || c.y >= GRID_SIZE) inside = false;
  }
  if (!inside) return data;
  for (const Cell& c : shape) data.base_mask |= cell_bit(cell_index(c.x, c.y));
  for (int y = 0; y <= GRID_SIZE - data.height; ++y) {
    // Stopping at the box edge keeps the shift from pushing cells off the grid; a 2 by 2 square
    // gets 7 * 7 = 49 origins.
    for (int x = 0; x <= GRID_SIZE - data.width; ++x) {
      data.origins[data.origin_count] = {x, y};
      data.masks[data.origin_count] = data.base_mask << cell_index(x, y);
      ++data.origin_count;
    }
  }
  return data;
}

const ShapeData& ShapeDataCache::sim_shape_data(const Shape& shape) {
  auto it = entries_.find(shape);
  if (it == entries_.end()) {
    it =
        entries_.emplace(shape, std::make_unique<const ShapeData>(compute_shape_data(shape))).first;
  }
  return *it->second;
}

void ShapeDataCache::insert(const Shape& shape, const ShapeData& data) {
  // An existing entry stays as it is, so references handed out earlier keep their data.
  entries_.try_emplace(shape, std::make_unique<const ShapeData>(data));
}

}  // namespace board

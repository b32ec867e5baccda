#pragma once
// Cached placement data of one shape: its bounding box, its mask at origin (0, 0) and every
// in-bounds origin with the shifted mask. Fixed-size storage keeps the hot paths free of
// allocation and lets a deal payload copy the data of every catalog id as plain values.

#include <array>
#include <map>
#include <memory>
#include <span>

#include "board/board_mask.hpp"
#include "board/shape.hpp"

namespace board {

struct Origin {
  int x = 0;
  int y = 0;
  friend bool operator==(const Origin&, const Origin&) = default;
};

struct ShapeData {
  int width = 0;
  int height = 0;
  BoardMask base_mask = 0;
  // y-major, x ascending; masks[i] belongs to origins[i].
  int origin_count = 0;
  std::array<Origin, CELL_COUNT> origins{};
  std::array<BoardMask, CELL_COUNT> masks{};

  std::span<const Origin> origin_list() const {
    return {origins.data(), std::size_t(origin_count)};
  }
  std::span<const BoardMask> mask_list() const { return {masks.data(), std::size_t(origin_count)}; }
};

// A shape that is empty or has a cell outside the 8 by 8 box gets no origins and never fits.
ShapeData compute_shape_data(const Shape& shape);

// Shape to data, filled on first use and never emptied; references stay valid for the
// cache's lifetime. Not thread-safe: each thread (the main thread, each deal) owns its own.
class ShapeDataCache {
 public:
  const ShapeData& sim_shape_data(const Shape& shape);
  void insert(const Shape& shape, const ShapeData& data);
  std::size_t size() const { return entries_.size(); }

 private:
  std::map<Shape, std::unique_ptr<const ShapeData>> entries_;
};

}  // namespace board

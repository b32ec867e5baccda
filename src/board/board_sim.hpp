#pragma once
// The simulation operations every dealer runs in its inner loops. They are pure functions of
// a board mask and cached shape data, defined inline here because they are the hot path:
// a fit test is one shift and one and, the first-fit search builds no list, a placement with
// its clears is a handful of mask operations.

#include <array>
#include <bit>
#include <span>

#include "board/board_mask.hpp"
#include "board/shape_data.hpp"

namespace board {

struct SimPlacement {
  BoardMask board = 0;    // after the placement and its clears
  int cleared_lines = 0;  // full rows plus full columns, 0 to 16
};

struct OriginProbe {
  bool found = false;
  Origin origin{};  // meaningful only when found
};

// Fixed-capacity list of origins in the shape data's order, so that collecting needs no heap.
struct OriginList {
  std::array<Origin, CELL_COUNT> items{};
  int count = 0;

  int size() const { return count; }
  bool empty() const { return count == 0; }
  const Origin& operator[](int i) const { return items[i]; }
  const Origin* begin() const { return items.data(); }
  const Origin* end() const { return items.data() + count; }
};

inline bool sim_can_place(BoardMask board, const ShapeData& data, Origin origin) {
  if (data.origin_count == 0) return false;
  if (origin.x < 0 || origin.y < 0) return false;
  if (origin.x + data.width > GRID_SIZE || origin.y + data.height > GRID_SIZE) return false;
  return ((data.base_mask << cell_index(origin.x, origin.y)) & board) == 0;
}

inline OriginList sim_legal_origins(BoardMask board, const ShapeData& data) {
  OriginList list;
  // Branch-free: every origin is written, only fitting ones are kept.
  for (int i = 0; i < data.origin_count; ++i) {
    list.items[list.count] = data.origins[i];
    list.count += (data.masks[i] & board) == 0 ? 1 : 0;
  }
  return list;
}

inline int sim_legal_origin_count(BoardMask board, const ShapeData& data) {
  int n = 0;
  for (int i = 0; i < data.origin_count; ++i) n += (data.masks[i] & board) == 0 ? 1 : 0;
  return n;
}

inline OriginProbe sim_first_legal_origin(BoardMask board, const ShapeData& data) {
  for (int i = 0; i < data.origin_count; ++i) {
    if ((data.masks[i] & board) == 0) return {true, data.origins[i]};
  }
  return {};
}

// Full lines of a mask in two forms that spread back cheaply: bit 8k of row_bits is set when
// row k is full, bit c of column_bits when column c is full. The same lines as testing the 16
// line masks one by one, in a few shifts.
struct FullLines {
  BoardMask row_bits = 0;
  BoardMask column_bits = 0;

  int count() const { return std::popcount(row_bits) + std::popcount(column_bits); }
  // The union of the full lines; a crossing cell is in it once.
  BoardMask clear_mask() const {
    return row_bits * BoardMask{0xFF} | column_bits * BoardMask{0x0101010101010101};
  }
  bool row_full(int r) const { return (row_bits >> (8 * r)) & 1; }
  bool column_full(int c) const { return (column_bits >> c) & 1; }
};

inline FullLines full_lines(BoardMask mask) {
  BoardMask r = mask & (mask >> 4);
  r &= r >> 2;
  r &= r >> 1;
  BoardMask c = mask & (mask >> 32);
  c &= c >> 16;
  c &= c >> 8;
  return {r & BoardMask{0x0101010101010101}, c & BoardMask{0xFF}};
}

// No legality test: the caller has established that the shape fits; an overlapping cell
// simply stays set. Lines that were full before the placement are cleared too.
inline SimPlacement sim_place_and_clear(BoardMask board, const ShapeData& data, Origin origin) {
  const unsigned shift = static_cast<unsigned>(cell_index(origin.x, origin.y));
  const BoardMask combined = board | (shift < 64 ? data.base_mask << shift : 0);
  const FullLines lines = full_lines(combined);
  return {combined & ~lines.clear_mask(), lines.count()};
}

inline int sim_free_count(BoardMask board) {
  int used = 0;
  for (int k = 0; k < 8; ++k) used += simulation_popcounts[(board >> (8 * k)) & 0xFF];
  return CELL_COUNT - used;
}

// A plan is valid when it holds exactly three shapes and three origins and each step fits on
// the board left by the previous steps and their clears. Nothing else is checked.
bool verify_trio_solution(BoardMask board, std::span<const ShapeData* const> shapes,
                          std::span<const Origin> solution);

// The operations by shape value, over one owned shape data cache.
class BoardSim {
 public:
  const ShapeData& sim_shape_data(const Shape& shape) { return cache_.sim_shape_data(shape); }
  bool sim_can_place(BoardMask board, const Shape& shape, Origin origin);
  OriginList sim_legal_origins(BoardMask board, const Shape& shape);
  OriginProbe sim_first_legal_origin(BoardMask board, const Shape& shape);
  SimPlacement sim_place_and_clear(BoardMask board, const Shape& shape, Origin origin);
  static int sim_free_count(BoardMask board) { return board::sim_free_count(board); }
  bool verify_trio_solution(BoardMask board, std::span<const Shape> shapes,
                            std::span<const Origin> solution);
  ShapeDataCache& cache() { return cache_; }

 private:
  ShapeDataCache cache_;
};

}  // namespace board

#pragma once
// Authored start boards and the opening route that empties each of them. A round after the
// first since launch may start on one of the easy boards (see StarterBag).

#include <array>
#include <span>
#include <string_view>

#include "board/board_mask.hpp"

namespace board {

// Places catalog shape `id` with its origin at (x, y).
struct RouteStep {
  int id = 0;
  int x = 0;
  int y = 0;
};

struct StarterBoard {
  int id = 0;                            // authored number, not the position in the table
  std::string_view name;                 // German; shown on no screen
  std::array<std::string_view, 8> rows;  // row 0 first; '#' occupied, anything else empty
  std::array<RouteStep, 3> plan;         // an authored trio that fits, clears between steps
};

inline constexpr int EASY_STARTER_MAX_OCCUPIED = 24;

extern const std::array<StarterBoard, 10> STARTER_BOARDS;
// One route per starter board, in the same order; the last step leaves the empty board.
extern const std::array<std::span<const RouteStep>, 10> OPENING_ROUTES;

// Mask of a start board; 0 for an index outside the table.
BoardMask starter_mask(int index);
BoardMask rows_to_mask(std::span<const std::string_view> rows);

}  // namespace board

#pragma once
// The board as a 64-bit mask: bit (row * 8 + column) is set when that cell is occupied.
// Every simulation and every dealer works on masks; text forms are signed decimal so that a
// board with cell 63 occupied reads as a negative number, as in deal records and snapshots.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace board {

using BoardMask = std::uint64_t;

inline constexpr int GRID_SIZE = 8;
inline constexpr int CELL_COUNT = GRID_SIZE * GRID_SIZE;
inline constexpr BoardMask FULL_BOARD = ~BoardMask{0};

constexpr int cell_index(int x, int y) {
  return y * GRID_SIZE + x;
}
constexpr BoardMask cell_bit(int index) {
  return BoardMask{1} << index;
}

// Rows 0 to 7, then columns 0 to 7.
inline constexpr std::array<BoardMask, 16> simulation_line_masks = [] {
  std::array<BoardMask, 16> lines{};
  for (int r = 0; r < GRID_SIZE; ++r) lines[r] = BoardMask{0xFF} << (8 * r);
  for (int c = 0; c < GRID_SIZE; ++c) lines[8 + c] = BoardMask{0x0101010101010101} << c;
  return lines;
}();

// Set bits of every byte value.
inline constexpr std::array<std::uint8_t, 256> simulation_popcounts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (int v = 0; v < 256; ++v) {
    int n = 0;
    for (int b = v; b != 0; b >>= 1) n += b & 1;
    counts[v] = static_cast<std::uint8_t>(n);
  }
  return counts;
}();

// Mask of an occupancy array in board-index order.
BoardMask occupied_to_mask(const std::array<bool, CELL_COUNT>& occupied);

// Two's-complement signed decimal.
std::string mask_to_text(BoardMask mask);
// Accepts the signed form and, for hand-written tables, unsigned decimal above INT64_MAX.
std::optional<BoardMask> mask_from_text(std::string_view text);

}  // namespace board

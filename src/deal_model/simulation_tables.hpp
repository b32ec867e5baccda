#pragma once
// The line masks and popcount table as the values a deal carries.

#include <array>
#include <bit>
#include <cstdint>

#include "board/board_mask.hpp"

namespace dealing {

using board::BoardMask;
// Rows 0 to 7, then columns 0 to 7.
using LineMasks = std::array<BoardMask, 16>;
// Set bits of every byte value.
using Popcounts = std::array<std::uint8_t, 256>;

// Occupied cells of a mask, byte by byte through the table.
inline int popcount_with(const Popcounts& pops, BoardMask mask) {
  int n = 0;
  for (int k = 0; k < 8; ++k) n += pops[(mask >> (8 * k)) & 0xFF];
  return n;
}

// Whether `pops` holds the set bits of every byte, as the table every deal carries does; then
// a count by the CPU gives the table's answer.
inline bool counts_bits(const Popcounts& pops) {
  for (int byte = 0; byte < 256; ++byte) {
    if (pops[static_cast<std::size_t>(byte)] != std::popcount(static_cast<unsigned>(byte))) {
      return false;
    }
  }
  return true;
}

}  // namespace dealing

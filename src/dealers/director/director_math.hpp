#pragma once
// Small numeric helpers the director's ratings share.

#include <bit>

#include "board/board_mask.hpp"

namespace director {

inline double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

inline int occupied_count(board::BoardMask mask) {
  return std::popcount(mask);
}

}  // namespace director

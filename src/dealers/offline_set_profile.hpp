#pragma once
// A fixed table of trays observed on real boards, and a draw from it weighted by how close each
// row's board is to the current one. Now and then the draw makes a novel tray of single shapes
// weighted the same way. Pure: the caller's generator is the only source of chance.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/os/rng.hpp"

namespace dealers {

// One observed tray and the board it was seen on.
struct OfflineObservation {
  int occupied = 0;          // blocks on the board
  int square_space = 0;      // 0 no free 3x3, 1 free 3x3s that all overlap, 2 two disjoint ones
  int one_hole_line = 0;     // 1 when some line had exactly one empty cell
  std::array<int, 3> ids{};  // catalog ids, ascending
  int count = 0;             // how often the row was observed
};

inline constexpr std::size_t OBSERVATION_COUNT = 83;

class OfflineSetProfile {
 public:
  static constexpr double NOVEL_TRAY_CHANCE = 0.15;
  static const std::array<OfflineObservation, OBSERVATION_COUNT> OBSERVATIONS;

  // Weighs every row against the board and sums the row weights onto the ids they hold.
  void configure(int occupied, int square_space, int one_hole_line, int id_count);
  // Three catalog ids, ascending: one real, then one weighted index (observed tray) or three
  // (novel tray).
  std::array<int, 3> draw(engine::Rng& rng) const;

  std::vector<float> tray_weights;
  std::vector<float> shape_weights;
};

// Weighted index with one real. Entries of weight 0 are never chosen, also when rounding
// leaves the ticket past the end (the last positive entry is taken then).
std::size_t offline_weighted_index(const std::vector<float>& weights, engine::Rng& rng);

}  // namespace dealers

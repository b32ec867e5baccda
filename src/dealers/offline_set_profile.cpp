// The observed trays and their draw. Rows are sorted by occupied cells; each was seen once.

#include "dealers/offline_set_profile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dealers {

// clang-format off
const std::array<OfflineObservation, OBSERVATION_COUNT> OfflineSetProfile::OBSERVATIONS = {{
    {0, 2, 0, {7, 10, 30}, 1},
    {0, 2, 0, {11, 18, 20}, 1},
    {0, 2, 0, {36, 39, 39}, 1},
    {0, 2, 0, {14, 38, 42}, 1},
    {1, 2, 0, {12, 15, 42}, 1},
    {1, 2, 0, {9, 30, 39}, 1},
    {2, 2, 0, {15, 18, 19}, 1},
    {2, 2, 0, {7, 8, 8}, 1},
    {3, 2, 0, {16, 21, 38}, 1},
    {4, 2, 0, {3, 8, 8}, 1},
    {5, 2, 0, {8, 8, 13}, 1},
    {6, 2, 0, {8, 8, 40}, 1},
    {6, 2, 0, {10, 13, 30}, 1},
    {7, 2, 0, {4, 4, 23}, 1},
    {7, 2, 0, {13, 30, 30}, 1},
    {7, 2, 0, {22, 22, 32}, 1},
    {7, 2, 0, {21, 33, 39}, 1},
    {7, 2, 0, {23, 36, 40}, 1},
    {8, 2, 0, {8, 8, 37}, 1},
    {8, 2, 0, {19, 22, 28}, 1},
    {9, 2, 0, {3, 8, 35}, 1},
    {10, 2, 0, {15, 15, 31}, 1},
    {10, 2, 0, {19, 35, 40}, 1},
    {11, 2, 0, {8, 17, 29}, 1},
    {11, 2, 0, {8, 12, 39}, 1},
    {11, 2, 0, {18, 39, 39}, 1},
    {11, 2, 0, {12, 18, 20}, 1},
    {11, 2, 1, {20, 32, 41}, 1},
    {12, 2, 0, {8, 8, 20}, 1},
    {13, 2, 0, {8, 8, 38}, 1},
    {13, 2, 0, {6, 16, 16}, 1},
    {14, 2, 0, {16, 42, 42}, 1},
    {14, 1, 0, {3, 5, 15}, 1},
    {14, 2, 1, {30, 30, 39}, 1},
    {14, 2, 0, {29, 38, 40}, 1},
    {14, 1, 1, {12, 22, 36}, 1},
    {14, 2, 0, {5, 6, 21}, 1},
    {15, 2, 1, {4, 20, 20}, 1},
    {16, 2, 0, {8, 8, 18}, 1},
    {16, 2, 0, {30, 31, 33}, 1},
    {16, 1, 1, {18, 20, 21}, 1},
    {18, 2, 0, {8, 8, 31}, 1},
    {18, 2, 0, {8, 15, 39}, 1},
    {18, 1, 1, {8, 32, 36}, 1},
    {18, 2, 1, {4, 38, 38}, 1},
    {19, 1, 1, {22, 37, 38}, 1},
    {20, 1, 0, {8, 19, 36}, 1},
    {21, 2, 1, {8, 8, 35}, 1},
    {21, 0, 0, {7, 10, 21}, 1},
    {21, 0, 1, {4, 22, 23}, 1},
    {22, 0, 1, {14, 20, 40}, 1},
    {22, 0, 0, {19, 35, 37}, 1},
    {22, 2, 1, {16, 21, 41}, 1},
    {22, 2, 1, {12, 18, 30}, 1},
    {23, 2, 1, {8, 8, 16}, 1},
    {23, 2, 1, {17, 17, 39}, 1},
    {23, 0, 1, {14, 15, 32}, 1},
    {23, 0, 1, {29, 30, 35}, 1},
    {23, 1, 1, {15, 21, 23}, 1},
    {24, 1, 1, {8, 20, 29}, 1},
    {24, 0, 1, {15, 19, 29}, 1},
    {25, 2, 1, {8, 8, 9}, 1},
    {25, 0, 1, {10, 35, 42}, 1},
    {25, 2, 1, {8, 10, 14}, 1},
    {25, 2, 1, {7, 16, 19}, 1},
    {26, 1, 1, {8, 29, 41}, 1},
    {26, 2, 1, {7, 30, 30}, 1},
    {27, 0, 1, {14, 18, 19}, 1},
    {28, 1, 1, {14, 22, 35}, 1},
    {29, 1, 1, {8, 39, 40}, 1},
    {29, 0, 1, {12, 21, 32}, 1},
    {29, 1, 1, {19, 21, 39}, 1},
    {30, 1, 1, {17, 19, 21}, 1},
    {31, 0, 1, {3, 18, 32}, 1},
    {31, 1, 1, {16, 23, 36}, 1},
    {32, 0, 1, {9, 10, 17}, 1},
    {32, 0, 1, {17, 19, 39}, 1},
    {34, 0, 1, {4, 12, 32}, 1},
    {36, 0, 1, {22, 31, 32}, 1},
    {36, 0, 1, {13, 35, 37}, 1},
    {37, 0, 1, {21, 32, 35}, 1},
    {37, 0, 1, {12, 23, 33}, 1},
    {39, 0, 1, {7, 32, 42}, 1},
}};
// clang-format on

void OfflineSetProfile::configure(int occupied, int square_space, int one_hole_line, int id_count) {
  // Both lists start again from zero, which matters because shape weights are summed with +=
  // below. Nothing is drawn correctly before this has run, since draw reads only these two lists.
  tray_weights.assign(OBSERVATIONS.size(), 0.0F);
  shape_weights.assign(static_cast<std::size_t>(std::max(0, id_count)), 0.0F);
  for (std::size_t row = 0; row < OBSERVATIONS.size(); ++row) {
    const OfflineObservation& seen = OBSERVATIONS[row];
    // Blocks are measured in units of 8: a row 8 blocks away has its weight halved by the divisor
    // below, one 16 blocks away keeps a fifth.
    const double distance = (occupied - seen.occupied) / 8.0;
    // For a board with 22 blocks, square space 0 and a one-hole line, the row {14, 1, 1} gets 1 *
    // 0.42 * 1.0 / 2 = 0.21. Without the one-hole line it would be 0.168. No factor is zero, so
    // even a distant row keeps a small chance.
    const double weight = seen.count * std::pow(0.42, std::abs(square_space - seen.square_space)) *
                          (one_hole_line == seen.one_hole_line ? 1.0 : 0.8) /
                          (1.0 + distance * distance);
    tray_weights[row] = static_cast<float>(weight);
    for (int id : seen.ids) {
      // A catalog without the row's id simply cannot deal it as a single shape.
      if (id >= 0 && static_cast<std::size_t>(id) < shape_weights.size()) {
        // An id that stands twice in a row is credited twice: {8, 8, 13} adds its weight to shape
        // 8 two times and to shape 13 once.
        shape_weights[static_cast<std::size_t>(id)] += tray_weights[row];
      }
    }
  }
}

std::array<int, 3> OfflineSetProfile::draw(engine::Rng& rng) const {
  // The first real picks the branch: 0.15 or more takes an observed row. That row may name ids
  // outside the configured catalog, because tray_weights is not limited by id_count; the caller
  // has to check them.
  if (rng.randf() >= NOVEL_TRAY_CHANCE) {
    return OBSERVATIONS[offline_weighted_index(tray_weights, rng)].ids;
  }
  std::array<int, 3> ids{};
  ids[0] = static_cast<int>(offline_weighted_index(shape_weights, rng));
  ids[1] = static_cast<int>(offline_weighted_index(shape_weights, rng));
  if (ids[0] == ids[1]) {
    std::vector<float> without = shape_weights;  // a pair may stand, a triple may not
    // After a pair such as 8 and 8, shape 8 loses its weight for the third draw only. The change
    // is made on a copy, so shape_weights stays as configured for later draws.
    without[static_cast<std::size_t>(ids[0])] = 0.0F;
    ids[2] = static_cast<int>(offline_weighted_index(without, rng));
  } else {
    ids[2] = static_cast<int>(offline_weighted_index(shape_weights, rng));
  }
  // Sorting gives novel trays the same ascending form as the table rows, which lets the caller
  // spot repeats by plain comparison.
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::size_t offline_weighted_index(const std::vector<float>& weights, engine::Rng& rng) {
  double total = 0.0;
  for (float w : weights) total += w;
  // With weights 0.2, 0 and 0.3 and a real of 0.5 the ticket is 0.25. The first entry leaves 0.05,
  // the second is skipped, and the third is returned because 0.05 is below 0.3.
  double ticket = rng.randf() * total;
  std::size_t last_positive = 0;
  for (std::size_t k = 0; k < weights.size(); ++k) {
    if (weights[k] <= 0.0F) continue;
    last_positive = k;
    // The comparison is strict, so a ticket of exactly 0 falls to the first positive entry.
    if (ticket < weights[k]) return k;
    ticket -= weights[k];
  }
  // An empty list or one without a positive weight also ends here and gives 0, so callers need at
  // least one positive weight.
  return last_positive;
}

}  // namespace dealers

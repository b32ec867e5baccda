/*
 * Picks the start of a round: the first is fixed and uses no random draw, later ones pop a
 * shuffled bag that refills when it runs out.
 */
#include "board/starter_bag.hpp"

#include <algorithm>
#include <utility>

#include "board/board_sim.hpp"
#include "board/starter_boards.hpp"

namespace board {

int StarterBag::next_round_start(engine::Rng& generator_rng) {
  int start = EMPTY_START;
  if (first_round_after_launch) {
    // Counts as a draw, so the second round avoids the empty board too.
    last_starter_index = EMPTY_START;
  } else {
    start = seed_initial_board(generator_rng);
  }
  first_round_after_launch = false;
  return start;
}

void StarterBag::refill(engine::Rng& generator_rng) {
  starter_bag.assign(STARTER_BAG_EMPTY_BOARDS, EMPTY_START);
  for (int index = 0; index < static_cast<int>(STARTER_BOARDS.size()); ++index) {
    const int cells = CELL_COUNT - sim_free_count(starter_mask(index));
    if (cells > EASY_STARTER_MAX_OCCUPIED) continue;
    // Bunte Inseln with 19 cells goes in four times, Herz with 22 three times; a full bag has 29
    // entries.
    starter_bag.insert(starter_bag.end(), cells <= 20 ? 4 : 3, index);
  }
  for (int i = static_cast<int>(starter_bag.size()) - 1; i >= 1; --i) {
    const auto j = static_cast<std::size_t>(generator_rng.randi_range(0, i));
    std::swap(starter_bag[static_cast<std::size_t>(i)], starter_bag[j]);
  }
}

int StarterBag::seed_initial_board(engine::Rng& generator_rng) {
  if (starter_bag.empty()) refill(generator_rng);
  // The swap keeps the repeated entry in the bag for a later round.
  if (starter_bag.back() == last_starter_index) {
    auto other = std::find_if(starter_bag.begin(), starter_bag.end(),
                              [&](int entry) { return entry != last_starter_index; });
    if (other != starter_bag.end()) std::swap(*other, starter_bag.back());
  }
  const int start = starter_bag.back();
  starter_bag.pop_back();
  last_starter_index = start;
  return start;
}

}  // namespace board

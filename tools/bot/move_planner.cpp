/*
 * Simulates each remaining piece at each of its legal origins and keeps the placement with the
 * highest rank. The search is one move deep: the other pieces are counted on the resulting board,
 * not placed.
 */
#include "bot/move_planner.hpp"

#include <tuple>

#include "board/board_sim.hpp"
#include "board/move_rules.hpp"

namespace bot {

std::optional<PlannedMove> plan_move(board::BoardMask board,
                                     const std::vector<std::optional<board::Shape>>& tray,
                                     board::ShapeDataCache& cache) {
  std::vector<const board::ShapeData*> data(tray.size(), nullptr);
  for (std::size_t i = 0; i < tray.size(); ++i) {
    if (tray[i]) data[i] = &cache.sim_shape_data(*tray[i]);
  }
  std::optional<PlannedMove> best;
  std::tuple<int, int, int> best_rank{-1, -1, -1};
  for (std::size_t slot = 0; slot < tray.size(); ++slot) {
    if (data[slot] == nullptr) continue;
    std::vector<board::TraySlot> others;
    for (std::size_t j = 0; j < tray.size(); ++j) {
      // The flag is false for empty slots and for the slot being played, so that piece is not
      // counted as still to place.
      others.push_back({data[j], data[j] != nullptr && j != slot});
    }
    for (const board::Origin& origin : board::sim_legal_origins(board, *data[slot])) {
      const board::SimPlacement after = board::sim_place_and_clear(board, *data[slot], origin);
      const std::tuple<int, int, int> rank{after.cleared_lines,
                                           board::legal_move_count(after.board, others, true),
                                           board::sim_free_count(after.board)};
      // Tuples compare from the left, so (1, 5, 40) beats (0, 90, 60).
      if (best && rank <= best_rank) continue;
      best_rank = rank;
      best = PlannedMove{int(slot), origin, after.cleared_lines, after.board};
    }
  }
  return best;
}

}  // namespace bot

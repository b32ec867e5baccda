/*
 * Replays three-step plans and lets callers pass a Shape instead of prepared ShapeData. Each
 * BoardSim method here fetches the data from cache_ and hands it to the free function of the same
 * name. The board:: prefix is needed there, since an unqualified name would find the member first.
 */
#include "board/board_sim.hpp"

namespace board {

bool verify_trio_solution(BoardMask board, std::span<const ShapeData* const> shapes,
                          std::span<const Origin> solution) {
  if (shapes.size() != 3 || solution.size() != 3) return false;
  BoardMask current = board;
  for (std::size_t i = 0; i < 3; ++i) {
    // Tested against the running board, so a step may use cells that an earlier clear freed, and
    // sim_place_and_clear gets the legal origin it relies on.
    if (shapes[i] == nullptr || !sim_can_place(current, *shapes[i], solution[i])) return false;
    current = sim_place_and_clear(current, *shapes[i], solution[i]).board;
  }
  return true;
}

bool BoardSim::sim_can_place(BoardMask board, const Shape& shape, Origin origin) {
  return board::sim_can_place(board, cache_.sim_shape_data(shape), origin);
}

OriginList BoardSim::sim_legal_origins(BoardMask board, const Shape& shape) {
  return board::sim_legal_origins(board, cache_.sim_shape_data(shape));
}

OriginProbe BoardSim::sim_first_legal_origin(BoardMask board, const Shape& shape) {
  return board::sim_first_legal_origin(board, cache_.sim_shape_data(shape));
}

SimPlacement BoardSim::sim_place_and_clear(BoardMask board, const Shape& shape, Origin origin) {
  return board::sim_place_and_clear(board, cache_.sim_shape_data(shape), origin);
}

bool BoardSim::verify_trio_solution(BoardMask board, std::span<const Shape> shapes,
                                    std::span<const Origin> solution) {
  // Must come before shapes[0] to shapes[2] are read. The pointers taken next are held together,
  // so a later lookup must not move an earlier cache entry.
  if (shapes.size() != 3 || solution.size() != 3) return false;
  const std::array<const ShapeData*, 3> data = {&cache_.sim_shape_data(shapes[0]),
                                                &cache_.sim_shape_data(shapes[1]),
                                                &cache_.sim_shape_data(shapes[2])};
  return board::verify_trio_solution(board, data, solution);
}

}  // namespace board

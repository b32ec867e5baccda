/*
 * Answers a dealer's questions about boards and shapes through the board library and the source's
 * own line masks and bit counts. The placement operations fetch their shape data through
 * _sim_shape_data, so a source that overrides it changes them too.
 */
#include "deal_model/dealer_source.hpp"

namespace dealing {

const board::ShapeData& DealerSource::_sim_shape_data(const board::Shape& shape) {
  return simulation_shape_cache().sim_shape_data(shape);
}

bool DealerSource::_sim_can_place(BoardMask board, const board::Shape& shape,
                                  board::Origin origin) {
  return board::sim_can_place(board, _sim_shape_data(shape), origin);
}

board::OriginList DealerSource::_sim_legal_origins(BoardMask board, const board::Shape& shape) {
  return board::sim_legal_origins(board, _sim_shape_data(shape));
}

board::SimPlacement DealerSource::_sim_place_and_clear(BoardMask board, const board::Shape& shape,
                                                       board::Origin origin) {
  const board::ShapeData& data = _sim_shape_data(shape);
  const unsigned shift = static_cast<unsigned>(board::cell_index(origin.x, origin.y));
  // Shifting a 64-bit value by 64 or more is undefined, so an index off the board, negative ones
  // included after the cast, adds no cells.
  const BoardMask combined = board | (shift < 64 ? data.base_mask << shift : 0);
  BoardMask cleared = 0;
  int lines = 0;
  for (BoardMask line : simulation_line_masks()) {
    // Lines are tested against the combined board and removed together, so a row and a column that
    // cross both count.
    if ((combined & line) == line) {
      cleared |= line;
      ++lines;
    }
  }
  return {combined & ~cleared, lines};
}

int DealerSource::_sim_free_count(BoardMask board) const {
  return board::CELL_COUNT - popcount_with(simulation_popcounts(), board);
}

bool DealerSource::_is_special_shape(const board::Shape& shape) const {
  return board::is_special_shape(shape);
}

board::OriginProbe DealerSource::_sim_first_legal_origin(BoardMask board,
                                                         const board::Shape& shape) {
  return board::sim_first_legal_origin(board, _sim_shape_data(shape));
}

// Each step is tested on the board after the previous step's clears, so a piece may use cells that
// were occupied at the start.
bool DealerSource::_verify_trio_solution(BoardMask board, std::span<const board::Shape> shapes,
                                         std::span<const board::Origin> solution) {
  if (shapes.size() != 3 || solution.size() != 3) return false;
  BoardMask current = board;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!_sim_can_place(current, shapes[i], solution[i])) return false;
    current = _sim_place_and_clear(current, shapes[i], solution[i]).board;
  }
  return true;
}

}  // namespace dealing

#pragma once
// What a dealer sees of the game: the catalog, the board-mask primitives, the round's
// counters, the dealing generator, the flags and a cooperative checkpoint. On a worker the
// source is PuzzleInput, filled from a deal payload; on the main thread the game implements
// it itself. A dealer reads nothing else.
//
// The simulation operations have default implementations over the source's own tables and
// shape cache, so every source answers exactly as the board library does. They look shapes
// up by value; hot loops take _sim_shape_data once per shape and use board/board_sim.hpp.

#include <span>
#include <string_view>
#include <vector>

#include "board/board_sim.hpp"
#include "board/shape.hpp"
#include "board/shape_data.hpp"
#include "deal_model/simulation_tables.hpp"
#include "deal_model/worker_flags.hpp"
#include "engine/os/rng.hpp"

namespace dealing {

class DealerSource {
 public:
  static constexpr int GRID_SIZE = board::GRID_SIZE;
  static constexpr int COMBO_WINDOW = 4;

  virtual ~DealerSource() = default;

  // Ids that are never dealt.
  virtual const std::vector<int>& REMOVED_SHAPES() const = 0;
  // Shapes by id.
  virtual const std::vector<board::Shape>& shape_catalog() const = 0;
  // Family id (lowest seed id of the orientation family) of each shape id.
  virtual const std::vector<int>& catalog_representatives() const = 0;
  virtual const LineMasks& simulation_line_masks() const = 0;
  virtual const Popcounts& simulation_popcounts() const = 0;
  virtual board::ShapeDataCache& simulation_shape_cache() = 0;
  // Every random draw of a deal comes from here; a dealer advances it.
  virtual engine::Rng& generator_rng() = 0;
  virtual int director_moves() const = 0;
  virtual int combo_level() const = 0;
  virtual int moves_without_clear() const = 0;
  virtual int flow_mode() const { return 1; }
  // The worker's flags; only worker-side dealers read them.
  virtual const WorkerFlags& flags() const = 0;
  // The stop flag as last polled by _generator_checkpoint; always false on the main thread.
  virtual bool cancelled() const = 0;
  // Flow flags and "cancelled"; see PuzzleInput for the worker's answers.
  virtual bool _flow_enabled(std::string_view key) const = 0;
  // Called often by dealers. A worker refreshes `cancelled` and never waits; the main thread
  // may give a frame back once its slice of work is used up.
  virtual void _generator_checkpoint() = 0;

  // Computes and caches the data of a shape that is not in the cache.
  virtual const board::ShapeData& _sim_shape_data(const board::Shape& shape);
  virtual bool _sim_can_place(BoardMask board, const board::Shape& shape, board::Origin origin);
  virtual board::OriginList _sim_legal_origins(BoardMask board, const board::Shape& shape);
  // No legality test, as in the board library.
  virtual board::SimPlacement _sim_place_and_clear(BoardMask board, const board::Shape& shape,
                                                   board::Origin origin);
  virtual int _sim_free_count(BoardMask board) const;
  virtual bool _is_special_shape(const board::Shape& shape) const;
  virtual board::OriginProbe _sim_first_legal_origin(BoardMask board, const board::Shape& shape);
  // Three shapes, three origins, each fitting on the board the previous steps left.
  virtual bool _verify_trio_solution(BoardMask board, std::span<const board::Shape> shapes,
                                     std::span<const board::Origin> solution);
};

}  // namespace dealing

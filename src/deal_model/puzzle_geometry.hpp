#pragma once
// How well a piece fits where it lands: outline contact with blocks, filling of concave empty
// cells, building up lines that already fill, and how a whole trio fits together and leaves
// the board for the next one. Pure mask arithmetic; the answers for a board, a placement and a
// future board are memoised, so one object rating the many candidates of a deal computes each
// once, while a piece's own figures are cheaper to count again than to look up. Not
// thread-safe: one per deal or per thread.

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <utility>
#include <vector>

#include "board/shape_data.hpp"
#include "deal_model/flat_memo.hpp"
#include "deal_model/simulation_tables.hpp"
#include "engine/os/json.hpp"

namespace dealing {

struct GeometryPiece {
  int cells = 0;
  int perimeter = 4;           // max(4, 4 * cells - contacts(piece, piece))
  std::array<int, 16> adds{};  // the piece's cells in each line
};

struct GeometryBoard {
  BoardMask concave = 0;         // empty cells with two or more occupied orthogonal neighbours
  std::array<int, 16> counts{};  // blocks in each line
  int near = 0;                  // lines holding 5, 6 or 7 blocks
  int occupied = 0;
};

// The fit of one placement; also the dealer memory's last_fit.
struct PlacementFit {
  double shape_fit_quality = 0.0;
  int contact_edges = 0;
  double contact_ratio = 0.0;
  double gap_completion = 0.0;
  double construction_progress = 0.0;
  bool parking_move = false;  // on a non-empty board: touches nothing, fills no gap, clears nothing
  BoardMask placed = 0;       // the piece mask
  BoardMask board = 0;        // board after the move
  int lines = 0;

  friend bool operator==(const PlacementFit&, const PlacementFit&) = default;
};

engine::Json to_json(const PlacementFit& fit);
// Missing keys take the defaults above.
PlacementFit placement_fit_from_json(const engine::Json& value);

struct ShapeFitOption {
  int id = 0;
  int legal_placements = 0;  // on the start board; 0 when not rated fully
  double best_fit_quality = 0.0;
  double top_three_fit_quality = 0.0;
  int meaningful_fit_positions = 0;  // placements with a fit of at least 0.24
  bool forced_parking_estimate = false;
};

// The rating of a trio plan on its start board (plan key puzzle_profile).
struct PuzzleProfile {
  int schema = 1;
  bool broad_fit_evaluated = false;
  double shape_fit_quality = 0.0;
  double witness_fit_quality = 0.0;
  double contact_edges = 0.0;
  double gap_completion = 0.0;
  double construction_progress = 0.0;
  double set_synergy = 0.0;
  int prepared_clear_lines = 0;
  double forced_parking_rate = 0.0;
  double future_fit_quality = 0.5;
  double construction_continuity = 0.0;
  std::vector<ShapeFitOption> shape_fit_options;
};

engine::Json to_json(const ShapeFitOption& option);
engine::Json to_json(const PuzzleProfile& profile);

// One of the player's last moves, for construction continuity: the lines the piece touched
// that still held blocks after it (bit i = line mask i), and the move count.
struct ConstructionStep {
  int lanes = 0;
  int move = 0;
  friend bool operator==(const ConstructionStep&, const ConstructionStep&) = default;
};

class PuzzleGeometry {
 public:
  static constexpr BoardMask LEFT = 0x0101010101010101ULL;
  static constexpr BoardMask RIGHT = 0x8080808080808080ULL;

  void configure(const Popcounts& counts, const LineMasks& masks);

  // Inline, so that the bit-count variants of the callers count with the CPU.
  int count(BoardMask mask) const {
    return table_counts_bits_ ? std::popcount(mask) : popcount_with(pops_, mask);
  }
  // Pairs of a cell of `part` and an orthogonally adjacent cell of `board`; never wraps rows.
  int contacts(BoardMask part, BoardMask board) const {
    const BoardMask right = ((part & ~RIGHT) << 1) & board;
    const BoardMask left = ((part & ~LEFT) >> 1) & board;
    const BoardMask below = (part << 8) & board;
    const BoardMask above = (part >> 8) & board;
    return count(right) + count(left) + count(below) + count(above);
  }
  // max(4, 4 x cells - contacts(part, part)).
  int perimeter(BoardMask part) const {
    return std::max(4, 4 * count(part) - contacts(part, part));
  }
  GeometryPiece piece(BoardMask part) const;
  GeometryBoard board(BoardMask mask);
  // The fit of placing `part` on `before`, giving `after` with `cleared` lines. Cached by
  // (before, part) only, so callers pass the true result of that placement.
  PlacementFit action(BoardMask before, BoardMask part, BoardMask after, int cleared);
  // How well the board receives the six probe shapes; 0.75 for the empty board. `shape_data`
  // is indexed by catalog id.
  double future(BoardMask mask, std::span<const board::ShapeData> shape_data);
  // The profile of a plan (ids and origins in witness order) on its start board `mask`.
  PuzzleProfile hand(BoardMask mask, std::span<const int> ids,
                     std::span<const board::Origin> solution,
                     std::span<const board::ShapeData> shape_data,
                     std::span<const ConstructionStep> construction_history, bool full = true);

  // Answers served from the board and placement caches.
  int cache_hits = 0;

 private:
  struct MaskHash {
    std::size_t operator()(BoardMask mask) const { return mix_mask(mask); }
  };
  struct PlacementKey {
    BoardMask before = 0;
    BoardMask part = 0;
    friend bool operator==(const PlacementKey&, const PlacementKey&) = default;
  };
  struct PlacementHash {
    std::size_t operator()(const PlacementKey& key) const {
      return mix_mask(key.before ^ mix_mask(key.part));
    }
  };

  Popcounts pops_{};
  bool table_counts_bits_ = false;
  LineMasks lines_{};
  FlatMemo<BoardMask, GeometryBoard, MaskHash> boards_;
  FlatMemo<PlacementKey, PlacementFit, PlacementHash> placements_;
  FlatMemo<BoardMask, double, MaskHash> future_cache_;
};

}  // namespace dealing

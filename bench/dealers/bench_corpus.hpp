// The deal inputs the dealer benchmarks share: a worker payload over the default catalog and
// a seeded random board. Each benchmark draws its own rounds and memories around them, so its
// seed keeps giving the same corpus.

#pragma once

#include "board/board_mask.hpp"
#include "board/shape_catalog.hpp"
#include "deal_model/deal_payload.hpp"
#include "deal_model/puzzle_input.hpp"
#include "engine/os/rng.hpp"

namespace dealers_bench {

// The catalog, tables and flags a worker job carries; the round fields are left empty.
inline dealing::DealPayload base_payload() {
  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  dealing::DealPayload p;
  p.rng_seed = 1;
  p.catalog = catalog.shape_catalog;
  p.data = catalog.shape_data_by_id();
  p.representatives = catalog.catalog_representatives;
  p.removed.assign(board::REMOVED_SHAPES.begin(), board::REMOVED_SHAPES.end());
  p.line_masks = board::simulation_line_masks;
  p.popcounts = board::simulation_popcounts;
  p.flags = dealing::developer_worker_flags(dealing::FlowFlags{});
  return p;
}

// A board of random density up to 0.8 with its full lines cleared, as no round leaves them.
inline board::BoardMask random_board(engine::Rng& rng) {
  board::BoardMask mask = 0;
  const double density = rng.randf() * 0.8;
  for (int cell = 0; cell < 64; ++cell) {
    if (rng.randf() < density) mask |= board::cell_bit(cell);
  }
  return mask & ~board::full_lines(mask).clear_mask();
}

}  // namespace dealers_bench

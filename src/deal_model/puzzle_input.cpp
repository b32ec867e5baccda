/*
 * Copies a deal payload into the members behind the accessors, with cancellation kept as a
 * snapshot that configure clears, the checkpoint refreshes and flow queries read.
 */
#include "deal_model/puzzle_input.hpp"

#include <algorithm>

namespace dealing {

void PuzzleInput::configure(const DealPayload& data) {
  shape_catalog_ = data.catalog;
  representatives_ = data.representatives;
  line_masks_ = data.line_masks;
  popcounts_ = data.popcounts;
  removed_shapes_ = data.removed;
  flags_ = data.flags;
  // The placement data comes ready with the payload: the worker computes none for the catalog.
  const std::size_t entries = std::min(data.catalog.size(), data.data.size());
  // Shape i pairs with data i and the shorter list sets the count: 40 shapes with 38 entries
  // insert 38.
  for (std::size_t i = 0; i < entries; ++i) shape_cache_.insert(data.catalog[i], data.data[i]);
  generator_rng_.seed(data.rng_seed);
  generator_rng_.set_state(data.rng_state);
  director_moves_ = data.moves;
  combo_level_ = data.combo;
  moves_without_clear_ = data.gap;
  cancel_token_ = data.cancel_token;
  cancelled_ = false;
}

bool PuzzleInput::_flow_enabled(std::string_view key) const {
  // Answered here first, so a payload flag cannot override it.
  if (key == "cancelled") return cancelled_;
  if (key == "puzzle" || key == "rhythm" || key == "stack") return true;
  return flags_.value(key);
}

void PuzzleInput::_generator_checkpoint() {
  if (cancel_token_) cancelled_ = cancel_token_->is_cancelled();
}

}  // namespace dealing

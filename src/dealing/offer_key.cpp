/*
 * Turns a deal's state into a text key and a hash, and works out the counters a move will leave,
 * so that a key can be built for a state not yet reached.
 */
#include "dealing/offer_key.hpp"

#include "engine/os/value_hash.hpp"

namespace dealing {

std::string offer_key(const FlowFlags& flags, int epoch, BoardMask mask, int moves, int combo,
                      int drought) {
  std::string key;
  key += std::to_string(PUZZLE_MODE) + ":" + std::to_string(FLOW_MODE) + ":";
  key += flags_text(flags) + ":";
  key += std::to_string(GENERATION_MODE) + ":" + std::to_string(epoch) + ":";
  key += std::to_string(static_cast<std::int64_t>(mask)) + ":";
  key += std::to_string(moves) + ":" + std::to_string(combo) + ":" + std::to_string(drought);
  return key;
}

std::uint64_t puzzle_signature(BoardMask mask, int moves, int combo, int gap,
                               const NaturalState& state, std::uint64_t rng_state,
                               const FlowFlags& flags) {
  engine::ValueHasher hasher;
  // The length given covers the seven values added below, so both change together.
  hasher.begin_list(7);
  hasher.add_integer(static_cast<std::int64_t>(mask));
  hasher.add_integer(moves);
  hasher.add_integer(combo);
  hasher.add_integer(gap);
  hasher.add(to_json(state));
  hasher.add_integer(static_cast<std::int64_t>(rng_state));
  hasher.add(to_json(flags));
  return hasher.value();
}

PredictedCounters predict_counters(int combo, int drought, int lines) {
  // Combo 3 and drought 3 without a clear give drought 4 and combo 0; with a clear they give combo
  // 4 and drought 0.
  PredictedCounters next{combo, drought};
  if (lines > 0) {
    next.combo = (combo == 0 || drought >= COMBO_WINDOW) ? 1 : combo + 1;
    next.drought = 0;
  } else {
    next.drought = drought + 1;
    if (next.drought >= COMBO_WINDOW) next.combo = 0;
  }
  return next;
}

}  // namespace dealing

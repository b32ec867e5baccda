#pragma once
// The offer key and the deal signature. The key names the state a trio is dealt for (epoch,
// dealing mode, flags, board and counters) and is only ever compared whole; the signature adds
// the dealer memory and the generator state, which the key leaves out.

#include <cstdint>
#include <string>

#include "deal_model/natural_state.hpp"
#include "deal_model/worker_flags.hpp"

namespace dealing {

inline constexpr int PUZZLE_MODE = 1;
inline constexpr int FLOW_MODE = 1;
inline constexpr int GENERATION_MODE = 1;
inline constexpr int COMBO_WINDOW = 4;

std::string offer_key(const FlowFlags& flags, int epoch, BoardMask mask, int moves, int combo,
                      int drought);

std::uint64_t puzzle_signature(BoardMask mask, int moves, int combo, int gap,
                               const NaturalState& state, std::uint64_t rng_state,
                               const FlowFlags& flags);

// The counters a move leaves, by the combo rule: a clear raises the combo (to 1 after a
// drought of COMBO_WINDOW or more) and ends the drought; the COMBO_WINDOW-th placement in a
// row without a clear drops the combo.
struct PredictedCounters {
  int combo = 0;
  int drought = 0;
};
PredictedCounters predict_counters(int combo, int drought, int lines);

}  // namespace dealing

#pragma once
// Prepared speculative offers: the deals made in advance for the boards the last piece of a
// trio may leave. At most the four newest are kept; a hit takes the offer and empties the rest.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "deal_model/natural_state.hpp"
#include "dealers/deal_contract.hpp"

namespace dealing {

inline constexpr std::size_t OFFER_CACHE_LIMIT = 4;

// One predicted deal for the last tray piece at one origin.
struct OfferRequest {
  std::string key;  // offer key of the predicted state
  // Live values at request time.
  NaturalState natural_state;
  int director_moves = 0;  // before the move
  std::uint64_t rng_state = 0;
  BoardMask before = 0;  // the current board
  BoardMask placed = 0;  // with the piece added, before any clear
  BoardMask board = 0;   // after the placement and its clears
  int lines = 0;
  int combo = 0;
  int drought = 0;
  int epoch = 0;
};

struct PreparedOffer {
  std::string key;
  std::uint64_t puzzle_signature = 0;
  dealers::DealResult puzzle_result;
};

class OfferCache {
 public:
  // Appends; beyond the limit the oldest entry goes.
  void add(PreparedOffer offer);
  bool has_key(const std::string& key) const;
  // The oldest entry with this key and signature; on a hit the whole cache is emptied.
  std::optional<PreparedOffer> take(const std::string& key, std::uint64_t signature);
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  // Oldest first.
  std::vector<std::string> keys() const;

 private:
  std::deque<PreparedOffer> entries_;
};

}  // namespace dealing

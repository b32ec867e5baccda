#include "dealers/natural_dealer.hpp"
#include "dealers/rhythm_dealer.hpp"
#include "dealing/deal_pipeline.hpp"

namespace dealing {

// The workers run the rhythm dealer, the main-thread fallback the base dealer.
DealerFactory default_worker_dealer() {
  return [] { return std::make_unique<dealers::RhythmDealer>(); };
}

DealerFactory default_main_dealer() {
  return [] { return std::make_unique<dealers::NaturalDealer>(); };
}

}  // namespace dealing

#include "dealing/deal_pipeline.hpp"
#include "dealing/stand_in_dealer.hpp"

#if PLINVOR_DEALING_HAS_NATURAL_DEALER
#include "dealers/natural_dealer.hpp"
#include "dealers/rhythm_dealer.hpp"
#endif

namespace dealing {

// The workers run the rhythm dealer, the main-thread fallback the base dealer. Without the
// chain the stand-in deals.
DealerFactory default_worker_dealer() {
#if PLINVOR_DEALING_HAS_NATURAL_DEALER
  return [] { return std::make_unique<dealers::RhythmDealer>(); };
#else
  return [] { return std::make_unique<StandInDealer>(); };
#endif
}

DealerFactory default_main_dealer() {
#if PLINVOR_DEALING_HAS_NATURAL_DEALER
  return [] { return std::make_unique<dealers::NaturalDealer>(); };
#else
  return [] { return std::make_unique<StandInDealer>(); };
#endif
}

}  // namespace dealing

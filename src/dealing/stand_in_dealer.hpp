#pragma once
// STAND-IN: the dealer the worker runs until the real dealer chain is linked into the
// pipeline. It keeps the dealer contract and its types and deals a verified trio: random
// dealable ids drawn from the source's generator, a witness found by exhaustive search, and
// an exhaustive sweep over all id triples when the draws find none. The dealer chain replaces it.

#include "dealers/deal_contract.hpp"
#include "dealing/model/dealer_source.hpp"

namespace dealing {

class StandInDealer : public dealers::Dealer {
 public:
  static constexpr int RANDOM_ATTEMPTS = 24;
  static constexpr const char* GENERATOR = "stand-in-v1";

  void configure(DealerSource& source, const NaturalState& state) override;
  dealers::DealResult generate(BoardMask mask, int moves, int combo) override;

 private:
  bool solve(BoardMask mask, const std::array<int, 3>& ids, dealers::TrioPlan& plan);
  dealers::DealResult finish(BoardMask mask, dealers::TrioPlan plan, int moves, int combo);

  DealerSource* source_ = nullptr;
  NaturalState state_;
  std::vector<int> dealable_;
};

}  // namespace dealing

#pragma once
// A fast dealer for the pipeline's tests: it keeps the dealer contract and its types and deals a
// verified trio in microseconds (random dealable ids drawn from the source's generator, a
// witness found by exhaustive search, an exhaustive sweep over all id triples when the draws
// find none), so job, cache and replay behaviour can be tested without the real chain's cost.

#include "deal_model/dealer_source.hpp"
#include "dealers/deal_contract.hpp"

namespace dealing {

class ExhaustiveTestDealer : public dealers::Dealer {
 public:
  static constexpr int RANDOM_ATTEMPTS = 24;
  static constexpr const char* GENERATOR = "exhaustive-test-v1";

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

// STAND-IN: the rhythm windows, opening scripts, combo bridges and guard, routes, variety,
// square and unlock trios of the director's second part replace this file. Until then each
// source deals nothing, the variety weight and the rhythm rating are neutral and the plan
// rule refuses nothing; the loop's own draws around them are made as the loop makes them.

#include "dealers/director/director.hpp"

namespace director {

void Director::_rhythm_begin_batch(BoardMask /*start_mask*/) {}

std::optional<DirectorPlan> Director::_opening_script_offer(BoardMask /*mask*/) {
  return std::nullopt;
}

std::vector<board::Shape> Director::_publish_opening_script(BoardMask /*mask*/,
                                                            const DirectorPlan& plan) {
  return plan.shapes;
}

DirectorPlan Director::_combo_complete_plan(BoardMask /*mask*/, const RouteStep& /*step*/,
                                            int /*difficulty*/) {
  return {};
}

DirectorPlan Director::_rhythm_build_plan(BoardMask /*mask*/, int /*difficulty*/) {
  return {};
}

double Director::_rhythm_route_chance() const {
  return 0.0;
}

DirectorPlan Director::_opening_offer(BoardMask /*mask*/, bool /*starter_mode*/) {
  return {};
}

// The starter board's own plan, unvaried.
DirectorPlan Director::_rhythm_varied_starter(BoardMask /*mask*/, const DirectorPlan& plan) {
  return plan;
}

std::vector<int> Director::_puzzle_targets(BoardMask /*mask*/) {
  return {};
}

DirectorPlan Director::_construct_unlock_trio(BoardMask /*mask*/, int /*target*/,
                                              int /*difficulty*/) {
  return {};
}

DirectorPlan Director::_construct_square_trio(BoardMask /*mask*/, int /*difficulty*/) {
  return {};
}

bool Director::_rhythm_plan_allowed(BoardMask /*mask*/, const DirectorPlan& /*plan*/) {
  return true;
}

double Director::_rhythm_plan_rating(BoardMask /*mask*/, const DirectorPlan& /*plan*/) const {
  return 0.0;
}

bool Director::_rhythm_nudge_available() const {
  return false;
}

double Director::_variety_weight(int /*id*/, std::span<const int> /*already_picked*/) const {
  return 1.0;
}

std::vector<DirectorPlan> Director::_combo_guard_candidates(BoardMask /*mask*/,
                                                            std::vector<DirectorPlan> candidates,
                                                            int /*difficulty*/) {
  return candidates;
}

void Director::_rhythm_finish_offer(const DirectorPlan& /*plan*/) {}

}  // namespace director

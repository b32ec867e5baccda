// STAND-IN: the opening scripts and the combo guard, which the director's next piece of work
// replaces. Until then no script is offered, no combo is completed and the guard lets every
// candidate through; the round-start note clears the script as the pipeline's mode asks.

#include "dealers/director/director.hpp"

namespace director {

void Director::_begin_opening_script() {
  state_.opening_script_id = -1;
  state_.opening_deal_count = 0;
}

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

std::vector<DirectorPlan> Director::_combo_guard_candidates(BoardMask /*mask*/,
                                                            std::vector<DirectorPlan> candidates,
                                                            int /*difficulty*/) {
  return candidates;
}

}  // namespace director

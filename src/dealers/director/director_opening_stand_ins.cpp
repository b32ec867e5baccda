// STAND-IN: the authored opening scripts, which the director's next piece of work replaces.
// Until then no script is offered; the round-start note clears the script as the pipeline's
// mode asks.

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

}  // namespace director

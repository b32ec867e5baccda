#include "dealing/developer_replay.hpp"

#include "board/board_sim.hpp"

namespace dealing {

DeveloperReplayDeal developer_replay_deal(board::BoardMask board,
                                          const board::ShapeCatalog& catalog) {
  DeveloperReplayDeal deal;
  dealers::TrioPlan& plan = deal.plan;
  for (std::size_t i = 0; i < DEVELOPER_REPLAY_IDS.size(); ++i) {
    plan.ids[i] = DEVELOPER_REPLAY_IDS[i];
    plan.shapes[i] = catalog.shape(DEVELOPER_REPLAY_IDS[i]);
    plan.solution[i] = DEVELOPER_REPLAY_SOLUTION[i];
  }
  plan.display_order = {0, 1, 2};
  plan.final_mask = DEVELOPER_REPLAY_FINAL_MASK;
  deal.shapes.assign(plan.shapes.begin(), plan.shapes.end());

  board::BoardSim sim;
  deal.report.generator = DEVELOPER_REPLAY_GENERATOR;
  // The trio goes to the tray even when it does not solve the board in front of it.
  deal.report.proof_valid =
      sim.verify_trio_solution(board, deal.shapes, DEVELOPER_REPLAY_SOLUTION);
  deal.report.extra["historical_seed_known"] = false;
  return deal;
}

}  // namespace dealing

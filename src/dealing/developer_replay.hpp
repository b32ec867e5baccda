#pragma once
// The developer replay: one recorded position put back on screen, a fixed start board (the
// board's own `apply_developer_replay_start`) and this fixed first trio, dealt without a dealer.
// The dealer memory, the generator and the recent shapes are left alone.

#include <array>
#include <vector>

#include "board/board_mask.hpp"
#include "board/shape.hpp"
#include "board/shape_data.hpp"
#include "board/shape_catalog.hpp"
#include "dealers/deal_contract.hpp"

namespace dealing {

// The 3 by 3 square, the standing 2 by 3 block and the lying four-cell line.
inline constexpr std::array<int, 3> DEVELOPER_REPLAY_IDS{8, 22, 3};
inline constexpr std::array<board::Origin, 3> DEVELOPER_REPLAY_SOLUTION{
    board::Origin{2, 2}, board::Origin{3, 0}, board::Origin{3, 5}};
inline constexpr board::BoardMask DEVELOPER_REPLAY_FINAL_MASK = 71771846056877916ull;
inline constexpr const char* DEVELOPER_REPLAY_GENERATOR = "observed-video-debug-state";
// What the replay round shows once it stands.
inline constexpr int DEVELOPER_REPLAY_SCORE = 8045;
inline constexpr int DEVELOPER_REPLAY_COMBO = 8;
inline constexpr const char* DEVELOPER_REPLAY_LOG = "VIDEO-DEBUGSTATE · 01:32 · Original-Seed unbekannt";

struct DeveloperReplayDeal {
  std::vector<board::Shape> shapes;  // in display order
  dealers::TrioPlan plan;
  dealers::DealReport report;  // `proof_valid` tells whether the trio solves `board`
};

DeveloperReplayDeal developer_replay_deal(board::BoardMask board,
                                          const board::ShapeCatalog& catalog);

}  // namespace dealing

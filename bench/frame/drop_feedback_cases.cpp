#include "drop_feedback_cases.hpp"

#include "feedback/juice_fx.hpp"
#include "game/game.hpp"

namespace frame_bench {

FrameCase board_clear_case(std::string name, int look, int period) {
  return {std::move(name), look, [look, period](game::Game& g, std::uint64_t frame) {
            if (frame % std::uint64_t(period) != 0) return;
            // The board's cells stay in the model: the ghosts are drawn over them, which costs
            // what a real clear's ghosts over the emptied cells cost and keeps the round going.
            board::ClearResult result =
                board::lines_cleared({0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7});
            play::DropFeedback& drop = g.components().drop_feedback.get();
            const engine::Color accent = g.board_look().accent;
            const std::vector<int> placed{27, 28, 35, 36};
            drop.contact(placed, result, accent);
            drop.animate_line_clear(result);
            drop.placement_impact(placed, result.indices, true);
            // The look's sparks, ring and radiance of a sixteen-line clear; with the cells still
            // in the model it is no reward, so the reward's ring and burst are added below.
            drop.placement_juice({placed, result.indices, result.lines, accent, look, false});
            if (feedback::JuiceSink* juice = drop.juice()) {
              const engine::Vector2 centre = g._cell_center(27) + engine::Vector2{37, 37};
              juice->ring({centre, accent, 370.0f});
              feedback::BurstRequest burst;
              burst.origin = centre;
              burst.tint = accent;
              burst.count = 34;
              burst.power = 1.5f;
              burst.celebration = true;
              juice->burst(burst);
            }
          }};
}

FrameCase board_clear_spectacle_case(std::string name, int look, int period) {
  FrameCase clear = board_clear_case(name, look, period);
  auto drop_feedback = clear.each_frame;
  clear.each_frame = [drop_feedback, period](game::Game& g, std::uint64_t frame) {
    if (frame % std::uint64_t(period) != 0) return;
    // The reward flow's order: the pattern of the cleared look, the count, the spectacle; the
    // look stays, so the case measures one look throughout.
    play::RewardFeedback& rewards = g.components().rewards.get();
    const themes::BoardLook& look = g.board_look();
    rewards.board_clear_pattern(play::BoardClearPattern::Tiles, look.accent);
    rewards.celebrate(0, 1, true);
    rewards.all_clear_spectacle(-1);
    drop_feedback(g, frame);
    rewards.board_radiance_pulse(look.accent, look.light, true, 16, 0);
  };
  return clear;
}

}  // namespace frame_bench

#include "drop_feedback_cases.hpp"

#include "game/game.hpp"
#include "play/developer_commands.hpp"

namespace frame_bench {

FrameCase board_clear_case(std::string name, int look, int period) {
  return {std::move(name), look, [look, period](game::Game& g, std::uint64_t frame) {
            if (frame % std::uint64_t(period) != 0) return;
            // As a drop that empties the board: the model loses every cell before the ghosts
            // start, so they fade over empty cells, and the round's next moves fill the board
            // again, as after a board clear in play; no frame shows a board play never has.
            board::ClearResult result =
                board::lines_cleared({0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7});
            dynamic_cast<play::DeveloperCommands&>(const_cast<play::PlayView&>(g.play_view()))
                .set_board(0, false);
            play::DropFeedback& drop = g.components().drop_feedback.get();
            const engine::Color accent = g.board_look().accent;
            const std::vector<int> placed{27, 28, 35, 36};
            drop.contact(placed, result, accent);
            drop.animate_line_clear(result);
            drop.placement_impact(placed, result.indices, true);
            // On the emptied board the juice is a board clear's: the large ring and the
            // celebration burst in place of the combo ring, the reward's radiance.
            drop.placement_juice({placed, result.indices, result.lines, accent, look, false});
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

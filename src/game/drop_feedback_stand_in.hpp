#pragma once
// STAND-IN for the drop feedback: no contact marks, line clears, impact or juice yet, but the
// round's ends as they stand: the pieces left in the tray turn grey at game over, and the
// game-over fill lays a tile onto every empty cell row by row. The duties of the line-clear
// animation and the placement juice that cross into other seams are kept: the clear sound of a
// move that clears, and the looks' layers (Glitch streaks, Porzellan blooms, the surface
// impulses, the clay spray). The drop feedback replaces it.

#include <vector>

#include "engine/time/task.hpp"
#include "play/drop_feedback.hpp"
#include "play/play_context.hpp"

namespace engine {
class Control;
}

namespace game {

class Game;

class PlainDropFeedback final : public play::DropFeedback {
 public:
  static constexpr double GAMEOVER_FILL_WAIT = 0.90;
  static constexpr double GAMEOVER_FILL_TAIL = 0.64;

  PlainDropFeedback(const play::PlayContext& context, Game& game);

  void contact(const std::vector<int>&, board::ClearResult&, engine::Color) override {}
  void animate_line_clear(const board::ClearResult& result) override;
  void placement_impact(const std::vector<int>&, const std::vector<int>&, bool) override {}
  void placement_juice(const play::PlacementJuice& juice) override;
  void set_particle_flags(bool, bool, bool) override {}
  void finish_tray_feedback() override;
  engine::Task<> animate_gameover_fill() override;
  void clear_gameover_fill() override;
  void viewport_changed() override;

  const std::vector<engine::Control*>& fill_tiles() const { return fill_; }

 private:
  void place_fill_tiles();

  const play::PlayView& view_;
  play::Components& components_;
  engine::Node& host_;
  Game& game_;  // the tray pieces and their resting scale
  std::vector<engine::Control*> fill_;
};

}  // namespace game

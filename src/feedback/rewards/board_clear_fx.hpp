#pragma once
// `BoardClearFX`: the board-wide light pattern of a board clear, 0.82 seconds in the cleared
// look's heart colour, drawn over the board tiles at the board's centre. Idle (hidden, no
// per-frame work) until celebrated; a new celebration restarts it.

#include "engine/render/canvas_item.hpp"
#include "feedback/rewards/pattern_model.hpp"

namespace feedback::rewards {

class BoardClearFX final : public engine::Node2D {
 public:
  static constexpr int Z_INDEX = 14;

  BoardClearFX();
  void celebrate(engine::Color color, BoardClearPattern pattern);
  void stop();

  bool playing() const { return age_ < PATTERN_DURATION; }
  float age() const { return age_; }
  engine::Color tint() const { return tint_; }
  BoardClearPattern appearance() const { return appearance_; }

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  float age_ = PATTERN_DURATION;
  engine::Color tint_{1, 1, 1, 1};
  BoardClearPattern appearance_ = BoardClearPattern::Tiles;
};

}  // namespace feedback::rewards

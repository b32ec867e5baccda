#pragma once
// `BoardAccent`: the rim light around the board at drawing order 7, placed at the board's
// position. Runs its own update only while an animation shows.

#include "engine/render/canvas_item.hpp"
#include "feedback/board_accent_model.hpp"

namespace feedback {

class BoardAccent : public engine::Node2D {
 public:
  static constexpr int Z_INDEX = 7;

  BoardAccent();
  void celebrate(engine::Color color);
  void close_board(engine::Color color);
  // Round reset: idle, nothing drawn.
  void reset();
  // The combo-light sync's settings.
  void set_roundness(int roundness);
  void set_soft(bool soft);
  void set_tint(engine::Color tint);

  const BoardAccentModel& model() const { return model_; }

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  BoardAccentModel model_;
};

}  // namespace feedback

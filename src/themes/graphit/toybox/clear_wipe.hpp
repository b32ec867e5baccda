#pragma once
// The toybox clear wipe: the cleared blocks, already gone from the board, drawn again from their
// art and taken away one by one as a bright streak runs along each cleared row (left to right)
// and column (top to bottom): each flashes, is pressed into a brown well and sinks; the board's
// rim glows once. One node draws every block, well and streak; it is over 0.60 s after the
// start, or at once when cancelled.

#include <memory>
#include <vector>

#include "board/board_model.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/style_box.hpp"
#include "engine/render/texture.hpp"
#include "themes/graphit/toybox_wipe_plan.hpp"

namespace engine {
class Tween;
}

namespace themes::toybox {

class ClearWipe : public engine::Node2D {
 public:
  static constexpr int Z_INDEX = 10;  // with the clear ghosts: over the board, under the chips

  ClearWipe();

  // Starts the wipe at the board origin; `art` holds one image per cleared cell in the order of
  // the clear, `strength` is the stage's clear intensity. A running wipe is cancelled first.
  void play(const board::ClearResult& result, std::vector<std::shared_ptr<engine::Texture>> art,
            engine::Vector2 origin, float strength);
  void cancel();
  // Draws the wipe as it stands `seconds` after its start.
  void draw_at(double seconds);

  const WipePlan& plan() const { return plan_; }
  double age() const { return age_; }
  engine::Color tint() const { return tint_; }

 protected:
  void _draw() override;

 private:
  WipePlan plan_;
  std::vector<std::shared_ptr<engine::Texture>> art_;
  std::shared_ptr<engine::Tween> wipe_;
  double age_ = 0.0;
  float intensity_ = 1.0f;
  engine::Color tint_{1, 1, 1, 1};
  engine::StyleBoxFlat well_;
};

}  // namespace themes::toybox

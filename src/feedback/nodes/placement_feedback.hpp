#pragma once
// `PlacementFeedback`: the landing and lane layer over the board (drawing order 17, above the
// juice layer). Draws its model's contacts, then the lanes and frames whose onset has passed, in
// immediate-mode vector strokes, and updates only while something lives.

#include <span>

#include "engine/render/canvas_item.hpp"
#include "feedback/placement_feedback_model.hpp"

namespace feedback {

// One of a lane's stacked glow strokes, from `low` to `high`, butt-ended and antialiased.
struct LaneGlowStroke {
  Color color;
  float width = 0.0f;
};

// The strokes drawn one over the other, bottom first.
void paint_lane_strokes(engine::CanvasItem& canvas, Vector2 low, Vector2 high,
                        std::span<const LaneGlowStroke> strokes);
// The same strokes as one strip whose vertex rows carry their blend: each pixel is shaded once
// instead of once a stroke. `scale` is device pixels per unit, which places the strokes' fringes.
void paint_lane_strip(engine::CanvasItem& canvas, Vector2 low, Vector2 high,
                      std::span<const LaneGlowStroke> strokes, float scale);

class PlacementFeedback final : public engine::Node2D {
 public:
  static constexpr int Z_INDEX = 17;

  PlacementFeedback();

  void land(const std::vector<Vector2>& positions, Color tint, bool reduced, bool paper,
            bool soft = false);
  void clear_lines(const Rect2& field, board::ClearResult& result, Vector2 center, Color tint,
                   float step, float half_cell, bool paper, bool soft, bool reduced);
  // Empties all three lists, stops the update and redraws.
  void reset();

  const PlacementFeedbackModel& model() const { return model_; }

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw() override;

 private:
  void wake();
  void draw_contact(const LandingContact& contact);
  void draw_lane(const SweepLane& lane);
  void draw_frame(const BoardFrameMark& frame);
  void draw_bracket(Vector2 corner, Vector2 along_x, Vector2 along_y, float arm, Color color,
                    float width);

  PlacementFeedbackModel model_;
};

}  // namespace feedback

#pragma once
// The records of the landing and lane layer (`PlacementFeedback`, drawing order 17): landing
// contacts at each placed cell of a drop that clears nothing, one sweep lane per cleared row or
// column that opens from the piece outward to both board ends, and corner frames around the
// board for a clear of two or more lines. Starting the lanes writes each line's onset into the
// clear result, so the cleared cells vanish in step with them. Pure data; the node draws it.

#include <vector>

#include "board/board_model.hpp"
#include "engine/core/math.hpp"

namespace feedback {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

struct LandingContact {
  Vector2 point;  // centre of the placed cell
  Color color;
  bool paper = false;  // pencil look: thin strokes, no filled square, no glow stroke
  bool soft = false;   // plush look: a soft disc instead of brackets
  float age = 0.0f;
  float life = 0.28f;
};

struct SweepLane {
  Vector2 start;   // where the line's centre line meets the board's left (row) or top (column) edge
  Vector2 axis;    // right for a row, down for a column
  Vector2 normal;  // the axis turned a quarter turn: up for a row, right for a column
  float length = 590.0f;
  float source = 0.0f;  // from `start` to the foot of the piece centre along the axis
  Color color;
  int tier = 1;  // min(lines, 3)
  bool paper = false;
  bool soft = false;
  float age = 0.0f;  // starts at minus the lane's onset
  float life = 0.44f;
};

struct BoardFrameMark {
  Rect2 field;
  Color color;
  int tier = 2;
  float age = -0.15f;
  float life = 0.46f;
};

class PlacementFeedbackModel {
 public:
  static constexpr int MAX_CONTACTS = 36;
  static constexpr int MAX_LANES = 24;
  static constexpr int MAX_FRAMES = 3;
  static constexpr float LANE_ONSET_STEP = 0.045f;
  static constexpr float SWEEP_TIME = 0.18f;

  // One contact per point; nothing under reduced motion.
  void land(const std::vector<Vector2>& positions, Color tint, bool reduced, bool paper,
            bool soft = false);
  // The lanes of a clear, and a board frame for two or more lines off paper; writes each line's
  // onset into `result`. Nothing, and no onset written, without lines or under reduced motion.
  void clear_lines(const Rect2& field, board::ClearResult& result, Vector2 center, Color tint,
                   float step, float half_cell, bool paper, bool soft, bool reduced);
  void update(double delta);
  void reset();

  bool empty() const { return contacts_.empty() && lanes_.empty() && frames_.empty(); }
  const std::vector<LandingContact>& contacts() const { return contacts_; }
  const std::vector<SweepLane>& lanes() const { return lanes_; }
  const std::vector<BoardFrameMark>& frames() const { return frames_; }

  // The onset of lane number `order` of one clear (rows first, then columns).
  static float lane_onset(int order);

 private:
  std::vector<LandingContact> contacts_;  // oldest first, like the other two
  std::vector<SweepLane> lanes_;
  std::vector<BoardFrameMark> frames_;
};

}  // namespace feedback

#pragma once
// The margin snake's walk: a doodle of paper squares that crawls round the board and the tray
// on the visible paper, one square every 0.30 s, toward a small heart, as long as a combo runs.
// Pure: which squares are walkable, the paths, the steps and the heart; the snake node draws
// the squares this hands out.
//
// Squares have integer coordinates on a grid of `spacing` units whose origin is the paper's
// grid origin (one unit up and left of the board's first cell); the board covers squares 0 to
// `side - 1` on both axes. The visible paper is a torus: a step off one edge comes in at the
// opposite one.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/os/rng.hpp"

namespace themes::pencil {

using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

inline constexpr float SNAKE_CLEARANCE = 0.86f;  // squares the drawings keep off the board's edge
inline constexpr double SNAKE_STEP_SECONDS = 0.30;
inline constexpr double SNAKE_MAX_DELTA = 0.10;  // a long frame never takes more than this
inline constexpr int SNAKE_SEED_ATTEMPTS = 12;
inline constexpr int SNAKE_DUST_SPECKS = 9;
inline constexpr double SNAKE_DUST_SECONDS = 0.48;

// Up, right, down, left: the order of every square's links, and so of every tie.
inline constexpr Vector2i DIRECTIONS[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// One drawn square: 0 body, 1 head, 2 the square the tail has just left.
struct SnakeSquare {
  Vector2i square;
  int state = 0;
  int variant = 0;  // which drawing, fixed per square
  Vector2 center;   // in snake-node units
};

// A speck of the rubbed-out tail square: offsets along and across the tail axis and a radius,
// in squares.
struct TailSpeck {
  float along = 0.0f;
  float across = 0.0f;
  float radius = 0.0f;
};

// A dust disc of the tail to draw, in snake-node units.
struct DustDisc {
  Vector2 center;
  float radius = 0.0f;
  float opacity = 0.0f;
};

class SnakeWalk {
 public:
  explicit SnakeWalk(std::uint64_t seed = 0x5AA4E, float spacing = 37.0f);

  // The paper moved: `grid_layout` is the grid origin relative to the backdrop's top-left and
  // the backdrop's extent; `tray` the tray region in snake units. Rebuilds the graph and resets
  // the walk only when the visible squares, the side or the tray region changed.
  void layout(const Rect2& grid_layout, int side_cells, const Rect2& tray);
  // One frame: `combo` the combo level (0 while no snake may show), `delta` the frame time (0
  // while play stands still).
  void advance(int combo, double delta);
  void reset();

  // The real direction of a step, a wrapped one included.
  static Vector2i travel_direction(Vector2i from, Vector2i to);
  static double step_interval(int /*combo*/) { return SNAKE_STEP_SECONDS; }
  static int variant(Vector2i square);

  // What to draw.
  const std::vector<SnakeSquare>& instances() const { return instances_; }
  // Moves whenever the squares to draw changed.
  int revision() const { return revision_; }
  bool heart_visible() const { return heart_.has_value(); }
  Vector2i heart_cell() const { return heart_.value_or(Vector2i{}); }
  Vector2 heart_center() const;
  bool has_tail() const { return has_tail_; }
  Vector2i tail_axis() const { return tail_axis_; }
  double age() const { return age_; }
  // The tail's dust at the current age (nothing once it has settled).
  std::vector<DustDisc> tail_dust() const;

  // State the tests and the node read.
  const std::vector<Vector2i>& body() const { return body_; }
  int walkable_count() const { return static_cast<int>(walkable_.size()); }
  bool walkable(Vector2i square) const;
  // A square's links in direction order (nothing for a square that is not walkable).
  std::vector<Vector2i> links(Vector2i square) const;
  Vector2i visible_from() const { return from_; }
  Vector2i visible_to() const { return to_; }
  int heart_budget() const { return heart_budget_; }
  int heart_steps() const { return heart_steps_; }
  int layouts_built() const { return layouts_built_; }
  int side_cells() const { return side_; }
  // Sector of a square: 0/1 above the board (left/right half), 2/3 beside it, 4/5 below it.
  int sector(Vector2i square) const;

  // Test hooks: put a body and a heart in place, as the walk would have.
  void place_body_for_test(std::vector<Vector2i> body, std::optional<Vector2i> heart);
  // Places the heart from `head` with the body blocked, as the walk does.
  void place_heart_from(Vector2i head);

 private:
  int index_of(Vector2i square) const;  // -1 outside the visible bounds
  Vector2i wrap(Vector2i square) const;
  Vector2i square_at(int index) const;
  std::vector<int> blocked_by_body() const;
  // Breadth-first steps from `start` (which may itself be blocked); -1 where unreached. Also
  // gives the squares in the order reached.
  std::vector<int> distances(int start, const std::vector<int>& blocked,
                             std::vector<int>* order = nullptr) const;
  void seed_body(int length);
  int choose_step(int head);
  void move(int& length);
  void update_instances();

  engine::Rng rng_;
  float spacing_;
  Vector2i from_{0, 0}, to_{0, 0};
  int side_ = 16;
  Rect2 tray_;
  bool laid_out_ = false;
  int layouts_built_ = 0;

  std::vector<bool> open_;                   // index → walkable
  std::vector<int> walkable_;                // indices of walkable squares, in grid order
  std::vector<std::vector<int>> neighbors_;  // index → linked indices, direction order

  std::vector<Vector2i> body_;  // tail first, head last
  std::optional<Vector2i> heart_;
  int heart_steps_ = 0;
  int heart_budget_ = 36;
  std::optional<Vector2i> heading_;
  int straight_steps_ = 0;
  int step_number_ = 0;
  std::vector<int> last_visit_;  // index → step number, INT32_MIN when never
  double age_ = 0.0;
  Vector2i tail_{0, 0};
  Vector2i tail_axis_{0, 0};
  bool has_tail_ = false;
  TailSpeck dust_[SNAKE_DUST_SPECKS]{};
  std::vector<SnakeSquare> instances_;
  int revision_ = 0;
};

}  // namespace themes::pencil

#pragma once
// The water look's stage without its nodes: the ripple list and the four layers' models, what
// every frame does to them (`update_layers`), and what a placement, a line clear, a board
// clear and a round start add. Pure: the water stage owns one, uploads its layers and feeds
// "ripple_events" to the tile and floor materials.

#include <functional>
#include <optional>
#include <span>

#include "engine/core/math.hpp"
#include "themes/wasser/bubbles.hpp"
#include "themes/wasser/burst.hpp"
#include "themes/wasser/fish.hpp"
#include "themes/wasser/jets.hpp"
#include "themes/wasser/water_ripples.hpp"

namespace themes::water {

// What `update_layers` is given each frame.
struct LayerFrame {
  bool active = false;  // the current look has the key "water"
  engine::Rect2 area;   // the view rectangle in the game node's units
  bool moving = false;  // a round is in play, not over, motion not reduced
  bool settings_open = false;
  bool in_play = false;  // shell mode "play"
  bool reduced_motion = false;
  int combo = 0;
  float combo_energy = 0.0f;
  double clock = 0.0;  // the look materials' clock
  double delta = 0.0;
};

// The cells of one line clear, with what the game knows of each.
struct ClearCells {
  std::span<const int> indices;
  std::function<engine::Vector2(int)> center;
  std::function<engine::Color(int)> color;
  std::function<double(int)> delay;  // 0 under reduced motion, at most 0.25 s
  std::function<std::optional<engine::Vector2>(engine::Vector2)> screen_point;
};

// A clear of more than 24 cells is dense: fewer droplets per pop, fewer stream bubbles.
inline constexpr int DENSE_CLEAR_CELLS = 25;

class WaterStageModel {
 public:
  WaterStageModel() = default;
  explicit WaterStageModel(std::uint64_t seed) : bubbles_(seed), jets_(seed + 1), fish_(seed + 2) {}

  // Every frame; returns the offset the board frame takes (`fish_redraw` and
  // `bubbles_entered` tell the layers what this frame changed).
  engine::Vector2 update_layers(const LayerFrame& frame);
  // Every record's own ageing, after `update_layers`: bubbles and streams while they move, the
  // pops always.
  void step_pools(double delta);

  void placement(engine::Vector2 point, engine::Vector2 screen_uv, engine::Color tint,
                 engine::Color accent, int lines, bool reduced_motion);
  void line_clear(const ClearCells& cells, engine::Color accent, bool reduced_motion);
  void board_clear(engine::Vector2 point, engine::Vector2 screen_uv, engine::Color accent);
  void reset();

  WaterRipples& ripples() { return ripples_; }
  const WaterRipples& ripples() const { return ripples_; }
  Bubbles& bubbles() { return bubbles_; }
  Jets& jets() { return jets_; }
  Burst& burst() { return burst_; }
  Fish& fish() { return fish_; }
  const Bubbles& bubbles() const { return bubbles_; }
  const Jets& jets() const { return jets_; }
  const Burst& burst() const { return burst_; }
  const Fish& fish() const { return fish_; }
  bool frame_shown() const { return active_; }
  bool burst_shown() const { return active_; }
  bool fish_redraw() const { return fish_redraw_; }
  bool bubbles_entered() const { return bubbles_entered_; }

 private:
  void wave(engine::Vector2 point, engine::Vector2 screen_uv, engine::Color accent,
            float strength, double delay = 0.0);

  WaterRipples ripples_;
  Bubbles bubbles_;
  Jets jets_;
  Burst burst_;
  Fish fish_;
  bool active_ = false;
  bool fish_redraw_ = false;
  bool bubbles_entered_ = false;
};

}  // namespace themes::water

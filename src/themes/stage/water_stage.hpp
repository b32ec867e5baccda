#pragma once
// The water look's share of the stage layers: the ripple list and the four water layers
// (crossing fish, ambient bubbles, bubble streams, pops with their droplets and rings) made
// once at start-up and hidden and empty while another look is current, and the defocused frame
// inside the board frame. Every frame it runs the layers, returns the board frame's sway and
// feeds the tile and floor materials; placements, line clears, board clears and round starts
// add to it.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/board_model.hpp"
#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "play/play_view.hpp"
#include "themes/wasser/water_stage_model.hpp"

namespace themes {

class WaterFishLayer;
class WaterPoolLayer;

// What the water layers and materials take every frame.
struct WaterFrame {
  engine::Rect2 area;  // the view rectangle in the host's units
  bool moving = false;
  double clock = 0.0;  // the look materials' clock
  double delta = 0.0;
  float energy = 0.0f;  // the combo energy
  engine::ShaderVec3 hand{0.5f, 0.5f, 0.0f};
  engine::Vector2 impact_origin{0.5f, 0.5f};
  float impact_age = 2.0f;
  float impact_power = 0.0f;
};

class WaterStage {
 public:
  static constexpr int FISH_Z = -14;
  static constexpr int BUBBLES_Z = -13;
  static constexpr int CLEAR_Z = 10;  // the clear-ghost level

  // `attach`: the frame rectangle inside the board frame, then the fish, the bubbles, the
  // streams and the pops as children of `host`.
  // `seed` fixes the layers' random draws; without it they are seeded randomly.
  WaterStage(const play::PlayView& view, engine::Node& host,
             std::optional<std::uint64_t> seed = std::nullopt);

  // `update_layers` with the frame's values; returns the board frame's offset.
  engine::Vector2 sync(const WaterFrame& frame);
  void placement(engine::Vector2 center, engine::Color tint, int lines);
  // `delays`: each cleared cell's clear delay, in the order of the result's indices.
  void line_clear(const board::ClearResult& result, const std::vector<double>& delays);
  void board_clear();
  void empty_jets();
  void reset();

  // Tools and benchmarks: the layers follow this combo level instead of the round's.
  void preview_combo(std::optional<int> combo) { preview_combo_ = combo; }

  water::WaterStageModel& model() { return model_; }
  engine::ColorRect* frame() const { return frame_; }
  WaterFishLayer* fish() const { return fish_; }
  WaterPoolLayer* bubbles() const { return bubbles_; }
  WaterPoolLayer* jets() const { return jets_; }
  WaterPoolLayer* burst() const { return burst_; }

 private:
  void upload();

  const play::PlayView& view_;
  water::WaterStageModel model_;
  engine::ColorRect* frame_ = nullptr;
  WaterFishLayer* fish_ = nullptr;
  WaterPoolLayer* bubbles_ = nullptr;
  WaterPoolLayer* jets_ = nullptr;
  WaterPoolLayer* burst_ = nullptr;
  std::vector<water::PoolInstance> scratch_;
  std::optional<int> preview_combo_;
};

}  // namespace themes

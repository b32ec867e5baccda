#pragma once
// The relief look's share of the stage layers: the completion marks over the board ("Relief
// LineMarks"), the studio backdrop ("ReliefStudio", shown only in the relief look, covering the
// visible area) and the pool of pressed tiles ("ReliefPressedTiles"); every frame it feeds the
// relief materials and places the marks, which are cleared outside the look.

#include <memory>

#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "play/play_view.hpp"
#include "themes/stage/stage_backdrop_rect.hpp"

namespace themes {

class ReliefClearFX;
class ReliefCompletionMarks;

// What the relief materials take every frame.
struct ReliefFrame {
  engine::Rect2 backdrop;  // the visible area in the host's units
  float clock = 0.0f;      // the shared material clock
  bool moving = false;
  float energy = 0.0f;  // the combo visual energy
  engine::ShaderVec3 hand{0.5f, 0.5f, 0.0f};
  engine::Vector2 impact_origin{0.5f, 0.5f};
  float impact_age = 2.0f;
  float impact_power = 0.0f;
};

class ReliefStage {
 public:
  static constexpr int STUDIO_Z = -19;

  // Makes the marks, the studio and the pool as children of `host`.
  ReliefStage(const play::PlayView& view, engine::Node& host);

  void sync(const ReliefFrame& frame);
  // The completion preview changed: in the relief look, the cells it would complete.
  void completion_preview_updated();
  // A cleared relief tile, pressed after `delay`.
  void press(engine::Vector2 center, engine::Color tint, double delay);
  void round_reset();

  ReliefCompletionMarks* marks() const { return marks_; }
  ReliefClearFX* pressed_tiles() const { return pressed_; }
  StageBackdropRect* studio() const { return studio_; }

 private:
  bool active() const;

  const play::PlayView& view_;
  ReliefCompletionMarks* marks_ = nullptr;
  StageBackdropRect* studio_ = nullptr;
  ReliefClearFX* pressed_ = nullptr;
};

}  // namespace themes

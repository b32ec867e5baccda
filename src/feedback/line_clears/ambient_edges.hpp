#pragma once
// The soft motifs that pulse along the left and right screen edges during a combo streak: 28
// copies of one square in a single instanced draw, 14 a side, one per fourteenth of the height
// at a scattered height in its band, each fading in and out on its own cycle. Its owner drives
// it with `animate` every frame; it has no clock of its own.
//
// Every instance keeps four fixed numbers (its offset, height, side and rate); the pose each
// takes from the clock is worked out here and handed over as the instance's transform and
// brightness, and the shader draws the motif with a faint round glow.

#include <memory>

#include "engine/render/instanced_quads.hpp"
#include "engine/render/shader_material.hpp"

namespace line_clears {

inline constexpr const char* EDGE_MOTIF_SHADER = "feedback/line-clears/celebration/edge_motifs";

class AmbientEdges : public engine::InstancedQuads {
 public:
  static constexpr int COUNT = 28;

  struct Pose {
    engine::Vector2 center;  // within the bounds
    float size = 0;
    float visibility = 0;
  };

  AmbientEdges();

  // Instance i's four numbers.
  static engine::Color instance_data(int index);
  // Instance data `data` at `clock` over a field `extent` large.
  static Pose pose(engine::Color data, float clock, engine::Vector2 extent);

  // Places the field at the corner of `bounds` (re-sized when their size changed) and shows it.
  void animate(const engine::Rect2& bounds, float clock, float opacity, engine::Color tint);
  // The motif texture (none: the glow alone).
  void set_motif(std::shared_ptr<engine::Texture> motif);

  engine::Vector2 extent() const { return extent_; }
  engine::ShaderMaterial& paint() const { return *paint_; }

 private:
  engine::Vector2 extent_;
  std::shared_ptr<engine::ShaderMaterial> paint_;
};

}  // namespace line_clears

#pragma once
// The shadows a held lamp throws from every dark block on the board: one pooled quad per dark
// cell, placed where the block's top face falls when projected from the held light onto the
// floor, all painted by one shared material that also knows which cells stand raised. As the
// lamp comes down the projection shrinks back toward the blocks and the shadows fade. A
// projection whose inputs did not change does no work. Main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"

namespace themes::lumen {

class RaisedShadows : public engine::Node2D {
 public:
  RaisedShadows();

  // Once, right after creation: the board's cells per side, step and cell size.
  void configure(int grid, float step, float cell_size);
  // `origin` is the top-left corner of cell 0 in the parent's units; the cell masks are the dark
  // cells (which throw shadows) and the lamps (raised too, but throwing none).
  void update_layout(engine::Vector2 origin, std::uint64_t opaque_cells, std::uint64_t lamp_cells);
  // `global_light_center` in canvas units; `descent` 0 while held, 1 once landed.
  void project(engine::Vector2 global_light_center, bool enabled, float descent = 0.0f);
  engine::ColorRect* _quad(int index);

  const std::shared_ptr<engine::ShaderMaterial>& paint() const { return paint_; }
  const std::shared_ptr<engine::Texture>& mask_texture() const { return mask_texture_; }
  const std::vector<engine::Vector2>& casters() const { return casters_; }
  const std::vector<engine::ColorRect*>& quads() const { return quads_; }
  int shown_quads() const { return shown_; }
  // Projections that laid the quads out again, and mask uploads; unchanged input adds to neither.
  int recomputes() const { return recomputes_; }
  int mask_uploads() const { return mask_uploads_; }

 private:
  std::shared_ptr<engine::ShaderMaterial> paint_;
  std::shared_ptr<engine::Texture> mask_texture_;
  std::vector<engine::Vector2> casters_;
  std::vector<engine::ColorRect*> quads_;
  int grid_ = 8;
  float step_ = 74.0f;
  float cell_size_ = 72.0f;
  bool dirty_ = true;
  engine::Vector2 light_center_{std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::infinity()};
  engine::Transform2D last_transform_;
  float descent_ = -1.0f;
  int shown_ = 0;
  int recomputes_ = 0;
  int mask_uploads_ = 0;
};

}  // namespace themes::lumen

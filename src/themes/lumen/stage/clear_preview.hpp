#pragma once
// The Lumen clear preview: while a held piece stands over a legal target, halos over the rows
// and columns it would complete and over their cells. The node only lays out quads of one 1 × 1
// white texture and puts data in their vertex colours (see preview_quads.hpp); its shader makes
// the light. The quads are laid out and redrawn only when the highlight list changes, so the
// same list shown again costs nothing. Main thread only.

#include <memory>
#include <vector>

#include "engine/render/canvas_item.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/texture.hpp"
#include "themes/lumen/preview_quads.hpp"

namespace themes::lumen {

// What the preview reads of play in one sync.
struct PreviewPlay {
  int active_piece = -1;  // the held tray slot; -1 while none is held
  bool preview_is_valid = false;
  const std::vector<int>* completion_highlight_indices = nullptr;
  engine::Vector2 board_position;
  bool reduced_motion = false;
};

class ClearPreview : public engine::Node2D {
 public:
  static constexpr int Z_INDEX = 10;
  static constexpr float HALO = PREVIEW_HALO;
  static constexpr float CELL_SIZE = 72.0f;
  static constexpr float STEP = 74.0f;
  static constexpr int GRID_SIZE = 8;

  ClearPreview();

  void sync(const PreviewPlay& game);

  const std::vector<int>& indices() const { return indices_; }
  const PreviewLayout& layout() const { return layout_; }
  bool animate() const { return animate_; }
  const std::shared_ptr<engine::ShaderMaterial>& paint() const { return paint_; }
  // How often the quads were laid out anew (tests, tools).
  int relayouts() const { return relayouts_; }

 protected:
  void _enter_tree() override;
  void _draw() override;

 private:
  std::vector<int> indices_;
  PreviewLayout layout_;
  std::shared_ptr<engine::Texture> white_;
  std::shared_ptr<engine::ShaderMaterial> paint_;
  bool animate_ = true;
  int relayouts_ = 0;
};

}  // namespace themes::lumen

/*
 * Mirrors the play state into one node: sync decides visibility, position and animation and keeps
 * a copy of the highlight list, from which the quads are laid out; _draw then replays the stored
 * quads.
 */
#include "themes/lumen/stage/clear_preview.hpp"

#include "engine/render/image.hpp"
#include "engine/render/shader.hpp"

namespace themes::lumen {

namespace {

constexpr std::string_view kPreviewShader = "themes/lumen/clear_preview";

}  // namespace

ClearPreview::ClearPreview() {
  set_name("ClearPreview");
  set_z_index(Z_INDEX);
  hide();
}

void ClearPreview::_enter_tree() {
  // Both guards keep the texture and material when the node leaves the tree and enters again.
  if (!white_) white_ = engine::white_texture();
  if (!paint_) {
    paint_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(kPreviewShader));
    // The halos glow over the darkened room, untouched by its lights.
    paint_->set_blend_mode(engine::BlendMode::Add);
    paint_->set_unshaded(true);
    set_material(paint_);
  }
  engine::Node2D::_enter_tree();
}

void ClearPreview::sync(const PreviewPlay& game) {
  // 1.
  const std::vector<int>* list = game.completion_highlight_indices;
  // Hiding leaves indices_ and layout_ in place, so the same list can return without a new layout.
  if (game.active_piece < 0 || !game.preview_is_valid || list == nullptr || list->empty()) {
    if (is_visible()) hide();
    return;
  }
  // 2.
  if (!(get_position() == game.board_position)) set_position(game.board_position);
  // 3. The shader starts animated, so only a change is written.
  const bool animate = !game.reduced_motion;
  if (animate != animate_) {
    animate_ = animate;
    if (paint_) paint_->set_shader_parameter("animate", animate);
  }
  // 4.
  if (*list != indices_) {
    indices_ = *list;
    layout_ = preview_layout(indices_, CELL_SIZE, STEP, GRID_SIZE);
    ++relayouts_;
    queue_redraw();
  }
  // 5.
  if (!is_visible()) show();
}

void ClearPreview::_draw() {
  if (!white_) return;
  for (const PreviewQuad& quad : layout_.quads) draw_texture_rect(white_, quad.rect, false, quad.data);
}

}  // namespace themes::lumen

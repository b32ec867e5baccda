#include "themes/stage/quiet_rows_picture.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_item.hpp"
#include "themes/stage/stage_backdrop_rect.hpp"

namespace themes {

// The quiet rows on the picture, in screen pixels, in the quiet program with the colours they
// were made with (a material of their own, so a later change of the stage's cannot reach a
// picture already asked for).
class QuietRowsPicture::Rows final : public engine::Node2D {
 public:
  Rows() {
    material_ = std::make_shared<engine::ShaderMaterial>(
        engine::Shader::load(StageBackdropRect::QUIET_SHADER));
    material_->set_unshaded(true);
    material_->set_blend_mode(engine::BlendMode::Opaque);
    material_->set_shader_parameter("mirror", 0);
    set_material(material_);
  }

  void paint(const Look& look, engine::Rect2 rows) {
    material_->set_shader_parameter("quiet_top", look.top);
    material_->set_shader_parameter("quiet_bottom", look.bottom);
    rows_ = rows;
    queue_redraw();
  }

 protected:
  void _draw() override { draw_rect(rows_, engine::Color(1, 1, 1, 1)); }

 private:
  std::shared_ptr<engine::ShaderMaterial> material_;
  engine::Rect2 rows_;
};

QuietRowsPicture::QuietRowsPicture(engine::Node& host) : host_(host) {}

std::uint64_t QuietRowsPicture::frame_now() {
  if (const engine::SceneTree* tree = host_.get_tree()) return tree->get_frame_count();
  return ++syncs_outside_tree_;
}

std::shared_ptr<engine::Texture> QuietRowsPicture::sync(const Look& look, int first_row) {
  const std::uint64_t frame = frame_now();
  const bool new_frame = frame != frame_;
  frame_ = frame;
  if (look.viewport.x <= 0 || look.viewport.y <= 0 || first_row >= look.viewport.y) {
    resting_.reset();
    return nullptr;
  }
  first_row = std::max(first_row, 0);
  if (made_ && *made_ == look && first_row >= made_row_) return canvas_->texture();
  if (look != resting_) {
    resting_ = look;
    quiet_ = 1;
  } else if (new_frame) {
    ++quiet_;
  }
  // Only the band rose above the picture: the colours are the rested ones, so a new picture
  // is made at once.
  const bool rose = made_ && *made_ == look;
  if (quiet_ < kQuietFrames && !rose) return nullptr;
  // An eighth of the screen to spare above the band's end: the band moves with the tray.
  make(look, std::max(0, first_row - look.viewport.y / 8));
  return canvas_->texture();
}

void QuietRowsPicture::make(const Look& look, int from_row) {
  if (canvas_ == nullptr) {
    // A canvas layer of its own: the rows take their place from their own transform alone.
    auto* layer = host_.add_child(std::make_unique<engine::CanvasLayer>("QuietRowsLayer"));
    auto canvas = std::make_unique<engine::OffscreenCanvas>("QuietRowsCanvas");
    canvas->set_update_mode(engine::OffscreenUpdate::OnDemand);
    canvas_ = layer->add_child(std::move(canvas));
    rows_ = canvas_->add_child(std::make_unique<Rows>());
  }
  // A canvas of the screen's size, where SCREEN_UV and every row come out as on the screen.
  canvas_->set_size(look.viewport.x, look.viewport.y);
  rows_->paint(look, engine::Rect2(0.0f, float(from_row), float(look.viewport.x),
                                   float(look.viewport.y - from_row)));
  canvas_->request_update();
  made_ = look;
  made_row_ = from_row;
  ++made_count_;
}

void QuietRowsPicture::release() {
  resting_.reset();
  made_.reset();
  if (canvas_ != nullptr) canvas_->set_size(1, 1);
}

}  // namespace themes

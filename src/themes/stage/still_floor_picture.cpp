#include "themes/stage/still_floor_picture.hpp"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/render/canvas_item.hpp"
#include "themes/stage/opaque_copy_material.hpp"
#include "themes/stage/sync_frame.hpp"

namespace themes {

using engine::Rect2;
using engine::Transform2D;
using engine::Vector2;

namespace {

const engine::Color kWhite{1, 1, 1, 1};

}  // namespace

Rect2 opaque_core_pixels(const Transform2D& to_screen, Vector2 size, Vector2 margin,
                         engine::Vector2i viewport) {
  // Upright and unflipped only: a turned floor's core is no rectangle of pixels.
  if (to_screen.x.y != 0.0f || to_screen.y.x != 0.0f || !(to_screen.x.x > 0.0f) ||
      !(to_screen.y.y > 0.0f))
    return {};
  const Vector2 inset(size.x * margin.x, size.y * margin.y);
  const Vector2 a = to_screen.xform(inset);
  const Vector2 b = to_screen.xform(size - inset);
  const float x0 = std::max(std::ceil(a.x), 0.0f), y0 = std::max(std::ceil(a.y), 0.0f);
  const float x1 = std::min(std::floor(b.x), float(viewport.x));
  const float y1 = std::min(std::floor(b.y), float(viewport.y));
  if (!(x1 > x0) || !(y1 > y0)) return {};
  return Rect2(x0, y0, x1 - x0, y1 - y0);
}

// The core's pixels from the picture, in the floor's own units as it stands in the board.
class StillFloorPicture::Copy final : public engine::Node2D {
 public:
  Copy() {
    set_texture_filter(engine::TextureFilter::Nearest);
    set_material(opaque_copy_material());
  }

  void show_pixels(std::shared_ptr<engine::Texture> texture, Rect2 local, Rect2 texels) {
    texture_ = std::move(texture);
    local_ = local;
    texels_ = texels;
    queue_redraw();
  }

 protected:
  void _draw() override {
    if (texture_) draw_texture_rect_region(texture_, local_, texels_);
  }

 private:
  std::shared_ptr<engine::Texture> texture_;
  Rect2 local_, texels_;
};

StillFloorPicture::StillFloorPicture(engine::Node& canvas_owner, engine::Control& board,
                                     engine::TextureRect& floor)
    : board_(board), floor_(floor) {
  const engine::PictureCanvas canvas = engine::add_picture_canvas(canvas_owner, "StillFloor");
  canvas_ = canvas.canvas;
  auto twin = std::make_unique<engine::TextureRect>();
  twin->set_name("StillFloorTwin");
  twin->set_mouse_filter(engine::MouseFilter::Ignore);
  twin->set_stretch_mode(engine::StretchMode::Scale);
  twin->hide();  // nothing is drawn into the canvas before the first picture is asked for
  pictured_ = canvas.content->add_child(std::move(twin));
  auto copy = std::make_unique<Copy>();
  copy->set_name("StillFloorCopy");
  copy->hide();
  copy_ = board.add_child(std::move(copy));
  board.move_child(copy_, floor.get_index() + 1);
}

bool StillFloorPicture::showing() const {
  return copy_->is_visible();
}

std::optional<StillFloorPicture::Look> StillFloorPicture::look_now(
    std::optional<Vector2> opaque_margin, engine::Vector2i viewport) const {
  const auto* material = dynamic_cast<const engine::ShaderMaterial*>(floor_.get_material().get());
  // The picture takes the floor's pixels as its shader paints them, untinted and unlit.
  if (!opaque_margin || !floor_.is_visible() || material == nullptr || !material->draws_still() ||
      !material->is_unshaded() || viewport.x <= 0 || viewport.y <= 0 ||
      floor_.get_global_modulate() != kWhite || floor_.get_self_modulate() != kWhite) {
    return std::nullopt;
  }
  Look look{.material = material,
            .version = material->version(),
            .to_screen = floor_.get_global_transform_with_canvas(),
            .size = floor_.get_size(),
            .margin = *opaque_margin,
            .viewport = viewport};
  if (opaque_core_pixels(look.to_screen, look.size, look.margin, viewport).get_area() <= 0)
    return std::nullopt;
  return look;
}

void StillFloorPicture::sync(std::optional<Vector2> opaque_margin, engine::Vector2i viewport) {
  const std::uint64_t frame = sync_frame(board_, syncs_outside_tree_);
  const bool new_frame = frame != frame_;
  frame_ = frame;
  if (asked_in_ && *asked_in_ != frame) asked_in_.reset();
  const std::optional<Look> look = look_now(opaque_margin, viewport);
  // Changed since this frame asked for its picture: drawn now, it would show the change.
  if (asked_in_ && look != made_) {
    canvas_->mark_updated();
    made_.reset();
    asked_in_.reset();
    --made_count_;
  }
  if (!look) {
    // Another look: the picture (a screen's worth of texels) is let go.
    if (!opaque_margin) release();
    resting_.reset();
    hide_copy();
    return;
  }
  // Back to what the picture shows (the end of a shake): the copy shows at once.
  if (made_ && *look == *made_) {
    show_copy();
    return;
  }
  hide_copy();
  if (look != resting_) {
    resting_ = look;
    quiet_ = 1;
  } else if (new_frame) {
    ++quiet_;
  }
  if (quiet_ < kQuietFrames) return;
  make(*resting_);
  made_ = resting_;
  asked_in_ = frame;
  show_copy();
}

void StillFloorPicture::make(const Look& look) {
  // The twin on a canvas of the screen's size, where the floor stands on screen: every pixel
  // comes out of the same triangles at the same places.
  canvas_->set_size(look.viewport.x, look.viewport.y);
  pictured_->set_texture(floor_.get_texture());
  pictured_->set_material(floor_.get_material());
  pictured_->set_texture_filter(floor_.get_effective_texture_filter());
  pictured_->set_position({0.0f, 0.0f});
  pictured_->set_size(look.size);
  if (auto* content = dynamic_cast<engine::Node2D*>(pictured_->get_parent()))
    content->set_transform(look.to_screen);
  pictured_->show();
  canvas_->request_update();

  const Rect2 pixels = opaque_core_pixels(look.to_screen, look.size, look.margin, look.viewport);
  // The copy stands in the board where the floor does, in the floor's units.
  const Transform2D board_to_screen = board_.get_global_transform_with_canvas();
  copy_->set_transform(board_to_screen.affine_inverse() * look.to_screen);
  const Vector2 a = look.to_screen.xform_inv(pixels.position);
  const Vector2 b = look.to_screen.xform_inv(pixels.end());
  copy_->show_pixels(canvas_->texture(), Rect2(a, b - a), pixels);
  ++made_count_;
}

void StillFloorPicture::show_copy() {
  if (!copy_->is_visible()) copy_->show();
}

void StillFloorPicture::hide_copy() {
  if (copy_->is_visible()) copy_->hide();
}

void StillFloorPicture::release() {
  if (!made_ && !pictured_->is_visible()) return;
  hide_copy();
  made_.reset();
  asked_in_.reset();
  pictured_->hide();
  copy_->show_pixels(nullptr, {}, {});
  canvas_->set_size(1, 1);
}

}  // namespace themes

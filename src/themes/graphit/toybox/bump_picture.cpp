#include "themes/graphit/toybox/bump_picture.hpp"

#include <cmath>
#include <memory>

namespace themes::toybox {

using engine::Rect2;
using engine::Vector2;

namespace {

// On screen, to a 1024th of a pixel: the same place reached through other sums reads the same.
float on_grid(float v) {
  return std::round(v * 1024.0f) / 1024.0f;
}

Vector2 on_grid(Vector2 v) {
  return {on_grid(v.x), on_grid(v.y)};
}

Vector2 between_pixels(Vector2 v) {
  return on_grid(v - v.floor());
}

}  // namespace

BumpPicture::BumpPicture(engine::Node& owner, engine::TextureRect& art)
    : art_(art),
      texture_(art.get_texture()),
      material_(art.get_material()),
      filter_(art.get_texture_filter()) {
  // The copy takes its place from the content's transform alone.
  const engine::PictureCanvas picture = engine::add_picture_canvas(owner, "BumpPicture");
  canvas_ = picture.canvas;
  content_ = picture.content;
  // Nothing is drawn into the canvas before the first picture.
  content_->hide();
}

Rect2 BumpPicture::on_screen() const {
  const engine::CanvasItem* parent = art_.get_parent_item();
  const engine::Transform2D to_screen =
      parent != nullptr ? parent->get_global_transform_with_canvas() : engine::Transform2D();
  return to_screen.xform(Rect2(art_.get_position(), art_.get_size()));
}

void BumpPicture::sync(bool resting) {
  const Rect2 at = on_screen();
  // The same size and the same place between pixels: moved on whole pixels, the art draws
  // exactly the picture's texels.
  fits_ = made_ > 0 && on_grid(at.size) == on_grid(made_at_.size) &&
          between_pixels(at.position) == between_pixels(made_at_.position);
  moved_ = fits_ && on_grid(at.position) != on_grid(made_at_.position);
  if (!resting || !at.has_area() || fits_) {
    quiet_ = 0;
  } else {
    if (on_grid(at.position) != on_grid(seen_at_.position) ||
        on_grid(at.size) != on_grid(seen_at_.size)) {
      seen_at_ = at;
      quiet_ = 0;
    }
    // The first one at once: the stage's first frame in play pays for its first pictures
    // anyway, and one slow frame is better than two.
    if (made_ == 0 || ++quiet_ >= kQuietFrames) make(at);
  }
  apply();
}

void BumpPicture::set_squashed(bool squashed) {
  squashed_ = squashed;
  apply();
}

void BumpPicture::make(const Rect2& at) {
  // The pixels whose middles the art covers, as it draws itself at rest: every texel holds the
  // art, so the nearest one to any point of it never is a clear one.
  const Vector2 from = on_grid(at.position).round();
  const Vector2 to = on_grid(at.end()).round();
  canvas_->set_size(int(to.x - from.x), int(to.y - from.y));
  // Drawn over a clear canvas, the art's colour comes out multiplied by its alpha.
  canvas_->texture()->set_premultiplied(true);
  const Vector2 scale = at.size / art_.get_size();
  content_->set_transform(engine::Transform2D::from_scale(scale).translated(at.position - from));
  content_->show();
  canvas_->request_update();
  made_at_ = at;
  // Up to half a texel past the picture's edges, which reads the edge texels.
  region_ = Rect2(at.position - from, at.size);
  fits_ = true;
  moved_ = false;
  quiet_ = 0;
  ++made_;
}

void BumpPicture::apply() {
  const bool picture = fits_ && (squashed_ || moved_);
  // (A new picture takes the place of the one shown at once.)
  if (picture == showing_ && (!picture || art_.get_texture() == canvas_->texture())) return;
  showing_ = picture;
  if (picture) {
    art_.set_texture(canvas_->texture());
    // The texels of the art's own rectangle: moved on whole pixels, every pixel's middle lands
    // on its texel's.
    art_.set_region(region_);
    art_.set_material(nullptr);
    art_.set_texture_filter(engine::TextureFilter::Nearest);
  } else {
    art_.set_texture(texture_);
    art_.set_material(material_);
    art_.set_texture_filter(filter_);
  }
}

}  // namespace themes::toybox

#include "themes/graphit/toybox/bump_picture.hpp"

#include <cmath>
#include <memory>

namespace themes::toybox {

BumpPicture::BumpPicture(engine::Node& owner, engine::TextureRect& art)
    : art_(art),
      texture_(art.get_texture()),
      material_(art.get_material()),
      filter_(art.get_texture_filter()) {
  // A canvas layer of its own: the copy takes its place from the content's transform alone.
  auto* layer = owner.add_child(std::make_unique<engine::CanvasLayer>("BumpPictureLayer"));
  auto canvas = std::make_unique<engine::OffscreenCanvas>("BumpPictureCanvas");
  canvas->set_update_mode(engine::OffscreenUpdate::OnDemand);
  canvas_ = layer->add_child(std::move(canvas));
  auto content = std::make_unique<engine::Node2D>();
  content->set_name("BumpPictureContent");
  // Nothing is drawn into the canvas before the first picture.
  content->hide();
  content_ = canvas_->add_child(std::move(content));
}

engine::Vector2i BumpPicture::texels_on_screen() const {
  const engine::CanvasItem* parent = art_.get_parent_item();
  const engine::Vector2 scale =
      parent != nullptr ? parent->get_global_transform_with_canvas().get_scale() : engine::Vector2{1, 1};
  const engine::Vector2 size = art_.get_size();
  return engine::Vector2i::from_round({size.x * std::abs(scale.x), size.y * std::abs(scale.y)});
}

void BumpPicture::sync(bool resting) {
  const engine::Vector2i texels = texels_on_screen();
  if (!resting || texels.x <= 0 || texels.y <= 0 || (made_ > 0 && texels == made_texels_)) {
    quiet_ = 0;
    return;
  }
  if (texels != seen_texels_) {
    seen_texels_ = texels;
    quiet_ = 0;
  }
  if (++quiet_ < kQuietFrames) return;
  make(texels);
}

void BumpPicture::make(engine::Vector2i texels) {
  // The live art may show the old picture this frame: it keeps its last texture.
  canvas_->set_size(texels.x, texels.y);
  // Drawn over a clear canvas, the art's colour comes out multiplied by its alpha.
  canvas_->texture()->set_premultiplied(true);
  const engine::Vector2 size = art_.get_size();
  content_->set_transform(
      engine::Transform2D::from_scale({float(texels.x) / size.x, float(texels.y) / size.y}));
  content_->show();
  canvas_->request_update();
  made_texels_ = texels;
  quiet_ = 0;
  ++made_;
  if (showing_) art_.set_texture(canvas_->texture());
}

void BumpPicture::show(bool moving) {
  const bool picture = moving && made_ > 0;
  if (picture == showing_) return;
  showing_ = picture;
  if (picture) {
    art_.set_texture(canvas_->texture());
    art_.set_material(nullptr);
    // Texel by texel: at most 1.6 % from the picture's own size, each pixel takes the nearest
    // texel, as sharp as the art at rest and half the rasteriser's cost of filtering.
    art_.set_texture_filter(engine::TextureFilter::Nearest);
  } else {
    art_.set_texture(texture_);
    art_.set_material(material_);
    art_.set_texture_filter(filter_);
  }
}

}  // namespace themes::toybox

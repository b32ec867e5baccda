#include "themes/pluesch/stage/canvas_held_picture.hpp"

#include <utility>

#include "engine/render/canvas_item.hpp"

namespace themes::plush {

const std::shared_ptr<engine::ShaderMaterial>& CanvasHeldPicture::material() {
  // The plain program every frame already uses (one of its own would be compiled when the
  // picture first shows), unlit as the stage's pictures are.
  static const std::shared_ptr<engine::ShaderMaterial> made = [] {
    auto m = std::make_shared<engine::ShaderMaterial>();
    m->set_unshaded(true);
    m->set_blend_mode(engine::BlendMode::Opaque);
    return m;
  }();
  return made;
}

CanvasHeldPicture::CanvasHeldPicture(engine::Node& host) {
  // A canvas layer of its own: the texels land at the canvas's origin whatever the host's place.
  auto* layer = host.add_child(std::make_unique<engine::CanvasLayer>("HeldPictureLayer"));
  auto canvas = std::make_unique<engine::OffscreenCanvas>("HeldPictureCanvas");
  canvas->set_update_mode(engine::OffscreenUpdate::OnDemand);
  canvas_ = layer->add_child(std::move(canvas));
  auto content = std::make_unique<engine::TextureRect>();
  content->set_name("HeldPicture");
  content->set_expand_mode(engine::ExpandMode::IgnoreSize);
  content->set_stretch_mode(engine::StretchMode::Scale);
  content->set_mouse_filter(engine::MouseFilter::Ignore);
  content->set_texture_filter(engine::TextureFilter::Nearest);
  content->set_material(material());
  content->hide();
  content_ = canvas_->add_child(std::move(content));
}

std::shared_ptr<engine::Texture> CanvasHeldPicture::hold(
    const std::shared_ptr<engine::Texture>& picture, engine::Vector2 pixels,
    engine::Vector2i viewport) {
  if (!picture || picture->width() <= 0 || picture->height() <= 0 || viewport.x <= 0 ||
      viewport.y <= 0) {
    release();
    return nullptr;
  }
  if (picture == held_ && pixels == at_ && canvas_->width() == viewport.x &&
      canvas_->height() == viewport.y)
    return canvas_->texture();
  held_ = picture;
  at_ = pixels;
  canvas_->set_size(viewport.x, viewport.y);
  content_->set_texture(picture);
  content_->set_position(pixels);
  content_->set_size({float(picture->width()), float(picture->height())});
  content_->show();
  canvas_->request_update();
  return canvas_->texture();
}

void CanvasHeldPicture::release() {
  if (!held_) return;
  held_.reset();
  content_->set_texture(nullptr);
  content_->hide();
  canvas_->set_size(1, 1);
}

}  // namespace themes::plush

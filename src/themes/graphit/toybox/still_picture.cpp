#include "themes/graphit/toybox/still_picture.hpp"

#include <cmath>
#include <memory>

#include "themes/art/opaque_picture.hpp"

namespace themes::toybox {

using engine::Transform2D;
using engine::Vector2;

namespace {

// On screen, to a 1024th of a pixel: a place reached again through the owner's moves reads as
// the same, whatever the last bits of the sums that found it.
float on_grid(float v) {
  return std::round(v * 1024.0f) / 1024.0f;
}

}  // namespace

StillPicture::StillPicture(engine::Node2D& owner, engine::CanvasItem& live, int quiet_frames,
                           Follows follows)
    : owner_(owner), live_(live), quiet_frames_(quiet_frames), follows_(follows) {
  // What is drawn into the picture takes its place from the content's transform alone.
  const engine::PictureCanvas canvas = engine::add_picture_canvas(owner, "StillPicture");
  canvas_ = canvas.canvas;
  content_ = canvas.content;
  // Nothing is drawn into the canvas before the first picture is asked for.
  content_->hide();
  auto picture = std::make_unique<ToyboxBackdrop>();
  picture->set_name("StillPicture");
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::Scale);
  picture->set_mouse_filter(engine::MouseFilter::Ignore);
  // Texel for pixel: a plain copy.
  picture->set_texture_filter(engine::TextureFilter::Nearest);
  picture->hide();
  picture_ = owner.add_child(std::move(picture));
  owner.move_child(picture_, live.get_index() + 1);
}

void StillPicture::sync(const engine::Rect2& area, std::vector<float> look, bool resting) {
  const Transform2D to_screen = owner_.get_global_transform_with_canvas();
  look.insert(look.end(), {to_screen.x.x, to_screen.x.y, to_screen.y.x, to_screen.y.y});
  if (follows_ == Follows::Screen) {
    // Where the parts are on screen is all that counts.
    const Vector2 a = to_screen.xform(area.position), b = to_screen.xform(area.end());
    look.insert(look.end(), {on_grid(a.x), on_grid(a.y), on_grid(b.x), on_grid(b.y)});
  } else {
    // Moved on whole pixels, the picture still shows what the parts would draw.
    look.insert(look.end(), {to_screen.origin.x - std::floor(to_screen.origin.x),
                             to_screen.origin.y - std::floor(to_screen.origin.y),
                             area.position.x, area.position.y, area.size.x, area.size.y});
  }
  synced_look_ = look;
  synced_to_screen_ = to_screen;
  if (!resting || !area.has_area()) {
    draw_live();
    return;
  }
  // Back to what the picture shows (after a shake or a bump): it stands for them at once.
  if (made_ && look == made_look_) {
    show_picture(to_screen);
    return;
  }
  draw_live();
  if (look != look_) {
    look_ = std::move(look);
    quiet_ = 0;
  }
  // The first picture comes at once: the stage's first frame in play pays for its first shows
  // (the art's uploads, the programs' compiles for pictures) anyway, and one slow frame is
  // better than one for each picture and the frames drawn directly before them.
  if (made_ > 0 && ++quiet_ < quiet_frames_) return;
  make(area, to_screen);
  made_look_ = look_;
  show_picture(to_screen);
}

void StillPicture::show_picture(const Transform2D& to_screen) {
  live_.hide();
  picture_->show();
  if (follows_ == Follows::Screen) {
    // Texel for pixel where it was made, wherever the owner is now.
    const Vector2 start = to_screen.xform_inv(made_from_), end = to_screen.xform_inv(made_to_);
    picture_->set_position(start);
    picture_->set_size(end - start);
  }
  themes::sync_opaque_picture(*picture_, opaque_);
}

void StillPicture::make(const engine::Rect2& area, const Transform2D& to_screen) {
  const engine::Rect2 on_screen = to_screen.xform(area);
  // Every pixel the area touches, but none that it only reaches by the last bits of a sum.
  constexpr float kGrid = 1.0f / 1024.0f;
  const Vector2 from{std::floor(on_screen.position.x + kGrid),
                     std::floor(on_screen.position.y + kGrid)};
  const Vector2 to{std::ceil(on_screen.end().x - kGrid), std::ceil(on_screen.end().y - kGrid)};
  canvas_->set_size(int(to.x - from.x), int(to.y - from.y));
  content_->set_transform(to_screen.translated(-from));
  content_->show();
  canvas_->request_update();
  picture_->set_texture(canvas_->texture());
  const Vector2 start = to_screen.xform_inv(from), end = to_screen.xform_inv(to);
  picture_->set_position(start);
  picture_->set_size(end - start);
  made_from_ = from;
  made_to_ = to;
  ++made_;
}

void StillPicture::resume() {
  if (made_ > 0 && synced_look_ == made_look_) show_picture(synced_to_screen_);
}

void StillPicture::draw_live() {
  live_.show();
  picture_->hide();
}

}  // namespace themes::toybox

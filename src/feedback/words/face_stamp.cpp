/*
 * Renders seven stacked labels once into an offscreen canvas, then draws that picture as one
 * texture. The owner styles the labels through faces(), and make() copies in text and size;
 * screen_ links texels to popup units.
 */
#include "feedback/words/face_stamp.hpp"

#include <cmath>

namespace feedback::words {

namespace {
// A screen scale this close to the stamp's keeps it.
constexpr float kSameScale = 1e-3f;
}  // namespace

FaceStamp::FaceStamp() {
  set_name("FaceStamp");
  canvas_ = make_child<engine::OffscreenCanvas>("FaceStampCanvas");
  canvas_->set_update_mode(engine::OffscreenUpdate::OnDemand);
  content_ = canvas_->make_child<engine::Node2D>();
  for (engine::Label*& face : faces_) {
    auto label = std::make_unique<engine::Label>("");
    label->set_size({560, 108});
    label->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    label->set_vertical_alignment(engine::VerticalAlignment::Center);
    label->set_mouse_filter(engine::MouseFilter::Ignore);
    face = content_->add_child(std::move(label));
  }
  hide();
}

void FaceStamp::make(const std::array<engine::Label*, 8>& shown, float screen) {
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    faces_[i]->set_text(shown[i]->get_text());
    faces_[i]->set_font_size(shown[i]->get_font_size());
  }
  faces_[7]->hide();
  screen_ = screen;
  content_->set_scale({screen, screen});
  // Moves the area's top-left corner to texel (0, 0): at screen 2, (-40, -48) becomes an offset of
  // (80, 96).
  content_->set_position(AREA.position * -screen);
  canvas_->set_size(int(std::ceil(AREA.size.x * screen)), int(std::ceil(AREA.size.y * screen)));
  canvas_->request_update();
  queue_redraw();
}

// Compares scale only, so a change of text or style must be tracked by the caller. False until the
// first make().
bool FaceStamp::made_for(float screen) const {
  return screen_ > 0.0f && std::fabs(screen - screen_) <= kSameScale;
}

void FaceStamp::_draw() {
  if (screen_ <= 0.0f) return;
  // Whole texels over the area's units, so that at the settled scale a texel is a pixel.
  const engine::Vector2 texels{float(canvas_->width()), float(canvas_->height())};
  // Dividing the rounded-up size avoids squeezing: at 1.1, 224.4 becomes 225 texels, drawn about
  // 204.5 units high.
  draw_texture_rect(canvas_->texture(), {AREA.position, texels / screen_});
}

}  // namespace feedback::words

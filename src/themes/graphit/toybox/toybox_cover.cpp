#include "themes/graphit/toybox/toybox_cover.hpp"

#include <vector>

#include "themes/graphit/toybox/still_picture.hpp"

namespace themes::toybox {

ToyboxCover::ToyboxCover() {
  // Cropped rather than letterboxed, as every cover picture of a page.
  set_expand_mode(engine::ExpandMode::IgnoreSize);
  set_stretch_mode(engine::StretchMode::KeepAspectCovered);
  set_texture_filter(engine::TextureFilter::Linear);
  auto holder = std::make_unique<engine::Node2D>();
  holder->set_name("ToyboxCoverPicture");
  holder_ = add_child(std::move(holder));
  // The cover draws itself; the picture only stands in for that drawing.
  auto nothing = std::make_unique<engine::Node2D>();
  nothing->set_name("ToyboxCoverDrawnDirectly");
  engine::Node2D* live = holder_->add_child(std::move(nothing));
  still_ = std::make_unique<StillPicture>(*holder_, *live);
  auto copy = std::make_unique<ToyboxBackdrop>();
  copy->set_name("ToyboxCoverCopy");
  copy->set_expand_mode(engine::ExpandMode::IgnoreSize);
  copy->set_stretch_mode(engine::StretchMode::KeepAspectCovered);
  copy->set_texture_filter(engine::TextureFilter::Linear);
  copy_ = still_->content().add_child(std::move(copy));
  set_process(true);
}

ToyboxCover::~ToyboxCover() = default;

void ToyboxCover::_process(double) {
  const std::shared_ptr<engine::Texture>& art = get_texture();
  copy_->set_texture(art);
  copy_->set_half_picture(half_picture());
  copy_->set_size(get_size());
  const bool loaded = art != nullptr && !art->is_placeholder();
  // The playroom is opaque in every texel: its picture overwrites the screen.
  still_->set_opaque(loaded);
  still_->sync({{}, get_size()}, {get_size().x, get_size().y, float(loaded)},
               loaded && is_visible_in_tree());
  if (still_->showing() != drawn_as_picture_) {
    drawn_as_picture_ = still_->showing();
    queue_redraw();
  }
}

void ToyboxCover::_draw() {
  if (!drawn_as_picture_) ToyboxBackdrop::_draw();
}

}  // namespace themes::toybox

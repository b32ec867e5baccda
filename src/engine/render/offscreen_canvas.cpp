/*
 * Keeps track of whether an offscreen texture waits to be drawn and whether its old pixels stay
 * underneath. Requests and size changes set the flags, and mark_updated() clears them after
 * drawing.
 */
#include "engine/render/offscreen_canvas.hpp"

#include <algorithm>

#include "engine/render/canvas_item.hpp"

namespace engine {

OffscreenCanvas::OffscreenCanvas() {
  set_size(1, 1);
}

OffscreenCanvas::OffscreenCanvas(std::string name) : Node(std::move(name)) {
  set_size(1, 1);
}

void OffscreenCanvas::request_update() {
  pending_ = true;
  keeps_pixels_ = false;
  CanvasItem::note_canvas_change();
}

void OffscreenCanvas::request_update_over() {
  // A draw already waiting keeps its own choice, so a full redraw asked for earlier still clears.
  if (!pending_) keeps_pixels_ = true;
  pending_ = true;
  CanvasItem::note_canvas_change();
}

void OffscreenCanvas::set_size(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // The constructors pass 1 x 1, which already matches the fields; the null check still lets them
  // make the first texture.
  if (texture_ && width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  texture_ = Texture::render_target(width, height);
  // The setting belongs to the texture, so each new one must be given it again.
  texture_->set_versioned_by_drawing(versioned_);
  pending_ = true;
  keeps_pixels_ = false;
}

PictureCanvas add_picture_canvas(Node& owner, const std::string& name) {
  auto* layer = owner.add_child(std::make_unique<CanvasLayer>(name + "Layer"));
  auto canvas = std::make_unique<OffscreenCanvas>(name + "Canvas");
  canvas->set_update_mode(OffscreenUpdate::OnDemand);
  PictureCanvas made;
  made.canvas = layer->add_child(std::move(canvas));
  auto content = std::make_unique<Node2D>();
  content->set_name(name + "Content");
  made.content = made.canvas->add_child(std::move(content));
  return made;
}

}  // namespace engine

#pragma once
// A 2D world of its own drawn into a texture: its children are drawn at its size on a
// transparent background, never on the canvas it sits in. Other items draw `texture()`.

#include <memory>

#include "engine/core/live_list.hpp"
#include "engine/core/node.hpp"
#include "engine/core/node_kind.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class OffscreenUpdate { Once, OnDemand, Always };

class OffscreenCanvas : public Node {
 public:
  OffscreenCanvas();
  explicit OffscreenCanvas(std::string name);
  // Every one that exists, in the tree or not.
  static std::vector<OffscreenCanvas*> instances() { return LiveList<OffscreenCanvas>::all(); }
  // The size in pixels; changing it makes a new texture (the old one keeps its last picture).
  void set_size(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  void set_update_mode(OffscreenUpdate mode) { mode_ = mode; }
  OffscreenUpdate get_update_mode() const { return mode_; }
  // With OnDemand (or Once), draws again at the next frame.
  void request_update();
  // As request_update(), but draws over what the texture holds instead of clearing it first,
  // for content that repaints, opaque, every pixel it changes (a picture redrawn in part). A
  // request to draw it all, a new texture or a first drawing clears it all the same.
  void request_update_over();
  bool keeps_pixels() const { return keeps_pixels_; }
  // A GPU-only texture the renderer draws into.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Its textures' versions move each time it is drawn (Texture::set_versioned_by_drawing):
  // for a canvas drawn now and then whose picture is read by items that are cached.
  void set_versioned_by_drawing(bool versioned) {
    versioned_ = versioned;
    texture_->set_versioned_by_drawing(versioned);
  }

  // The renderer's side: whether to draw this frame, and that it did.
  bool needs_update() const { return mode_ == OffscreenUpdate::Always || pending_; }
  void mark_updated() {
    pending_ = false;
    keeps_pixels_ = false;
  }

 private:
  int width_ = 1, height_ = 1;
  OffscreenUpdate mode_ = OffscreenUpdate::Once;
  bool pending_ = true;
  bool keeps_pixels_ = false;
  bool versioned_ = false;
  std::shared_ptr<Texture> texture_;
  LiveList<OffscreenCanvas> live_{this};
  [[no_unique_address]] NodeKind<OffscreenCanvas> node_kind_{this};
};

class Node2D;

// A picture drawn on request: an on-demand canvas in a canvas layer of its own under `owner`
// (what it draws takes its place from its own transforms alone, not from the owner's
// ancestors), with a content node to draw into it. Named "<name>Layer", "<name>Canvas" and
// "<name>Content".
struct PictureCanvas {
  OffscreenCanvas* canvas = nullptr;
  Node2D* content = nullptr;
};
PictureCanvas add_picture_canvas(Node& owner, const std::string& name);

}  // namespace engine

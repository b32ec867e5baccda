#pragma once
// Children drawn offscreen first and composited as one picture, so fading the group fades the
// picture instead of each child (overlaps do not show through).

#include "engine/core/node_kind.hpp"
#include "engine/render/canvas_item.hpp"

namespace engine {

class CanvasGroup : public Node2D {
 public:
  using Node2D::Node2D;

  // Drawn straight onto what lies under it while its own modulation is opaque: for children
  // that only blend over, the picture would show what direct drawing shows, and its target,
  // clear and composite (which also cut the rasteriser's frame in two) would buy nothing.
  // Not for children that add, multiply or read the screen. Off by default.
  void set_direct_while_opaque(bool direct) { direct_while_opaque_ = direct; }
  bool is_direct_while_opaque() const { return direct_while_opaque_; }
  // Whether a frame drawn now composites the group as a picture.
  bool composites() const {
    return !direct_while_opaque_ || (get_modulate() * get_self_modulate()).a < 1.0f;
  }

 private:
  [[no_unique_address]] NodeKind<CanvasGroup> node_kind_{this};
  bool direct_while_opaque_ = false;
};

// Whether everything `subtree` shows only blends over what lies below: plain drawing, or shaders
// of mixed blending that read nothing of the screen. A group of such children may draw them
// straight while opaque (CanvasGroup::set_direct_while_opaque).
bool only_blends_over(const Node& subtree);

}  // namespace engine

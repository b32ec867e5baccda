#pragma once
// "Copy the screen now": at this item's place in the drawing order the renderer copies what
// has been drawn so far into SCREEN_TEXTURE, which items drawn later read.

#include "engine/render/canvas_item.hpp"

namespace engine {

class ScreenCopy : public Node2D {
 public:
  using Node2D::Node2D;
  // A region in screen pixels; an empty one copies the whole viewport.
  void set_region(const Rect2& region) { region_ = region; }
  const Rect2& get_region() const { return region_; }
  // Mipmaps let shaders read blurred levels with textureLod.
  void set_mipmaps(bool mipmaps) { mipmaps_ = mipmaps; }
  bool has_mipmaps() const { return mipmaps_; }

 private:
  Rect2 region_;
  bool mipmaps_ = false;
};

}  // namespace engine

#pragma once
// "Copy the screen now": at this item's place in the drawing order the renderer copies what
// has been drawn so far into SCREEN_TEXTURE, which items drawn later read.

#include "engine/core/node_kind.hpp"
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
  // For readers that sample at most `pixels` beyond their own triangles (or instances): a
  // whole-screen copy then takes only what they cover, so grown. Negative: the whole screen.
  void set_reader_reach(float pixels) { reader_reach_ = pixels; }
  float reader_reach() const { return reader_reach_; }
  // For a copy of the whole screen under a still page (a paused round): the copy is taken
  // once and read again while what is drawn under it stays the same (its triangles, states and
  // the pixels they read; the page over it may change), nothing under it moves with the clock
  // and no other copy replaced it. Reused, it no longer reads the screen, so an opaque reader
  // over the viewport hides all that lies under it.
  void set_kept(bool kept) { kept_ = kept; }
  bool is_kept() const { return kept_; }

 private:
  Rect2 region_;
  bool mipmaps_ = false;
  float reader_reach_ = -1.0f;
  bool kept_ = false;
  [[no_unique_address]] NodeKind<ScreenCopy> node_kind_{this};
};

}  // namespace engine

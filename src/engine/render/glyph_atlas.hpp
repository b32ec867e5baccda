#pragma once
// The shared atlas of glyph bitmaps. It also holds a white block and a soft radial spot, so flat
// shapes, soft spots and text all sample one texture and batch into the same draw calls.
// Main thread only.

#include <memory>

#include "engine/render/texture.hpp"

namespace engine {

struct AtlasRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class GlyphAtlas {
 public:
  static GlyphAtlas& instance();

  Texture* texture() const { return texture_.get(); }
  // Centre texel of the white block, for untextured drawing.
  float white_u() const { return 2.0f; }
  float white_v() const { return 2.0f; }
  // The soft spot: alpha falls smoothly from 1 at the centre to 0 at the rim.
  AtlasRect soft_spot() const { return spot_; }

  // Copies a coverage bitmap into free space, growing the atlas when full. When the largest
  // atlas is full it starts over empty (the generation moves on, so fonts drop their cached
  // positions). False only for a glyph larger than the biggest atlas.
  bool insert(int w, int h, const unsigned char* coverage, int pitch, AtlasRect& out);
  int growth_count() const { return growths_; }
  int generation() const { return generation_; }
  // Drops every glyph, keeping the white block and the soft spot (tests, memory pressure).
  void reset();

 private:
  GlyphAtlas();
  void paint_fixed_content(Image& image);
  bool allocate(int w, int h, AtlasRect& out);
  void grow();

  std::shared_ptr<Texture> texture_;
  AtlasRect spot_;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
  int growths_ = 0;
  int generation_ = 0;
};

}  // namespace engine

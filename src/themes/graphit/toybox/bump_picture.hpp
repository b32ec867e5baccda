#pragma once
// The board art lit at rest, drawn once into a picture of the screen pixels it covers. While the
// board moves (a bump squashes it, a shake carries it on whole pixels) the art shows this
// picture, texel by texel and unlit, instead of its own texture, twice as large, under the
// light: a plain copy costs the rasteriser well under half of the lit art. Moved on whole
// pixels the copy is the art's own drawing; squashed by at most 1.6 % each pixel takes the
// nearest texel, a few levels from the art at edges, which no one sees in a quarter-second
// squash. At rest the art keeps its texture and light, so the frames before and after stay as
// they are.

#include "engine/core/math.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/simple_controls.hpp"

namespace themes::toybox {

class BumpPicture {
 public:
  // Frames the art rests at a new place on screen (between pixels) or size before a new
  // picture is made: after the still pictures of a new layout, not in the frames that make
  // them. The first is made in the first frame the art rests.
  static constexpr int kQuietFrames = 9;

  // `art` is the live board art (not rotated); the picture's canvas becomes a child of `owner`.
  BumpPicture(engine::Node& owner, engine::TextureRect& art);

  // Where the copy of the art goes, at the origin, drawn only into the picture.
  engine::Node2D& content() const { return *content_; }

  // Each frame once the art is laid out: `resting` whether it stands still in play now, its
  // still picture standing for it. A new picture is made once it has rested a while where no
  // picture fits it (the first at once); one that fits is shown while the art is away from its
  // place by whole pixels.
  void sync(bool resting);
  // Whether the bump squashes the art now: it shows the picture while it does, if one fits.
  void set_squashed(bool squashed);

  bool ready() const { return made_ > 0; }
  bool showing() const { return showing_; }
  int pictures_made() const { return made_; }
  const std::shared_ptr<engine::Texture>& texture() const { return canvas_->texture(); }

 private:
  // The art's rectangle on screen at its own scale (the bump's left out).
  engine::Rect2 on_screen() const;
  void make(const engine::Rect2& at);
  void apply();

  engine::TextureRect& art_;
  engine::OffscreenCanvas* canvas_ = nullptr;
  engine::Node2D* content_ = nullptr;
  // What the art draws at rest.
  std::shared_ptr<engine::Texture> texture_;
  std::shared_ptr<engine::Material> material_;
  engine::TextureFilter filter_;
  // The art's rectangle on screen the picture was made for, and its texels in the picture.
  engine::Rect2 made_at_;
  engine::Rect2 region_;
  engine::Rect2 seen_at_;
  int quiet_ = 0;
  int made_ = 0;
  bool fits_ = false;
  bool moved_ = false;
  bool squashed_ = false;
  bool showing_ = false;
};

}  // namespace themes::toybox

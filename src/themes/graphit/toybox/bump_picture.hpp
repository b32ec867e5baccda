#pragma once
// The board art lit at rest, drawn once into a picture of as many texels as the art covers
// pixels on screen. While the bump squashes the board the art shows this picture instead of its
// own texture, twice as large, under the light: a plain copy costs the rasteriser well under
// half of the lit art, and the few levels it differs by at edges do not show in a squash that
// lasts a quarter of a second. At rest the art keeps its texture and light, so the frames before
// and after a bump stay as they are.

#include "engine/core/math.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/simple_controls.hpp"

namespace themes::toybox {

class BumpPicture {
 public:
  // Frames the art rests at a new size on screen before its picture is made: after the still
  // pictures of a new layout, not in the frames that make them.
  static constexpr int kQuietFrames = 9;

  // `art` is the live board art; the picture's canvas becomes a child of `owner`.
  BumpPicture(engine::Node& owner, engine::TextureRect& art);

  // Where the copy of the art goes, at its place at rest, drawn only into the picture.
  engine::Node2D& content() const { return *content_; }

  // Each frame: `resting` whether the art stands still in play now (no bump, no shake); a new
  // picture is made once it has rested a while at a size on screen no picture shows yet.
  void sync(bool resting);
  // The art shows the picture (`moving`, once there is one) or its own texture and light.
  void show(bool moving);

  bool ready() const { return made_ > 0; }
  bool showing() const { return showing_; }
  int pictures_made() const { return made_; }
  const std::shared_ptr<engine::Texture>& texture() const { return canvas_->texture(); }

 private:
  engine::Vector2i texels_on_screen() const;
  void make(engine::Vector2i texels);

  engine::TextureRect& art_;
  engine::OffscreenCanvas* canvas_ = nullptr;
  engine::Node2D* content_ = nullptr;
  // What the art draws at rest.
  std::shared_ptr<engine::Texture> texture_;
  std::shared_ptr<engine::Material> material_;
  engine::TextureFilter filter_;
  engine::Vector2i made_texels_;
  engine::Vector2i seen_texels_;
  int quiet_ = 0;
  int made_ = 0;
  bool showing_ = false;
};

}  // namespace themes::toybox

#pragma once
// A board floor whose shader draws the same pixels while its material and its place stay (the
// Vezodarer wells: no clock, no light, no screen copy) shown from a picture of itself inside
// its opaque core. The floor is drawn once, alone, into a picture of the screen where it
// stands, and later frames copy the core's pixels into the frame texel for pixel, which the
// renderer does without drawing (a drawn copy, even unblended, costs the software rasteriser
// about what the floor's shader and blend do). The copy waits for what lies under the floor to
// be drawn first. It lies right over the floor and paints its core opaque, so the renderer
// cuts the floor to its soft rim, which the floor still draws over what lies under it. While
// the material or the floor's place on screen changes (a drop's shake moves the board by whole
// pixels for a few frames) the floor is drawn whole, and a picture is made once it has rested;
// back where the picture was made (the shake's end), the copy shows again at once.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"

namespace themes {

class StillFloorPicture {
 public:
  // Frames the floor must rest unchanged before its picture is made: a shake holds the board
  // at one place for a frame at most, and a picture made there would be thrown away at once.
  static constexpr int kQuietFrames = 3;

  // `floor` is a child of `board`; the copy goes right after it. The picture's canvas becomes
  // a child of `canvas_owner` (anywhere outside the board: it takes its place from its own
  // transforms).
  StillFloorPicture(engine::Node& canvas_owner, engine::Control& board, engine::TextureRect& floor);

  // Each frame once the floor's material, place and visibility are set: `opaque_margin` the
  // share of the floor's size on each side outside the rectangle its material paints at full
  // alpha (nullopt: the floor is not one to picture, or not this frame); `viewport` the screen.
  void sync(std::optional<engine::Vector2> opaque_margin, engine::Vector2i viewport);

  bool showing() const;
  int pictures_made() const { return made_count_; }

 private:
  class Copy;
  // Everything the floor's pixels depend on.
  struct Look {
    const engine::ShaderMaterial* material = nullptr;
    std::uint64_t version = 0;
    engine::Transform2D to_screen;
    engine::Vector2 size;
    engine::Vector2 margin;
    engine::Vector2i viewport;
    bool operator==(const Look&) const = default;
  };
  std::optional<Look> look_now(std::optional<engine::Vector2> opaque_margin,
                               engine::Vector2i viewport) const;
  void make(const Look& look);
  void show_copy();
  void hide_copy();
  void release();

  engine::Control& board_;
  engine::TextureRect& floor_;
  engine::OffscreenCanvas* canvas_ = nullptr;
  engine::TextureRect* pictured_ = nullptr;  // the floor's twin in the picture's canvas
  Copy* copy_ = nullptr;
  std::optional<Look> resting_;  // what the floor showed in the frames counted as quiet
  std::optional<Look> made_;     // what the picture shows
  int quiet_ = 0;
  int made_count_ = 0;
  std::uint64_t frame_ = 0, syncs_outside_tree_ = 0;
  std::optional<std::uint64_t> asked_in_;  // the frame whose render draws the picture
};

// The screen pixels wholly inside the floor's opaque core: the floor rectangle `size` at
// `to_screen`, less `margin` of its size on each side, shrunk to whole pixels. Empty when the
// floor is turned or too small to hold one.
engine::Rect2 opaque_core_pixels(const engine::Transform2D& to_screen, engine::Vector2 size,
                                 engine::Vector2 margin, engine::Vector2i viewport);

}  // namespace themes

#pragma once
// The still parts of the home page (a button's surface and glyph, the wordmark) shown from a
// picture of themselves while they rest. Their shaders cost the rasteriser several times what
// a texel-for-pixel copy of their pixels does, frame after frame, for pixels that never change.
//
// Each part is drawn once from copies of its items into an offscreen canvas of its screen
// pixels, onto transparent black with its own blending, which leaves the picture premultiplied:
// shown premultiplied, texel for pixel, it blends onto whatever lies under it (the drifting
// tiles, the stage) to the bytes the items themselves would give. While a part is not at rest
// (pressed, hovered anew, pulsing, focused, moved off its pixels, tinted from above) its items
// are drawn directly; the picture is made again once it has rested a couple of frames in a new
// state, and comes back at once when the part returns to the state it shows.
//
// The picture takes the place of the part's first item among its siblings and hides the items
// while it shows: nothing else may hide or show them meanwhile.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/control.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/simple_controls.hpp"

namespace shell {

class HomeStillPictures : public engine::Node {
 public:
  // Frames a part must rest in a new state before its picture is drawn again; at most one
  // picture is drawn a frame.
  static constexpr int QUIET_FRAMES = 2;

  HomeStillPictures();
  ~HomeStillPictures() override;

  // Keeps `items` (children of one parent, each a ColorRect or a TextureRect, drawn in this
  // order with nothing between them that overlaps) as one picture. `focus_owner` drawn focused
  // draws its items directly: its focus lies between them. `unscaled_only`: pictured only
  // while the screen shows the items at their own size, for a sharp recolouring of filtered
  // texels (the wordmark's), which turns the last bits that a picture drawn elsewhere on the
  // grid moves into steps of several.
  void keep(std::vector<engine::Control*> items, engine::Control* focus_owner = nullptr,
            bool unscaled_only = false);

  // Checks every part at once, as each frame does after the tweens moved them.
  void sync();

  // How many parts show their picture, and how many pictures were drawn.
  int showing() const;
  int pictures_made() const { return made_; }

 protected:
  void _enter_tree() override;
  void _exit_tree() override;

 private:
  struct Part {
    std::vector<engine::WeakRef<engine::Control>> items;
    engine::WeakRef<engine::Control> focus_owner;
    bool unscaled_only = false;
    engine::OffscreenCanvas* canvas = nullptr;
    engine::Node2D* content = nullptr;
    engine::WeakRef<engine::TextureRect> picture;
    std::vector<std::uint64_t> state;       // what the items showed in the frames counted
    std::vector<std::uint64_t> made_state;  // what the picture shows
    int quiet = 0;
    bool made = false;
    bool showing = false;
  };

  // Everything the items' pixels depend on, or nothing when no picture may stand for them.
  static std::vector<std::uint64_t> state_of(const Part& part);
  void make(Part& part);
  static void show(Part& part, bool picture);

  std::vector<std::unique_ptr<Part>> parts_;
  engine::FrameProcessorId processor_{};
  bool has_processor_ = false;
  int made_ = 0;
};

}  // namespace shell

#pragma once
// Parts of a stage at rest drawn once into a picture of their screen pixels, which later frames
// show as one plain copy instead of drawing every part with its light. The picture is drawn
// from a copy of the parts that the owner keeps laid out like them under `content()`; while the
// parts move (a bump) they are drawn directly again, and the same picture comes back when they
// are back at rest as it shows them. The first picture is made in the first frame they
// rest; a change of what they show (their layout, a parameter, the scale) makes a new one once
// they have rested a few frames. The owner moved on whole pixels
// (a shake) moves the picture with it, texel for pixel; parts that keep their place on screen
// while the owner moves (the playroom in a shake) keep the picture there instead.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/simple_controls.hpp"
#include "themes/graphit/toybox/toybox_backdrop.hpp"

namespace themes::toybox {

class StillPicture {
 public:
  // Frames the parts rest unchanged before a new picture is made: longer than a shake holds
  // one of its places, so the picture of the rest stays and comes back when the shake ends.
  static constexpr int kQuietFrames = 6;

  // Whether the parts move with the owner or keep their place on screen as it moves.
  enum class Follows { Owner, Screen };

  // `live` (a child of `owner`) holds the parts drawn directly; the picture, its canvas and the
  // content it is drawn from become children of `owner`. `quiet_frames` (kQuietFrames or
  // more) staggers the making of new pictures that would otherwise fall in one frame.
  StillPicture(engine::Node2D& owner, engine::CanvasItem& live, int quiet_frames = kQuietFrames,
               Follows follows = Follows::Owner);

  // Where the copy of the parts goes: drawn only into the picture, in the owner's coordinates.
  engine::Node2D& content() const { return *content_; }

  // Each frame once the parts and their copy are laid out: `area` what they cover in the
  // owner's coordinates, `look` every value their drawing depends on, `resting` whether the
  // picture may stand for them now (nothing moving, all of them shown as in play).
  void sync(const engine::Rect2& area, std::vector<float> look, bool resting);
  // At once: the parts are drawn directly (they are about to move).
  void draw_live();
  // At once, later in the frame: the parts are back at rest as the last sync laid them out (a
  // bump that ended after it), and the picture stands for them again if it shows just that.
  void resume();
  // Whether the parts paint every pixel of their area at full alpha (an opaque backdrop under
  // them): the picture then overwrites the screen instead of blending over it. It does so
  // whole, under opaque art drawn over it too: over the whole screen it spares the frame its
  // clear, which the copy would otherwise wait for the rasteriser to draw first.
  void set_opaque(bool opaque) { opaque_ = opaque; }

  bool showing() const { return picture_->is_visible(); }
  int pictures_made() const { return made_; }
  const ToyboxBackdrop& picture() const { return *picture_; }

 private:
  void make(const engine::Rect2& area, const engine::Transform2D& to_screen);
  void show_picture(const engine::Transform2D& to_screen);

  engine::Node2D& owner_;
  engine::CanvasItem& live_;
  engine::OffscreenCanvas* canvas_ = nullptr;
  engine::Node2D* content_ = nullptr;
  ToyboxBackdrop* picture_ = nullptr;
  std::vector<float> look_;       // what the parts showed in the frames counted as quiet
  std::vector<float> made_look_;  // what the picture shows
  std::vector<float> synced_look_;  // what the last sync found
  engine::Transform2D synced_to_screen_;
  // The picture's corners on screen when it was made.
  engine::Vector2 made_from_, made_to_;
  int quiet_frames_;
  Follows follows_;
  int quiet_ = 0;
  int made_ = 0;
  bool opaque_ = false;
};

}  // namespace themes::toybox

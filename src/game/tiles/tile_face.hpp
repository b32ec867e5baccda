#pragma once
// The tile's face panel and the gradient picture in it. Where the plain gradient (opaque,
// unshaded, filling the face) lies over the face's fill, it paints over every pixel of the
// fill's core: the fill is recorded with its core covered, and at full opacity only its soft
// edge is drawn (under the face's rounded clip the core lies inside the clip with room to
// spare). Where the face clips to its own rect (Porzellan's rounded face), that clip cuts the
// edge to what the gradient paints over too, and nothing of the fill is drawn. Whatever
// changes the gradient (a material, another texture, a fade, a move, hiding it) has the face
// record its whole fill again before the frame is drawn.

#include "engine/render/simple_controls.hpp"

namespace game {

class TileFaceGradient;

class TileFace : public engine::Panel {
 public:
  TileFace();
  void set_gradient(TileFaceGradient* gradient);
  // Whether the fill was last recorded with its core covered by the gradient.
  bool fill_covered() const { return fill_covered_; }
  // Records the fill again when the gradient no longer covers it as recorded (or now does).
  void refresh_cover();
  // Whether the plain gradient paints over the whole face (within the face's own clip).
  bool gradient_covers() const;

 protected:
  void _draw() override;
  void _visibility_changed() override;

 private:
  // The tile under the face leaves out of its plate what the face covers.
  void refresh_tile_cover();

  TileFaceGradient* gradient_ = nullptr;
  bool fill_covered_ = false;
};

class TileFaceGradient : public engine::TextureRect {
 public:
  // Unshaded, whole and showing the shared gradient: drawn as a ramp of vertex colours.
  bool draws_shared_ramp() const;

 protected:
  void _draw() override;
  void _visibility_changed() override;
};

}  // namespace game

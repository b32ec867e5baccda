#pragma once
// The raised word's outline faces as one picture while the popup grows in. Drawn directly,
// every size of the swell strokes each letter's three outlines anew, and a word's swell holds
// more glyph bitmaps than the shared glyph atlas: it evicted them again between words and cost
// each frame of the swell two to three milliseconds of the game thread. The stamp strokes the
// faces once, at the size the word settles at, and the popup's scale is applied to the picture.
// The front face (a fill, cheap to rasterise, with its moving sheen) stays drawn directly.

#include <array>

#include "engine/render/canvas_item.hpp"
#include "engine/render/label.hpp"
#include "engine/render/offscreen_canvas.hpp"

namespace feedback::words {

class FaceStamp final : public engine::Node2D {
 public:
  // The popup units the stamp covers round the faces' 560 x 108 box: room for the widest
  // outline and the lowest offset of the largest word.
  static constexpr engine::Rect2 AREA{{-40.0f, -48.0f}, {640.0f, 204.0f}};

  FaceStamp();

  // The stamp's own eight faces, laid out as the popup's: the owner styles them as it styles
  // the popup's. The eighth, the front face, is never stamped.
  const std::array<engine::Label*, 8>& faces() const { return faces_; }
  // Takes the text and size of each of `shown` and draws the first seven faces into the
  // picture at `screen` pixels per unit, in the frame drawn next.
  void make(const std::array<engine::Label*, 8>& shown, float screen);
  // Whether the picture holds the faces at `screen` pixels per unit.
  bool made_for(float screen) const;

 protected:
  void _draw() override;

 private:
  engine::OffscreenCanvas* canvas_ = nullptr;
  engine::Node2D* content_ = nullptr;
  std::array<engine::Label*, 8> faces_{};
  float screen_ = 0.0f;
};

}  // namespace feedback::words

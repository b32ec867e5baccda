#pragma once
// The playroom picture behind the toybox stage. The board and the tray art are opaque over most
// of their area and drawn after it, so the picture leaves out what they hide: the same screen
// for about half the texture reads of a full-screen quad. Drawn at about half its size or less,
// it reads a copy made at half the size: a quarter of the texels, each the mean of the four a
// linear read of the whole picture would blend there.

#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/simple_controls.hpp"

namespace themes::toybox {

class ToyboxBackdrop : public engine::TextureRect {
 public:
  // The parts that opaque art hides in this frame (local coordinates); redrawn only on change.
  void set_hidden(std::vector<engine::Rect2> hidden);
  const std::vector<engine::Rect2>& hidden() const { return hidden_; }
  // The picture at half the size of the texture (its pixels made when first drawn).
  void set_half_picture(std::shared_ptr<engine::Texture> half);
  const std::shared_ptr<engine::Texture>& half_picture() const { return half_; }
  // What the next frame draws: the half picture where the screen holds about half the
  // texture's texels or fewer in both directions, else the texture.
  std::shared_ptr<engine::Texture> picture_to_draw() const;

 protected:
  void _draw() override;

 private:
  std::vector<engine::Rect2> hidden_;
  std::shared_ptr<engine::Texture> half_;
};

}  // namespace themes::toybox

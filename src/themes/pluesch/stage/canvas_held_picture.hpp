#pragma once
// An opaque still picture held on an offscreen canvas of its own texels. Shown texel for pixel
// through the plain program without blending, a canvas's texels go to the screen as a copy of
// their rows, where the picture itself costs the rasteriser a blended read of every pixel it
// covers (the plush hills: a third of the screen in every frame of play).

#include <memory>

#include "engine/core/node.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"

namespace themes::plush {

class CanvasHeldPicture {
 public:
  // The canvas becomes a child of `host`, in a canvas layer of its own.
  explicit CanvasHeldPicture(engine::Node& host);

  // The canvas's texture, of the screen's size (`viewport` pixels), holding `picture`'s texels
  // at `pixels` (whole screen pixels) once the next frame has drawn it; the same texture, drawn
  // no second time, while both stay. Copied to the screen where they lie on the canvas (the
  // software rasteriser's copy is a row copy only between equal places).
  std::shared_ptr<engine::Texture> hold(const std::shared_ptr<engine::Texture>& picture,
                                        engine::Vector2 pixels, engine::Vector2i viewport);
  // Lets the texels go (a screen's worth): nothing is held.
  void release();
  const std::shared_ptr<engine::Texture>& held() const { return held_; }

  // What shows the held texels: the plain program, unblended.
  static const std::shared_ptr<engine::ShaderMaterial>& material();

 private:
  engine::OffscreenCanvas* canvas_ = nullptr;
  engine::TextureRect* content_ = nullptr;
  std::shared_ptr<engine::Texture> held_;
  engine::Vector2 at_;
};

}  // namespace themes::plush

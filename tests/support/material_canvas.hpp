#pragma once
// Shader tests that paint one material over a whole rectangle on the GPU (Mesa's software
// rasteriser) and read the pixels back. `ok()` is false without a GL context: tests skip then.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/app/window.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/simple_controls.hpp"

namespace plinvor_test {

class MaterialCanvas {
 public:
  MaterialCanvas(int width, int height) : width_(width), height_(height) {
    window_ = engine::create_offscreen_gl_context({64, 64});
    if (!window_) return;
    renderer_ = engine::CanvasRenderer::create(window_->shader_version_line());
    target_ = engine::RenderTarget::create(width, height);
  }

  bool ok() const { return renderer_ && target_; }

  // The material on a rectangle the size of the canvas, over opaque black.
  engine::Image draw(const std::shared_ptr<engine::ShaderMaterial>& material) {
    engine::Control root;
    auto* rect = root.add_child(std::make_unique<engine::ColorRect>());
    rect->set_size({float(width_), float(height_)});
    rect->set_material(material);
    target_->bind();
    renderer_->set_clear_color(engine::Color(0, 0, 0, 1));
    renderer_->render(root, width_, height_);
    return target_->read_pixels();
  }

 private:
  int width_, height_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::CanvasRenderer> renderer_;
  std::unique_ptr<engine::RenderTarget> target_;
};

inline engine::Color pixel_at(const engine::Image& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(std::size_t(y) * std::size_t(image.width) + x) * 4];
  return engine::Color::from_rgba8(p[0], p[1], p[2], p[3]);
}

}  // namespace plinvor_test

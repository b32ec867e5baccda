#pragma once
// Shader tests on the GPU (Mesa's software rasteriser): the one offscreen GL context and canvas
// renderer of a test binary, a picture of a node tree read back, and `MaterialCanvas` for tests
// that paint one material over a whole rectangle. Without a GL context the renderer is null and
// `ok()` false: tests skip then.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/app/window.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/simple_controls.hpp"

namespace plinvor_test {

inline engine::CanvasRenderer* shared_canvas_renderer() {
  static const std::unique_ptr<engine::Window> window = engine::create_offscreen_gl_context({64, 64});
  static const std::unique_ptr<engine::CanvasRenderer> renderer =
      window ? engine::CanvasRenderer::create(window->shader_version_line()) : nullptr;
  return renderer.get();
}

// `root` drawn at `width` x `height` over `clear` into a fresh target, read back.
inline engine::Image render_offscreen(engine::Node& root, int width, int height,
                                      engine::Color clear) {
  auto target = engine::RenderTarget::create(width, height);
  target->bind();
  shared_canvas_renderer()->set_clear_color(clear);
  shared_canvas_renderer()->render(root, width, height);
  return target->read_pixels();
}

// A picture of varied colours, opaque, so that a texel read out of place shows.
inline engine::Image varied_colours(int width, int height) {
  engine::Image image = engine::Image::filled(width, height, 0xFFFFFFFFu);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &image.pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
      p[0] = std::uint8_t(x * 37 + y * 5);
      p[1] = std::uint8_t(y * 91 + 13);
      p[2] = std::uint8_t((x ^ y) * 11 + 200);
    }
  }
  return image;
}

// The largest channel difference between two pictures, in 1/255 steps; more than any for
// pictures of different sizes (a test expecting at most n then fails).
inline int largest_difference(const engine::Image& a, const engine::Image& b) {
  if (a.pixels.size() != b.pixels.size()) return 256;
  int worst = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const int d = int(a.pixels[i]) - int(b.pixels[i]);
    worst = d > worst ? d : (-d > worst ? -d : worst);
  }
  return worst;
}

class MaterialCanvas {
 public:
  MaterialCanvas(int width, int height) : width_(width), height_(height) {
    if (shared_canvas_renderer()) target_ = engine::RenderTarget::create(width, height);
  }

  bool ok() const { return shared_canvas_renderer() && target_; }

  // The material on a rectangle the size of the canvas, over opaque black.
  engine::Image draw(const std::shared_ptr<engine::ShaderMaterial>& material) {
    engine::Control root;
    auto* rect = root.add_child(std::make_unique<engine::ColorRect>());
    rect->set_size({float(width_), float(height_)});
    rect->set_material(material);
    target_->bind();
    shared_canvas_renderer()->set_clear_color(engine::Color(0, 0, 0, 1));
    shared_canvas_renderer()->render(root, width_, height_);
    return target_->read_pixels();
  }

 private:
  int width_, height_;
  std::unique_ptr<engine::RenderTarget> target_;
};

inline engine::Color pixel_at(const engine::Image& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(std::size_t(y) * std::size_t(image.width) + x) * 4];
  return engine::Color::from_rgba8(p[0], p[1], p[2], p[3]);
}

}  // namespace plinvor_test

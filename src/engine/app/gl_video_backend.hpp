#pragma once
// The video back end on a GL window: a real window, or a pbuffer under the offscreen driver.

#include <memory>

#include "engine/app/video_backend.hpp"
#include "engine/app/window.hpp"

namespace engine {

class GlVideoBackend final : public VideoBackend {
 public:
  // `fixed_surface`: the surface cannot change size (the offscreen driver's pbuffer keeps
  // the size it was made with), so size requests are refused.
  GlVideoBackend(std::unique_ptr<Window> window, bool fixed_surface);

  bool is_headless() const override { return false; }
  Vector2i window_size() const override;
  Vector2i framebuffer_size() const override;
  SDL_Window* sdl_window() const override { return window_->sdl_window(); }

  void resize(Vector2i size) override;
  void render(SceneTree& tree, FrameRenderer* renderer) override;
  bool capture(RgbaImage& out) override;
  void present() override { window_->swap(); }

  Window& window() { return *window_; }

 private:
  std::unique_ptr<Window> window_;
  bool fixed_surface_;
  Vector2i window_size_at_start_;
  Vector2i framebuffer_size_at_start_;
};

}  // namespace engine

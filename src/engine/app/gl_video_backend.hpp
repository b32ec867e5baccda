#pragma once
// The video back end on a GL window: a real window, or a pbuffer under the offscreen driver.

#include <deque>
#include <memory>

#include "engine/app/video_backend.hpp"
#include "engine/app/window.hpp"

namespace engine {

class GlVideoBackend final : public VideoBackend {
 public:
  // `fixed_surface`: the surface cannot change size (the offscreen driver's pbuffer keeps
  // the size it was made with), so size requests are refused.
  GlVideoBackend(std::unique_ptr<Window> window, bool fixed_surface);
  ~GlVideoBackend() override;

  bool is_headless() const override { return false; }
  Vector2i window_size() const override;
  Vector2i framebuffer_size() const override;
  SDL_Window* sdl_window() const override { return window_->sdl_window(); }

  void resize(Vector2i size) override;
  void render(SceneTree& tree, FrameRenderer* renderer) override;
  bool capture(RgbaImage& out) override;
  // Swaps, then fences the frame; returns once at most `frames_in_flight() - 1` earlier
  // frames are still being drawn by the GPU.
  void present() override;

  // How many presented frames the GPU may still be working on; 1 waits for every frame.
  void set_frames_in_flight(int frames) { frames_in_flight_ = frames < 1 ? 1 : frames; }
  int frames_in_flight() const { return frames_in_flight_; }

  Window& window() { return *window_; }

 private:
  void wait_oldest_fence();

  std::unique_ptr<Window> window_;
  bool fixed_surface_;
  int frames_in_flight_ = 2;
  std::deque<GLsync> fences_;
  Vector2i window_size_at_start_;
  Vector2i framebuffer_size_at_start_;
};

}  // namespace engine

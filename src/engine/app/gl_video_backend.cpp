#include "engine/app/gl_video_backend.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/app/frame_renderer.hpp"
#include "engine/core/log.hpp"

namespace engine {

GlVideoBackend::GlVideoBackend(std::unique_ptr<Window> window, bool fixed_surface)
    : window_(std::move(window)),
      fixed_surface_(fixed_surface),
      window_size_at_start_(window_->size()),
      framebuffer_size_at_start_(window_->framebuffer_size()) {}

GlVideoBackend::~GlVideoBackend() {
  if (!window_->make_current()) return;
  for (GLsync fence : fences_) gl().DeleteSync(fence);
}

void GlVideoBackend::present() {
  window_->swap();
  // Without a bound, a driver whose swap never waits (offscreen, or a software rasteriser
  // that falls behind) queues frame after frame: the delay and the memory grow without end.
  const GlFunctions& g = gl();
  if (GLsync fence = g.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_.push_back(fence);
  while (!fences_.empty() && int(fences_.size()) >= frames_in_flight_) wait_oldest_fence();
}

void GlVideoBackend::wait_oldest_fence() {
  const GlFunctions& g = gl();
  GLsync fence = fences_.front();
  fences_.pop_front();
  constexpr GLuint64 kSecond = 1000000000ull;
  // Flush once, then wait; a context that is lost answers with an error and is not waited on.
  GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
  for (int tries = 0; tries < 10; ++tries) {
    const GLenum status = g.ClientWaitSync(fence, flags, kSecond);
    if (status != GL_TIMEOUT_EXPIRED) break;
    flags = 0;
  }
  g.DeleteSync(fence);
}

Vector2i GlVideoBackend::window_size() const {
  return fixed_surface_ ? window_size_at_start_ : window_->size();
}

Vector2i GlVideoBackend::framebuffer_size() const {
  return fixed_surface_ ? framebuffer_size_at_start_ : window_->framebuffer_size();
}

void GlVideoBackend::resize(Vector2i size) {
  if (fixed_surface_) {
    push_warning("offscreen surface keeps its size",
                 "resize to " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                     " ignored; use headless mode to exercise size changes");
    return;
  }
  SDL_SetWindowSize(window_->sdl_window(), std::max(1, size.x), std::max(1, size.y));
}

void GlVideoBackend::render(SceneTree& tree, FrameRenderer* renderer) {
  window_->make_current();
  const Vector2i size = framebuffer_size();
  const GlFunctions& g = gl();
  g.BindFramebuffer(GL_FRAMEBUFFER, 0);
  g.Viewport(0, 0, size.x, size.y);
  if (renderer != nullptr) {
    renderer->render_frame(tree, size);
    // Handed to the rasteriser at once: what the main thread does before presenting (the
    // nodes that process while drawing) runs alongside it.
    g.Flush();
    renderer->after_hand_over();
    return;
  }
  g.Disable(GL_SCISSOR_TEST);
  g.ClearColor(kEmptyFrameColor[0], kEmptyFrameColor[1], kEmptyFrameColor[2], kEmptyFrameColor[3]);
  g.Clear(GL_COLOR_BUFFER_BIT);
}

bool GlVideoBackend::capture(RgbaImage& out) {
  window_->make_current();
  gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
  return read_framebuffer(framebuffer_size(), out);
}

}  // namespace engine

#include "engine/render/render_target_fence.hpp"

#include "engine/app/gl_functions.hpp"

namespace engine {

bool is_software_rasteriser(std::string_view gl_renderer) {
  return gl_renderer.find("llvmpipe") != std::string_view::npos ||
         gl_renderer.find("softpipe") != std::string_view::npos;
}

void RenderTargetFence::drawn() {
  if (!software_) return;
  gl().Flush();
  drawn_ = true;
}

void RenderTargetFence::fence() {
  if (!drawn_) return;
  drawn_ = false;
  drop();
  fence_ = gl().FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void RenderTargetFence::wait() {
  if (fence_ == nullptr) return;
  constexpr GLuint64 kSecond = 1000000000ull;
  // Flushed when drawn: the fence needs no flush of its own. A lost context answers at once.
  gl().ClientWaitSync(static_cast<GLsync>(fence_), 0, kSecond);
  drop();
}

void RenderTargetFence::drop() {
  if (fence_ == nullptr) return;
  gl().DeleteSync(static_cast<GLsync>(fence_));
  fence_ = nullptr;
}

}  // namespace engine

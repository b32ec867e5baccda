#pragma once
// What a frame draws into textures of its own before the screen (offscreen canvases, pictures),
// handed to the rasteriser at once and waited for by the renderer itself, before the screen's
// backdrop is handed over. Mesa's software rasteriser, at the first draw that reads a texture a
// queued scene still writes, waits for every scene queued so far: with the backdrop flushed
// early, the game thread stood idle through the backdrop's whole rasterisation (about a
// millisecond in every frame that made pictures). Waited for alone and early, the textures'
// drawing runs while this thread cuts and sets up the frame. A GPU orders such reads itself
// without a wait: there the fence does nothing. Needs a current GL context.

#include <string_view>

namespace engine {

// Whether GL_RENDERER names one of Mesa's software rasterisers.
bool is_software_rasteriser(std::string_view gl_renderer);

class RenderTargetFence {
 public:
  RenderTargetFence() = default;
  RenderTargetFence(const RenderTargetFence&) = delete;
  RenderTargetFence& operator=(const RenderTargetFence&) = delete;
  ~RenderTargetFence() { drop(); }

  // After drawing into a texture of the frame's own: starts the rasteriser on it.
  void drawn();
  // Once the frame's own textures are all drawn: a fence after them, if any was drawn.
  void fence();
  // Set once the renderer knows its driver; off (nothing waited for) until then.
  void set_software(bool software) { software_ = software; }
  // Waits for the textures fenced; nothing when none is pending.
  void wait();

 private:
  void drop();
  bool software_ = false;
  bool drawn_ = false;
  void* fence_ = nullptr;  // a GLsync
};

}  // namespace engine

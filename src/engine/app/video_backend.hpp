#pragma once
// Where frames go: a GL window (real or offscreen) or nowhere at all (headless). The loop
// drives every back end the same way: render, optionally capture, present.

#include <memory>
#include <string>

#include "engine/app/screenshot.hpp"
#include "engine/core/math.hpp"

struct SDL_Window;

namespace engine {

class FrameRenderer;
class SceneTree;

class VideoBackend {
 public:
  virtual ~VideoBackend() = default;

  // No display and no GPU: the scene tree runs, nothing is drawn.
  virtual bool is_headless() const = 0;
  virtual Vector2i window_size() const = 0;       // screen coordinates
  virtual Vector2i framebuffer_size() const = 0;  // pixels; the viewport's size
  virtual SDL_Window* sdl_window() const { return nullptr; }
  // Asks for a new window size in screen coordinates.
  virtual void resize(Vector2i size) = 0;

  // Draws the frame into the back buffer: through `renderer` when set, else the empty frame.
  virtual void render(SceneTree& tree, FrameRenderer* renderer) = 0;
  // Reads the frame just rendered (before present); false where there are no pixels.
  virtual bool capture(RgbaImage& out) = 0;
  virtual void present() = 0;
};

// The back end for headless runs.
std::unique_ptr<VideoBackend> make_null_video_backend(Vector2i size);

}  // namespace engine

#pragma once
// What the app asks of the 2D renderer once per frame. The renderer draws the whole tree into
// the current GL framebuffer (the window's back buffer); the app presents it afterwards.

#include <optional>

#include "engine/core/math.hpp"

namespace engine {

class SceneTree;

class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual void render_frame(SceneTree& tree, Vector2i framebuffer_size) = 0;
  // Called once the frame is handed to the rasteriser, the context still current: work for the
  // frames after, which runs while this one is drawn.
  virtual void after_hand_over() {}
  // Whether a frame drawn now would differ from the last one drawn. The app leaves frames
  // that would not undrawn; renderers that cannot tell always answer yes.
  virtual bool needs_frame(SceneTree& tree, Vector2i framebuffer_size) {
    (void)tree, (void)framebuffer_size;
    return true;
  }
  // The clock shaders read as TIME. Unset, it is the renderer's own wall clock; a run with a
  // fixed frame delta sets the simulated time, so its frames are the same on every run.
  virtual void set_shader_clock(std::optional<double> seconds) { (void)seconds; }
};

// The colour of a frame with no renderer set: a neutral mid grey, so an empty frame is
// plainly not a failure to draw (black) nor a blown-out white.
inline constexpr float kEmptyFrameColor[4] = {0.18f, 0.19f, 0.21f, 1.0f};

}  // namespace engine

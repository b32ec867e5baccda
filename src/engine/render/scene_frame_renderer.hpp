#pragma once
// The app's per-frame renderer: draws the scene tree with the canvas renderer into the bound
// framebuffer, and keeps the statistics the diagnostics snapshot reads.

#include <memory>

#include "engine/app/frame_renderer.hpp"
#include "engine/app/window.hpp"
#include "engine/render/canvas_renderer.hpp"

namespace engine {

class SceneFrameRenderer : public FrameRenderer {
 public:
  // Null (with an engine error) when the shader cannot be built on this context.
  static std::unique_ptr<SceneFrameRenderer> create(Window& window);
  void render_frame(SceneTree& tree, Vector2i framebuffer_size) override;
  void after_hand_over() override { renderer_->make_storage_ahead(); }
  // Something drawable changed since the last frame (see CanvasItem::canvas_revision), the
  // size did, or that frame showed motion of its own.
  bool needs_frame(SceneTree& tree, Vector2i framebuffer_size) override;
  void set_shader_clock(std::optional<double> seconds) override;
  CanvasRenderer& canvas_renderer() { return *renderer_; }

 private:
  std::unique_ptr<CanvasRenderer> renderer_;
  std::uint64_t drawn_revision_ = 0;
  Vector2i drawn_size_;
};

// Statistics of the most recent frame drawn by any SceneFrameRenderer (zeros before the first).
const RenderStats& last_frame_render_stats();
// Frames drawn by every SceneFrameRenderer so far (benchmarks see which frames were drawn).
std::uint64_t rendered_frame_count();

}  // namespace engine

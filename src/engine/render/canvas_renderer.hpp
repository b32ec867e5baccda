#pragma once
// The batched GLES 3.0 renderer of the 2D canvas: one shader, one streamed vertex buffer, and
// stencil-based clipping. Needs a current GL context (engine::gl()).

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/node.hpp"
#include "engine/render/canvas_batcher.hpp"
#include "engine/render/image.hpp"

namespace engine {

struct RenderStats {
  int draw_calls = 0;  // of the last frame
  int batches = 0;
  int vertices = 0;
  double frame_time_ms = 0;      // processing time of the last frame on the CPU
  double frames_per_second = 0;  // over the last second of frames
};

// An offscreen colour + stencil framebuffer (tests, screenshots, the benchmark).
class RenderTarget {
 public:
  static std::unique_ptr<RenderTarget> create(int width, int height);
  ~RenderTarget();
  void bind() const;
  int width() const { return width_; }
  int height() const { return height_; }
  // Top row first, RGBA8.
  Image read_pixels() const;

 private:
  RenderTarget() = default;
  unsigned framebuffer_ = 0, color_ = 0, stencil_ = 0;
  int width_ = 0, height_ = 0;
};

class CanvasRenderer {
 public:
  // `version_line` is the context's "#version ..." line. Null (with `error`) when the shader
  // cannot be built.
  static std::unique_ptr<CanvasRenderer> create(const std::string& version_line,
                                                std::string* error = nullptr);
  ~CanvasRenderer();

  void set_clear_color(Color color) { clear_color_ = color; }
  // Clears the bound framebuffer and draws every canvas under `root` at `width` x `height`
  // pixels.
  void render(Node& root, int width, int height);
  // Draws prepared batches (benchmarks, tests) without clearing.
  void draw(const CanvasBatcher& batches, int width, int height);
  void clear(int width, int height);
  const RenderStats& stats() const { return stats_; }

 private:
  CanvasRenderer() = default;
  void upload(Texture& texture);
  void note_frame(std::chrono::steady_clock::time_point start);

  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  unsigned samplers_[static_cast<int>(SamplerKind::Count)] = {};
  int u_screen_ = -1, u_tex_size_ = -1, u_tex_ = -1;
  Color clear_color_{0, 0, 0, 1};
  CanvasBatcher batcher_;
  RenderStats stats_;
  int frames_in_second_ = 0;
  std::chrono::steady_clock::time_point second_start_{};
};

}  // namespace engine

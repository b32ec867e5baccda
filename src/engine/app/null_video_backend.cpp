/*
 * Runs frames without a display: one stored size answers for both window and framebuffer, and
 * resize changes what the next render passes on.
 */
#include "engine/app/frame_renderer.hpp"
#include "engine/app/video_backend.hpp"

namespace engine {
namespace {

class NullVideoBackend final : public VideoBackend {
 public:
  explicit NullVideoBackend(Vector2i size) : size_(size) {}

  bool is_headless() const override { return true; }
  Vector2i window_size() const override { return size_; }
  Vector2i framebuffer_size() const override { return size_; }
  void resize(Vector2i size) override { size_ = size; }
  // A headless renderer only keeps its bookkeeping; nothing reaches a GPU.
  void render(SceneTree& tree, FrameRenderer* renderer) override {
    // The renderer may be null, in which case the frame is skipped.
    if (renderer) renderer->render_frame(tree, size_);
  }
  // No pixels exist to copy, so the image is left untouched.
  bool capture(RgbaImage&) override { return false; }
  void present() override {}

 private:
  Vector2i size_;
};

}  // namespace

std::unique_ptr<VideoBackend> make_null_video_backend(Vector2i size) {
  return std::make_unique<NullVideoBackend>(size);
}

}  // namespace engine

#pragma once
// Offscreen GL fixture and golden-image comparison. Regenerate the goldens with
//   SDL_VIDEODRIVER=offscreen PLINVOR_UPDATE_GOLDENS=1
//   build/<dir>/tests/engine/render/test_engine_render
// A golden matches when at most 0.1 % of pixels differ by more than 2/255 in any channel.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/app/window.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/canvas_renderer.hpp"

namespace engine::testing {

struct GoldenResult {
  bool ok = false;
  std::string message;
};

// Compares with goldens/<name>.png, or writes it when regeneration is switched on. A failed
// comparison also writes <name>.actual.png next to the test binary for inspection.
GoldenResult match_golden(const std::string& name, const Image& actual);

// One hidden GL context for the whole test binary; nullptr (tests skip) without one.
Window* shared_gl_window();

// An item that draws whatever the test hands it, and draws again when handed something else.
class Sketch : public Node2D {
 public:
  explicit Sketch(std::function<void(Sketch&)> paint) : paint_(std::move(paint)) {}
  void set_paint(std::function<void(Sketch&)> paint) {
    paint_ = std::move(paint);
    queue_redraw();
  }

 protected:
  void _draw() override { paint_(*this); }

 private:
  std::function<void(Sketch&)> paint_;
};

// Renders `root` at `width` x `height` and reads the pixels back.
Image render_scene(Node& root, int width, int height, Color clear = {1, 1, 1, 1});

}  // namespace engine::testing

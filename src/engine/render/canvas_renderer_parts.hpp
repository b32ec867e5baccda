#pragma once
// What the canvas renderer's source files share (canvas_renderer.cpp draws the batches,
// canvas_renderer_targets.cpp keeps its framebuffers and copies): not for other code.

#include <chrono>
#include <string>

#include "engine/app/gl_functions.hpp"
#include "engine/render/draw_timing.hpp"

namespace engine {

// The body of the plain program: a material with it draws its texels untouched.
inline constexpr const char* kPlainBody = "void fragment() {}\n";

// Whether the renderer counts the pixels its draws cover (set_render_coverage_measured).
bool& render_coverage_measured();

// While draw timing is on: the GPU's time for what runs in its scope, under the name `name()`
// gives (made only then).
class TimedDraw {
 public:
  template <typename Name>
  explicit TimedDraw(Name&& name) {
    if (!draw_timing_on()) return;
    gl().Finish();
    name_ = name();
    start_ = std::chrono::steady_clock::now();
  }
  ~TimedDraw() {
    if (name_.empty()) return;
    gl().Finish();
    add_draw_time(name_, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
  }
  TimedDraw(const TimedDraw&) = delete;
  TimedDraw& operator=(const TimedDraw&) = delete;

 private:
  std::string name_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine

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

// Counts the samples the GPU shades from here to end_counting_samples: the query to end it, or 0
// where the context counts none (ES 3.0 only tells whether any passed).
unsigned begin_counting_samples();
// The samples shaded since `query` began; -1 without one.
long long end_counting_samples(unsigned query);

// While draw timing is on: the GPU's time for what runs in its scope, under the name `name()`
// gives (made only then), with the triangles added to `triangles` (the renderer's count) and the
// samples shaded meanwhile. Blits pass `Samples::Uncounted`: a sample count sees only drawn
// primitives, and a blit draws none.
class TimedDraw {
 public:
  enum class Samples { Counted, Uncounted };
  template <typename Name>
  TimedDraw(Name&& name, const int& triangles, Samples samples = Samples::Counted)
      : triangles_(triangles) {
    if (!draw_timing_on()) return;
    gl().Finish();
    name_ = name();
    first_triangles_ = triangles;
    if (samples == Samples::Counted) samples_query_ = begin_counting_samples();
    start_ = std::chrono::steady_clock::now();
  }
  ~TimedDraw() {
    if (name_.empty()) return;
    gl().Finish();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    add_draw_time(name_, ms, {triangles_ - first_triangles_, end_counting_samples(samples_query_)});
  }
  TimedDraw(const TimedDraw&) = delete;
  TimedDraw& operator=(const TimedDraw&) = delete;

 private:
  std::string name_;
  const int& triangles_;
  int first_triangles_ = 0;
  unsigned samples_query_ = 0;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine

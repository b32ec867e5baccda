#pragma once
// While draw timing is on (the frame benchmark's --draw-times): the rasteriser's time for what
// runs in the scope, added under "3d " and the name `name()` gives (made only then), with the
// triangles submitted. The waits slow the picture; off, the scope costs one test.

#include <chrono>
#include <string>

#include "engine/app/gl_functions.hpp"
#include "engine/render/draw_timing.hpp"

namespace engine {

class TimedPass3D {
 public:
  template <typename Name>
  explicit TimedPass3D(Name&& name, long long triangles = -1) : triangles_(triangles) {
    if (!draw_timing_on()) return;
    gl().Finish();
    name_ = "3d " + std::string(name());
    start_ = std::chrono::steady_clock::now();
  }
  ~TimedPass3D() {
    if (name_.empty()) return;
    gl().Finish();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    add_draw_time(name_, ms, {triangles_, -1});
  }
  TimedPass3D(const TimedPass3D&) = delete;
  TimedPass3D& operator=(const TimedPass3D&) = delete;

 private:
  std::string name_;
  long long triangles_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine

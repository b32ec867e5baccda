#pragma once
// What each draw of a frame costs the rasteriser, for finding where a look's frame goes. While
// on, the canvas renderer waits for the GPU before and after every draw and adds the time under
// the draw's name (its shader, else its texture's size; "+lit" for the lit program), with the
// triangles it submitted and the samples the GPU shaded for it. Waiting so slows every frame: a
// measuring tool for the benchmarks, never on in play.

#include <string>
#include <vector>

namespace engine {

// What one draw submitted and shaded; -1 where it was not counted (samples: a context that
// counts none, as ES 3.0, which only tells whether any passed; or a blit, which draws no
// primitives for a count to see).
// The canvas draws without multisampling, so its samples are its pixels.
struct DrawCounts {
  long long triangles = -1;
  long long samples = -1;
};

struct DrawTime {
  std::string name;
  double ms = 0;
  int draws = 0;
  double fastest = 0;  // its quickest single draw
  DrawCounts counts;   // added up over its draws; -1 where any of them went uncounted
};

void set_draw_timing(bool on);
bool draw_timing_on();
// Adds one draw of `ms` under `name`.
void add_draw_time(const std::string& name, double ms, DrawCounts counts = {});
// Adds `more`'s draws to `sum`, the same kind of draw.
void add_draws(DrawTime& sum, const DrawTime& more);
// Everything added since the last call, the dearest first; starts afresh.
std::vector<DrawTime> take_draw_times();

}  // namespace engine

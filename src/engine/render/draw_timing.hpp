#pragma once
// What each draw of a frame costs the rasteriser, for finding where a look's frame goes. While
// on, the canvas renderer waits for the GPU before and after every draw and adds the time under
// the draw's name (its shader, else its texture's size; "+lit" for the lit program). Waiting so
// slows every frame: a measuring tool for the benchmarks, never on in play.

#include <string>
#include <vector>

namespace engine {

struct DrawTime {
  std::string name;
  double ms = 0;
  int draws = 0;
  double fastest = 0;  // its quickest single draw
};

void set_draw_timing(bool on);
bool draw_timing_on();
// Adds one draw of `ms` under `name`.
void add_draw_time(const std::string& name, double ms);
// Everything added since the last call, the dearest first; starts afresh.
std::vector<DrawTime> take_draw_times();

}  // namespace engine

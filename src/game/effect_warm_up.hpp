#pragma once
// The effects' programs a look can show in play, made in frames nobody waits on (the caller
// says which, and how many each may carry) before the placement, clear or milestone that first
// shows each: its first draw would pay the compile in that frame, tens of milliseconds on the
// software rasteriser without its shader cache. The game's first frame waits for none of them.
// The samples are drawn where the screen's own draws go, before its clear
// (shader_warm_canvas.hpp).

#include <set>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/render/shader_warm_canvas.hpp"

namespace game {

// How many samples a frame may carry: none, one, or all that are left.
enum class WarmPace { Hold, One, All };

// The shaders the effects of play draw with in `look`, the shared ones first.
std::vector<engine::ShaderSample> effect_shader_samples(int look);

class EffectWarmUp {
 public:
  // Once a frame, with what this frame may carry: hands the look's next samples not made yet
  // to a ShaderWarmCanvas under `host`, drawn at the frame's end; the next call notes them made
  // and frees the canvas.
  void tick(engine::Node& host, int look, WarmPace pace);
  // Whether every sample of `look` has been drawn.
  bool made_all(int look) const;

 private:
  int ticks_ = 0;
  engine::ShaderWarmCanvas* canvas_ = nullptr;
  std::vector<std::string_view> drawing_;  // the samples on `canvas_`
  std::set<std::string_view> made_;        // by shader path; only grows
};

}  // namespace game

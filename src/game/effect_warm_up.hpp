#pragma once
// The effects' programs a look can show in play, made in frames nobody waits on (the caller
// says which, and how many each may carry) before the placement, clear or milestone that first
// shows each: its first draw would pay the compile in that frame, tens of milliseconds on the
// software rasteriser without its shader cache. The game's first frame waits for none of them.
// The samples are drawn where the screen's own draws go, before its clear
// (shader_warm_canvas.hpp).

#include <functional>
#include <set>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/render/shader_warm_canvas.hpp"
#include "engine/time/task.hpp"

namespace game {

// How many samples a frame may carry: none, one, or all that are left.
enum class WarmPace { Hold, One, All };

// The shaders the effects of play draw with in `look`, the shared ones first.
std::vector<engine::ShaderSample> effect_shader_samples(int look);

// `_warm_effect_programs`: draws each sample once, from the frame after it starts, as many a
// frame as `pace` allows then; `made` hears each shader drawn. The target ("ShaderWarmCanvas",
// a child of `host`) is freed at its end.
engine::Task<> _warm_effect_programs(engine::Node& host, std::vector<engine::ShaderSample> samples,
                                     std::function<WarmPace()> pace,
                                     std::function<void(std::string_view)> made);

class EffectWarmUp {
 public:
  // Once a frame with the pace this frame allows: starts the warm-up of the look's samples not
  // made yet, unless it holds.
  void tick(engine::Node& host, int look, WarmPace pace);

 private:
  engine::Task<> run(engine::Node& host, std::vector<engine::ShaderSample> samples);
  bool running_ = false;
  WarmPace pace_ = WarmPace::Hold;
  std::set<std::string_view> made_;  // by shader path; only grows
};

}  // namespace game

#pragma once
// Which 2D renderer the game's frames go through.

#include "engine/app/app_runner.hpp"

namespace game {

// The scene renderer when the build has one; an empty factory (empty frames) otherwise.
engine::FrameRendererFactory make_frame_renderer_factory();
// For headless runs: the renderers' null back ends (nothing is drawn, nothing touches a GPU).
engine::HeadlessRendererFactory make_headless_renderer_factory();

}  // namespace game

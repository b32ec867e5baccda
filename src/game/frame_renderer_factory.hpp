#pragma once
// Which 2D renderer the game's frames go through.

#include "engine/app/app_runner.hpp"

namespace game {

// The scene renderer when the build has one; an empty factory (empty frames) otherwise.
engine::FrameRendererFactory make_frame_renderer_factory();

}  // namespace game

#pragma once
// The diagnostic report export in a running game, for screenshots and manual checks: at a
// chosen frame the game's scene tree is paused, as over the in-game settings, and the export is
// asked for through its seam, as the developer tools ask for it. Its dialogs then work paused.

#include <cstdint>

#include "engine/app/app_runner.hpp"

namespace tool {

engine::FrameObserver diagnostic_export_observer(std::uint64_t frame);

// Both observers, first `a`, then `b`; either may be empty.
engine::FrameObserver chain_observers(engine::FrameObserver a, engine::FrameObserver b);

}  // namespace tool

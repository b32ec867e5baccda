#pragma once
// The renderer's half of the idle preload: `_warm_theme` draws the predicted look's stage
// backdrop and then each of its materials, one per frame, into a small offscreen target while
// play is idle, so their programs are compiled and their textures uploaded before the switch.
// It gives up, unrecorded, as soon as its look is no longer the predicted one.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/time/task.hpp"
#include "themes/catalog/theme_preload.hpp"

namespace game {

inline constexpr int THEME_PRELOAD_WIDTH = 64;
inline constexpr int THEME_PRELOAD_HEIGHT = 96;

// What the warm-up asks of the game between its frames.
struct ThemeWarmUpHooks {
  std::function<bool()> idle;       // `_theme_preload_idle`
  std::function<bool()> predicted;  // the look is still the predicted one
};

// The materials of `_theme_tile_samples` that exist, in the plan's order; preparing the looks'
// caches is a side effect.
std::vector<std::shared_ptr<engine::ShaderMaterial>> theme_sample_materials(
    const themes::ThemeWarmPlan& plan, const themes::BoardLook& look);

// `_warm_theme`: true when it ran to its end with its look still predicted. The target
// ("ThemePreload", a child of `host`) is freed at the end of the frame whatever the outcome.
engine::Task<bool> _warm_theme(engine::Node& host, int index, ThemeWarmUpHooks hooks);

// `_preload_theme`: runs the warm-up to its end and hands `finish` whether it completed and
// how many milliseconds it took from its start, waits included.
engine::Task<> _preload_theme(engine::Node& host, int index, ThemeWarmUpHooks hooks,
                              std::function<void(bool completed, int elapsed_ms)> finish);

// Starts on a worker the decoding a look's first frame would otherwise do itself, for the look
// the next round is drawn to bring; nothing for a look with no such work.
void prefetch_look(int index);

}  // namespace game

/*
 * Plays the flash of a line clear. Starting a clear records a delay and a hold for each cell; each
 * sync then advances one shared age and derives every running tile's place, green channel, opacity
 * and scale from it. A flash ends when its hold runs out or its cell is occupied again. Tiles are
 * only hidden at the end, so the next clear finds them by cell index.
 */
#include "themes/lumen/stage/lumen_clear.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/shader.hpp"
#include "themes/lumen/light_rules.hpp"

namespace themes::lumen {

// Works on phase, the share of the hold already spent. A negative elapsed or a hold of zero or
// less returns the default look, unlit and opaque, before the division.
FlashLook flash_look(double elapsed, double hold, bool reduced_motion) {
  FlashLook look;
  if (elapsed < 0.0 || hold <= 0.0) return look;
  const float phase = float(elapsed / hold);
  // Up to full by phase 0.12, held, then down to 0.84 at the end.
  look.amount = smooth_step(0.0f, 0.12f, phase) * (1.0f - 0.16f * smooth_step(0.58f, 1.0f, phase));
  look.alpha = 1.0f - smooth_step(0.24f, 1.0f, phase);
  // A swell to 1.036 by phase 0.18, then a shrink to 0.931.
  if (!reduced_motion)
    look.scale = 1.0f + 0.036f * smooth_step(0.0f, 0.18f, phase) -
                 0.105f * smooth_step(0.30f, 1.0f, phase);
  return look;
}

LumenClear::LumenClear() {
  set_name("LumenClear");
  set_z_index(Z);
}

// Only looks up, giving null for a cell that has never flashed; _tile is the one that makes a
// tile.
engine::ColorRect* LumenClear::tile(int index) const {
  const auto it = tiles_.find(index);
  return it == tiles_.end() ? nullptr : it->second;
}

engine::ColorRect* LumenClear::_tile(int index) {
  if (engine::ColorRect* made = tile(index)) return made;
  if (!material_)
    material_ = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(CLEAR_TILE_SHADER));
  engine::ColorRect* rect = make_child<engine::ColorRect>();
  rect->set_mouse_filter(engine::MouseFilter::Ignore);
  rect->set_light_mask(0);
  rect->set_material(material_);
  rect->set_size({TILE_SIDE, TILE_SIDE});
  rect->set_pivot_offset({TILE_SIDE * 0.5f, TILE_SIDE * 0.5f});
  rect->hide();
  tiles_[index] = rect;
  return rect;
}

void LumenClear::start(const LumenPlay& game, const std::vector<int>& indices,
                       const std::map<int, double>& delays, double hold) {
  reset();
  for (int index : indices) {
    // Skipping a cell already active keeps each index once in order_, which sync and forget rely
    // on.
    if (index < 0 || index >= 64 || active_.count(index) != 0) continue;
    engine::ColorRect* rect = _tile(index);
    const float red =
        game.model != nullptr ? game.model->placed_colors[std::size_t(index)].r : RED_CAP;
    // Green starts at 0, so the tile covers its cell unlit until sync raises it.
    rect->set_color({std::min(red, RED_CAP), 0.0f, 0.0f, 1.0f});
    rect->set_scale({1.0f, 1.0f});
    rect->set_self_modulate({1.0f, 1.0f, 1.0f, 1.0f});
    rect->show();
    const auto delay = delays.find(index);
    active_[index] = {delay != delays.end() ? delay->second : 0.0, hold};
    order_.push_back(index);
  }
  // A zero step puts the tiles in place at age 0 without spending any of their time.
  sync(game, 0.0);
}

void LumenClear::forget(int index) {
  if (engine::ColorRect* rect = tile(index)) rect->hide();
  active_.erase(index);
  order_.erase(std::remove(order_.begin(), order_.end(), index), order_.end());
}

void LumenClear::sync(const LumenPlay& game, double delta) {
  if (active_.empty()) return;
  age_ += std::isfinite(delta) ? std::max(delta, 0.0) : 0.0;
  const std::vector<int> running = order_;  // ending a flash changes the order
  for (int index : running) {
    const Timing timing = active_[index];
    // With delay 0.2 and hold 0.5, age 0.1 gives -0.1, so the tile is placed but unlit; age 0.7
    // gives 0.5 and ends it.
    const double elapsed = age_ - timing.delay;
    const bool refilled = game.model != nullptr && game.model->occupied[std::size_t(index)];
    if (elapsed >= timing.hold || refilled) {
      forget(index);
      continue;
    }
    engine::ColorRect* rect = tile(index);
    // Index 19 is column 3, row 2, so its centre lies (258, 184) from the board's corner: 3 * 74 +
    // 36 and 2 * 74 + 36.
    const engine::Vector2 centre =
        game.board_position + engine::Vector2(float(index % 8), float(index / 8)) * STEP +
        engine::Vector2(CELL_SIZE * 0.5f, CELL_SIZE * 0.5f);
    const engine::Vector2 at = centre - rect->get_size() * 0.5f;
    if (!(rect->get_position() == at)) rect->set_position(at);
    if (elapsed < 0.0) continue;
    const FlashLook look = flash_look(elapsed, timing.hold, game.reduced_motion);
    engine::Color colour = rect->get_color();
    if (colour.g != look.amount) {
      colour.g = look.amount;
      rect->set_color(colour);
    }
    if (rect->get_self_modulate().a != look.alpha)
      rect->set_self_modulate({1.0f, 1.0f, 1.0f, look.alpha});
    const engine::Vector2 scale{look.scale, look.scale};
    if (!(rect->get_scale() == scale)) rect->set_scale(scale);
  }
}

void LumenClear::reset() {
  for (int index : order_) {
    if (engine::ColorRect* rect = tile(index)) rect->hide();
  }
  active_.clear();
  order_.clear();
  age_ = 0.0;
}

}  // namespace themes::lumen

/*
 * Passes each frame's state and each game event on to the ripples, bubbles, jets, bursts and fish.
 * A wave is stored twice, as a ripple event in screen coordinates and as a ring at its board
 * point. update_layers() comes before step_pools(), which relies on the moving state set there.
 */
#include "themes/wasser/water_stage_model.hpp"

namespace themes::water {

engine::Vector2 WaterStageModel::update_layers(const LayerFrame& f) {
  // Opening the settings counts as disabled, which removes swimming fish and restarts their first
  // wait of 4 s.
  fish_redraw_ = fish_.advance(f.active && f.moving && !f.settings_open, f.delta, f.area);
  bubbles_entered_ = bubbles_.configure(f.active, f.area, f.moving && !f.settings_open, f.combo,
                                        f.combo_energy);
  active_ = f.active;
  jets_.configure(f.active && f.in_play, !f.reduced_motion);
  // Pops outlast a switch to reduced motion, having a still form for it; ripples do not.
  if (!f.active && !burst_.particles().empty()) burst_.clear();
  if (!f.active || f.reduced_motion) ripples_.clear();
  // Returns before the ripples age, so in a pause without reduced motion they keep their ages and
  // resume later.
  if (!f.active || !f.moving) return {0, 0};
  return ripples_.advance(f.clock, f.delta);
}

void WaterStageModel::step_pools(double delta) {
  if (bubbles_.moving()) bubbles_.step(delta);
  if (jets_.running()) jets_.step(delta);
  if (!burst_.particles().empty()) burst_.step(delta);
}

void WaterStageModel::wave(engine::Vector2 point, engine::Vector2 screen_uv, engine::Color accent,
                           float strength, double delay) {
  ripples_.add(screen_uv, strength, delay);
  burst_.wave(point, accent, strength, delay);
}

void WaterStageModel::placement(engine::Vector2 point, engine::Vector2 screen_uv,
                                engine::Color tint, engine::Color accent, int lines,
                                bool reduced_motion) {
  if (!reduced_motion) wave(point, screen_uv, accent, placement_ripple_strength(lines));
  // Needs no motion test here: jets_ ignores the call unless it was configured as moving.
  jets_.stream(point, tint, 5);
}

void WaterStageModel::line_clear(const ClearCells& cells, engine::Color accent,
                                 bool reduced_motion) {
  const std::span<const int> indices = cells.indices;
  if (indices.size() >= 2 && !reduced_motion) {
    const engine::Vector2 first = cells.center(indices.front());
    const engine::Vector2 last = cells.center(indices.back());
    // A point without a screen position loses its ring as well as its ripple.
    if (const std::optional<engine::Vector2> uv = cells.screen_point(first)) {
      wave(first, *uv, accent, 0.90f, 0.045);
    }
    if (const std::optional<engine::Vector2> uv = cells.screen_point(last)) {
      wave(last, *uv, accent, 1.05f, 0.145);
    }
  }
  const bool dense = int(indices.size()) >= DENSE_CLEAR_CELLS;
  for (const int index : indices) {
    const engine::Vector2 centre = cells.center(index);
    const engine::Color colour = cells.color(index);
    const double delay = cells.delay(index);
    burst_.pop(centre, colour, delay, reduced_motion, dense);
    // 24 cells send 72 bubbles and 25 send only 50, so both fit the pool of 192.
    jets_.stream(centre, colour, dense ? 2 : 3, delay + 0.055);
  }
}

void WaterStageModel::board_clear(engine::Vector2 point, engine::Vector2 screen_uv,
                                  engine::Color accent) {
  wave(point, screen_uv, accent, 1.65f, 0.02);
  // A second, stronger ring on the board only; the ripple list gets one event and keeps its other
  // slots.
  burst_.wave(point, accent, 3.4f, 0.11);
}

// Bubbles and fish are left alone, so they carry on across rounds.
void WaterStageModel::reset() {
  ripples_.clear();
  jets_.clear();
  burst_.clear();
}

}  // namespace themes::water

/*
 * Holds the arithmetic behind the look's easing, LCD strength, colours and layout rectangles, plus
 * the PixelOverload state that fades with the combo. There flash and set_lcd_pitch only store
 * values, and update_energy turns them into opacity and live share as time passes.
 */
#include "themes/retro-handheld/retro_rules.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/pixel_grid_fit.hpp"

namespace themes::retro {

namespace {
constexpr double BOARD_STEP = 74.0;
}  // namespace

float fitted_font_size(float advance, float width, float maximum) {
  return engine::fit_to_pixel_grid(advance, width, maximum);
}

double pickup_ease(double progress, bool reduced_motion) {
  if (reduced_motion) return 1.0;
  // A cubic ease-out snapped to quarters: progress 0.2 gives 0.488, shown as 0.5, and from
  // progress 0.5 on the result is already 1.
  const double e = 1.0 - std::pow(1.0 - std::clamp(progress, 0.0, 1.0), 3.0);
  return std::round(e * 4.0) / 4.0;
}

double lcd_level(int combo) {
  const double c = std::max(combo, 0);
  // Rises fastest at low combos and reaches 1 at combo 50; combo 15 gives about 0.66.
  return std::min(1.0, (1.0 - std::exp(-c / 15.0)) / (1.0 - std::exp(-50.0 / 15.0)));
}

LcdStep step_lcd(double current, int combo, double delta, bool instant) {
  const double target = lcd_level(combo);
  double next = target;
  if (!instant) {
    // With this weight two half steps equal one whole step, so the speed does not depend on the
    // frame rate.
    const double w = 1.0 - std::exp(-6.5 * std::max(delta, 0.0));
    next = current + (target - current) * w;
  }
  // Without this snap the value would creep towards the target and go on reporting changes.
  if (std::abs(next - target) <= 0.002) next = target;
  return {next, next != current};
}

double lcd_pitch(int dots_per_block) {
  return BOARD_STEP / std::clamp(dots_per_block, 4, 24);
}

engine::Color grid_ink(double strength) {
  const engine::Color deep{0.086f, 0.145f, 0.073f, 1.0f};
  const float w = static_cast<float>(std::clamp(strength, 0.0, 1.0));
  return engine::Color{LCD_SHADE.r + (deep.r - LCD_SHADE.r) * w,
                       LCD_SHADE.g + (deep.g - LCD_SHADE.g) * w,
                       LCD_SHADE.b + (deep.b - LCD_SHADE.b) * w, 1.0f};
}

int nearest_tile_slot(std::span<const engine::Color> palette, engine::Color color) {
  int best = 0;
  float best_distance = 0.0f;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const float dr = palette[i].r - color.r;
    const float dg = palette[i].g - color.g;
    const float db = palette[i].b - color.b;
    const float d = dr * dr + dg * dg + db * db;
    // The strict comparison gives a tie to the lower slot. Alpha is ignored, and an empty palette
    // answers 0.
    if (i == 0 || d < best_distance) {
      best = static_cast<int>(i);
      best_distance = d;
    }
  }
  return best;
}

engine::Rect2 tray_surface(engine::Rect2 tray) {
  return {tray.position.x, tray.position.y - 9.0f, tray.size.x, tray.size.y + 9.0f};
}

engine::Rect2 tray_inner(engine::Rect2 tray) {
  const engine::Rect2 s = tray_surface(tray);
  // Leaves 26 at each side, 27 at the top and 16 at the bottom (43 - 27).
  return {s.position.x + 26.0f, s.position.y + 27.0f, s.size.x - 52.0f, s.size.y - 43.0f};
}

CaseSlices case_slices(engine::Rect2 bounds, float tray_bottom) {
  const float top = bounds.position.y;
  const float bottom = bounds.end().y;
  const float top_end = top + 43.0f;
  // With the bottom at 1000, a tray ending at 800 splits at 836 and one ending at 900 splits at
  // 907. The lower slice is thus at most 164 high and may shrink to nothing.
  const float split = std::min(bottom, std::max(tray_bottom + 7.0f, bottom - 164.0f));
  const float x = bounds.position.x;
  const float w = bounds.size.x;
  return {{x, top, w, 43.0f}, {x, top_end, w, split - top_end}, {x, split, w, bottom - split}};
}

engine::Rect2 lcd_board_rect(engine::Rect2 board) {
  return {board.position.x - 24.0f, board.position.y - 24.0f, board.size.x + 48.0f,
          board.size.y + 48.0f};
}

// density_ and clear_origin_ are kept.
void PixelOverload::reset() {
  opacity_ = 0.0;
  burst_ = 0.0;
  energy_ = 0.0;
  live_share_ = 0.0;
  emitting_ = false;
  visible_ = false;
  restarted_ = false;
}

void PixelOverload::flash(engine::Vector2 origin, int combo, int lines) {
  burst_ = std::clamp(0.42 + 0.011 * combo + 0.10 * lines, 0.0, 1.0);
  clear_origin_ = origin;
}

void PixelOverload::set_lcd_pitch(double pitch) {
  // The default pitch gives 1 and twice that pitch about 0.53; finer grids stay capped at 1.
  density_ = std::clamp(std::pow((BOARD_STEP / DEFAULT_LCD_DOTS) / pitch, 0.92), 0.32, 1.0);
}

void PixelOverload::update_energy(double delta, int combo, double strength) {
  restarted_ = false;
  const bool active = combo >= OVERLOAD_FROM_COMBO;
  if (!active && !visible_) return;
  const double d = std::max(delta, 0.0);
  const double step = d / OVERLOAD_FADE_TIME;
  opacity_ = active ? std::min(1.0, opacity_ + step) : std::max(0.0, opacity_ - step);
  burst_ = active ? std::max(0.0, burst_ - 2.1 * d) : 0.0;
  if (!active && opacity_ <= 0.0) {
    reset();
    return;
  }
  if (active) {
    energy_ = strength;
    live_share_ = std::clamp((0.065 + 0.52 * energy_ + 0.44 * burst_) * density_, 0.0, 1.0);
    // visible_ stays true during the fade-out, so a combo that returns before opacity reaches 0
    // carries on without a restart. restarted_ lasts for one update.
    if (!visible_) {
      visible_ = true;
      restarted_ = true;
    }
  }
  emitting_ = active;
}

bool clear_burst_fires(int combo, bool reduced_motion) {
  return combo >= OVERLOAD_FROM_COMBO && !reduced_motion;
}

}  // namespace themes::retro

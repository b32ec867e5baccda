#pragma once
// The Retro handheld's rules without its nodes: the LCD strength the combo drives and how it
// eases, the dot pitch, the seam grid's ink, the nearest pixel-art tile, the tray bed, the case
// split, and the pixel overload's opacity, burst and share of live particles. The stage owns the
// pictures and shader materials and writes what these return.

#include <span>

#include "engine/core/math.hpp"
#include "themes/retro-handheld/lcd_colors.hpp"

namespace themes::retro {

inline constexpr double TICK = 0.038;         // one LCD refresh
inline constexpr double PICKUP_TIME = 0.11;   // the drag's pickup in this look
inline constexpr int DEFAULT_LCD_DOTS = 18;   // dots per board step
inline constexpr double OVERLOAD_FADE_TIME = 0.50;
inline constexpr int OVERLOAD_FROM_COMBO = 5;
inline constexpr int OVERLOAD_PARTICLES = 184;
inline constexpr double OVERLOAD_LIFETIME = 1.42;

// The LCD font size for a text whose width at size `maximum` is `advance`: maximum · width /
// advance, at most `maximum`, floored to a multiple of 8 and never below 8, so glyphs stay on
// whole pixels of the font's 8-pixel grid.
float fitted_font_size(float advance, float width, float maximum);

// The held piece's pickup ease: the plain cubic ease-out stepped to quarters, so the piece pops
// up in four LCD steps; 1 at once under reduced motion.
double pickup_ease(double progress, bool reduced_motion);

// 0 at combo 0, rising steeply at first and reaching 1 at combo 50.
double lcd_level(int combo);

// The LCD strength of one frame: the target at once when `instant`, else eased toward it, and
// snapped to it within 0.002. `changed` is false when nothing needs writing.
struct LcdStep {
  double strength = 0.0;
  bool changed = false;
};
LcdStep step_lcd(double current, int combo, double delta, bool instant);

// 74 / clamp(dots, 4, 24): the dot pitch in units (4.111 at the default 18 dots).
double lcd_pitch(int dots_per_block);

// The seam grid's ink: the shade at strength 0, darkening to deep green at 1.
engine::Color grid_ink(double strength);

// Index of the palette colour nearest in red, green and blue (alpha ignored); a later colour
// wins only when strictly nearer.
int nearest_tile_slot(std::span<const engine::Color> palette, engine::Color color);

// The painted tray bed for the game's tray rectangle (9 units more above) and its inner area.
engine::Rect2 tray_surface(engine::Rect2 tray);
engine::Rect2 tray_inner(engine::Rect2 tray);

// The case in three slices filling the bounds: a 43-unit top, the middle down to the split under
// the tray, the bottom to the end.
struct CaseSlices {
  engine::Rect2 top;
  engine::Rect2 middle;
  engine::Rect2 bottom;
};
CaseSlices case_slices(engine::Rect2 bounds, float tray_bottom);

// The LCD board picture: the board grown by 24 units on every side.
engine::Rect2 lcd_board_rect(engine::Rect2 board);

// The pixel overload's state: fades in from combo 5, flashes on clears, and tells the particle
// pool how many of its particles live.
class PixelOverload {
 public:
  void reset();
  void flash(engine::Vector2 origin, int combo, int lines);
  void set_lcd_pitch(double pitch);
  void update_energy(double delta, int combo, double strength);

  bool visible() const { return visible_; }
  bool emitting() const { return emitting_; }
  double opacity() const { return opacity_; }
  double burst() const { return burst_; }
  double energy() const { return energy_; }
  double density() const { return density_; }
  double live_share() const { return live_share_; }
  engine::Vector2 clear_origin() const { return clear_origin_; }
  // True once after an update that made it visible: the pool restarts its emission.
  bool restarted() const { return restarted_; }

 private:
  bool visible_ = false;
  bool emitting_ = false;
  bool restarted_ = false;
  double opacity_ = 0.0;
  double burst_ = 0.0;
  double energy_ = 0.0;
  double density_ = 1.0;
  double live_share_ = 0.0;
  engine::Vector2 clear_origin_;
};

// A clear burst flashes the overload only from combo 5 on and never under reduced motion.
bool clear_burst_fires(int combo, bool reduced_motion);

}  // namespace themes::retro

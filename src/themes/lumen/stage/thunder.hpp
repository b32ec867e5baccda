#pragma once
// Distant lightning over the Lumen board from combo 25 on: a flash every 6 to 11 s (4 to 9 s
// from combo 50), the first 3 to 5 s after the combo gets there. Each flash sweeps one far,
// soft, pale-blue light from beyond one side edge of the board, above its middle, to beyond the
// other, below it, in two pulses and a faint late echo over 0.94 s. A combo drop, reduced
// motion or the end of the round puts the light out at once. The generator is the thunder's
// own: the game seeds it from the system's entropy, tests with a fixed seed. Main thread only.

#include "engine/os/rng.hpp"
#include "engine/render/light_2d.hpp"
#include "themes/lumen/weather_rules.hpp"

namespace themes::lumen {

class Thunder {
 public:
  static constexpr int START_COMBO = THUNDER_START_COMBO;
  static constexpr double DURATION = THUNDER_DURATION;
  static constexpr engine::Color COLOR = engine::Color::hex_rgb(0xA4C9FF);

  // Raises the cloud light far above the board lamps in the cloud colour, then resets.
  Thunder(engine::PointLight2D& light, engine::Rng rng);

  // Idle again: nothing scheduled, no flash, the light off.
  void reset();
  // Schedules and runs the flashes; `board` is the board's eight-step square.
  void sync(double delta, int combo_level, engine::Rect2 board, bool animate);

  bool scheduled() const { return countdown_ >= 0.0; }
  bool flashing() const { return age_ < DURATION; }
  double countdown() const { return countdown_; }
  double age() const { return age_; }
  const ThunderPath& path() const { return path_; }
  engine::PointLight2D& light() const { return light_; }

 private:
  void start_flash(engine::Rect2 board);

  engine::PointLight2D& light_;
  engine::Rng rng_;
  double countdown_ = -1.0;
  double age_ = DURATION;
  ThunderPath path_;
};

}  // namespace themes::lumen

#pragma once
// A one-shot ring pulse that spreads from a point behind a caption: a shader on a 576 x 392
// field for 0.62 s, or on a 640 x 640 field over the whole board for 0.84 s. Callers start it
// only while reduced motion is off; it has no static form of its own.

#include <memory>

#include "engine/render/canvas_item.hpp"
#include "engine/render/font.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "feedback/line_clears/pulse/pulse_band.hpp"
#include "feedback/line_clears/pulse/pulse_rows.hpp"

namespace line_clears {

inline constexpr const char* PULSE_SHADER = "clear_pulse";

class ClearPulse : public engine::Node2D {
 public:
  // The interface typeface emboldened (strength 2) and sheared by `slant` (each outline point
  // moves sideways by slant times its height): the combo popup's number and the celebration's
  // combo word.
  static std::shared_ptr<engine::Font> font(float slant = 0.0f);

  // Starts a pulse centred on `center` (the parent's coordinates); a pulse already running
  // starts over with the new values.
  void play(engine::Vector2 center, int line_count, engine::Color accent, engine::Color highlight,
            int kind, bool whole_board = false);
  // Hides it and ends its per-frame update; a running pulse is dropped.
  void cancel();
  bool is_playing() const { return is_visible(); }

  double pulse_age() const { return pulse_age_; }
  double lifetime() const { return lifetime_; }
  engine::ShaderMaterial& paint() const { return *paint_; }
  const engine::ColorRect& field() const { return *field_; }

 protected:
  // Makes the field and its material the first time, then idles hidden.
  void _enter_tree() override;
  void _process(double delta) override;

 private:
  // Sets the shader's age and draws the field only where the ring can show at it.
  void set_age(double age);

  PulseBand* field_ = nullptr;
  PulseRow row_;
  int kind_ = 0;
  std::shared_ptr<engine::ShaderMaterial> paint_;
  double pulse_age_ = 0.0;
  double lifetime_ = PULSE_LIFETIME;
};

}  // namespace line_clears

#pragma once
// The score heart's pulse: a beat that never stops while a round is on screen, faster and
// deeper as the combo grows, with a weaker echo after each main pulse and a swell after a
// clear. Pure: the heart node reads the scale and the glow factors.

namespace feedback::energy {

struct ScoreHeartModel {
  float clock = 0.0f;  // the shine's clock
  float phase = 0.0f;  // 0 .. 2π
  float beat = 0.0f;   // 0 .. 1
  float hit = 0.0f;    // 0 .. 1, set by clears and arriving points, decays here

  // Beats per second at a combo level: 0.74 at rest, never above 2.22.
  static float beat_rate(int combo_level);
  // The heart's share of the combo curve, 0 .. 1.
  static float strength(int combo_level);
  // One frame while the heart shows; a frame counts 50 ms at most.
  void step(double delta, bool moving, int combo_level);
  float scale(int combo_level) const;
  // The colour multiplier of the looks that brighten their own heart art on each beat.
  float art_light(int combo_level) const;
  // The ceramic tile heart's glaze.
  float glaze(int combo_level) const;
};

}  // namespace feedback::energy

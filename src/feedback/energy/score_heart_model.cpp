/*
 * Advances one cosine phase per frame and turns it into multipliers that rest at 1.0. `step` has
 * to run before `scale`, `art_light` and `glaze` are read, since they mix the beat and hit it
 * leaves behind.
 */
#include "feedback/energy/score_heart_model.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"
#include "themes/shared/combo_visuals.hpp"

namespace feedback::energy {

float ScoreHeartModel::beat_rate(int combo_level) {
  return 0.74f + 1.48f * (1.0f - std::exp(-float(std::max(0, combo_level)) / 37.0f));
}

float ScoreHeartModel::strength(int combo_level) {
  return std::clamp(themes::ComboVisuals::energy(combo_level) / themes::ComboVisuals::ENERGY_MAX,
                    0.0f, 1.0f);
}

void ScoreHeartModel::step(double delta, bool moving, int combo_level) {
  if (!moving) {
    // Clock and phase are kept, so the beat resumes where it stopped.
    beat = 0.0f;
    hit = 0.0f;
    return;
  }
  const float dt = std::min(float(delta), 0.05f);
  clock += dt;
  phase = std::fmod(phase + engine::kTau * beat_rate(combo_level) * dt, engine::kTau);
  // The power sharpens each cosine bump. The main pulse peaks at phase 0, the echo at 1.9 with
  // height 0.32, where the main pulse has sunk to about 0.004.
  const float primary = std::pow((1.0f + std::cos(phase)) / 2.0f, 5.0f);
  const float echo = 0.32f * std::pow((1.0f + std::cos(phase - 1.9f)) / 2.0f, 10.0f);
  beat = std::max(primary, echo);
  // A full swell of 1 is gone in about 0.3 s.
  hit = std::max(0.0f, hit - 3.3f * dt);
}

float ScoreHeartModel::scale(int combo_level) const {
  return 1.0f + beat * (0.035f + 0.075f * strength(combo_level)) + hit * 0.11f;
}

float ScoreHeartModel::art_light(int combo_level) const {
  return 1.0f + beat * (0.035f + 0.12f * strength(combo_level));
}

float ScoreHeartModel::glaze(int combo_level) const {
  return 1.0f + beat * (0.05f + 0.17f * strength(combo_level)) + hit * 0.10f;
}

}  // namespace feedback::energy

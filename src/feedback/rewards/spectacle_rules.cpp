/*
 * Turns look ids and look flags into the choices a board clear needs; each function works from its
 * arguments alone and keeps no state.
 */
#include "feedback/rewards/spectacle_rules.hpp"

#include "themes/catalog/theme_catalog.hpp"

namespace feedback::rewards {

SpectacleChoice spectacle_choice(themes::BoardClearPattern cleared_pattern, int new_look_id,
                                 bool reduced_motion) {
  SpectacleChoice choice;
  // Reduced motion is not tested for the rain, so a cleared Tiles pattern under reduced motion
  // gives rain true and finale false.
  choice.rain = cleared_pattern == themes::BoardClearPattern::Tiles;
  choice.finale = !reduced_motion && new_look_id != themes::HoloTheme::ID &&
                  new_look_id != themes::CeramicTheme::ID;
  return choice;
}

SpectacleWaves spectacle_waves(const themes::BoardLook& look) {
  if (look.water) return SpectacleWaves::WaterWave;
  if (look.clay) return SpectacleWaves::ClayCrumbs;
  return SpectacleWaves::Radiance;
}

bool radiance_hidden_on(int look_id, const themes::BoardLook& look) {
  return look_id == themes::RetroTheme::ID || look_id == themes::LumenTheme::ID ||
         look_id == themes::PaperTheme::ID || look.clay;
}

}  // namespace feedback::rewards

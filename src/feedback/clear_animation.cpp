/*
 * Decides how a clear looks from the clear result, the look and the combo, without keeping any
 * state. A look is first sorted by whether it runs its own clear; for the others the cell
 * functions give each cell its delay, way of vanishing, ghost colour and squash. Several choices
 * are ordered tests in which the first match wins, so moving a line can change the result.
 */
#include "feedback/clear_animation.hpp"

#include <algorithm>
#include <cmath>

#include "board/score_rules.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback {

int next_combo(int combo_level, int moves_without_clear) {
  if (combo_level == 0 || moves_without_clear >= board::COMBO_WINDOW) return 1;
  return combo_level + 1;
}

Color feedback_tint(const themes::BoardLook& look, int combo) {
  // The higher threshold goes first, because a combo of 8 also passes the test for 4.
  if (combo >= 8) return look.accent.lightened(0.16f);
  if (combo >= 4) return look.accent.lightened(0.08f);
  return look.accent;
}

float clear_cell_delay(const board::ClearResult& result, int index, bool reduced_motion) {
  if (reduced_motion) return 0.0f;
  const int column = index % board::GRID_SIZE;
  const int row = index / board::GRID_SIZE;
  const Vector2 origin = result.impact_cell;
  // Starts above the cap, so the first matching lane always replaces it; a cell in no cleared lane
  // ends at the cap of 0.25.
  float delay = 1.0f;
  if (std::find(result.rows.begin(), result.rows.end(), row) != result.rows.end()) {
    const auto onset = result.impact_lane_row_delays.find(row);
    const float start = onset != result.impact_lane_row_delays.end() ? onset->second : 0.0f;
    // With onset 0.05 and the impact at column 2, column 5 starts at 0.05 + 3 × 0.018 = 0.104. A
    // crossing cell takes the earlier of its row and column times.
    delay = std::min(delay, start + CELL_DELAY_PER_CELL * std::abs(float(column) - origin.x));
  }
  if (std::find(result.columns.begin(), result.columns.end(), column) != result.columns.end()) {
    const auto onset = result.impact_lane_column_delays.find(column);
    const float start =
        onset != result.impact_lane_column_delays.end() ? onset->second : MISSING_COLUMN_ONSET;
    delay = std::min(delay, start + CELL_DELAY_PER_CELL * std::abs(float(row) - origin.y));
  }
  return std::min(delay, CELL_DELAY_CAP);
}

OwnClear own_clear(int look_id, const themes::BoardLook& look) {
  if (look_id == themes::LumenTheme::ID) return OwnClear::Lumen;
  if (look_id == themes::RetroTheme::ID) return OwnClear::Retro;
  if (look_id == themes::PaperTheme::ID) return OwnClear::Pencil;
  if (look.toybox) return OwnClear::Toybox;
  return OwnClear::None;
}

CellVanish cell_vanish(int look_id, const themes::BoardLook& look, bool reduced_motion) {
  if (look_id == themes::GlitchTheme::ID) return CellVanish::NeonStreak;
  if (look.relief) return CellVanish::ReliefTile;
  if (look.water) return CellVanish::Water;
  // Reduced motion skips both fragment kinds, so a glass or lux look that passed the tests above
  // falls through to the ghost.
  if (look.glass && !reduced_motion) return CellVanish::GlassFragments;
  if (look.lux > 0 && !reduced_motion) return CellVanish::LuxFragments;
  return CellVanish::Ghost;
}

Color ghost_color(Color placed, Color tint, int look_id) {
  if (look_id == themes::CeramicTheme::ID) return placed;
  return placed.lerp(tint, 0.30f).lightened(0.14f);
}

Vector2 ghost_squash(const board::ClearResult& result, int index) {
  const int column = index % board::GRID_SIZE;
  const bool in_column =
      std::find(result.columns.begin(), result.columns.end(), column) != result.columns.end();
  return in_column ? COLUMN_SQUASH : ROW_SQUASH;
}

ClearMotif clear_particle_motif(int look_id, const themes::BoardLook& look, int motif_count) {
  if (look.plush) return {true, std::nullopt};
  if (look_id == themes::PaperTheme::ID || motif_count <= 0) return {};
  // The motif normally sits one place after the look's id: id 4 takes index 5. The exceptions
  // below share fixed entries, and the range check comes after them, so a list that is too short
  // gives them no motif either.
  int index = look_id + 1;
  if (look_id == themes::PorcelainTheme::ID || look_id == themes::ApricotTheme::ID ||
      look_id == themes::CeramicTheme::ID) {
    index = 1;
  } else if (look_id == themes::HoloTheme::ID) {
    index = 2;
  }
  if (index < 0 || index >= motif_count) return {};
  return {false, index};
}

Vector2 mean_point(const std::vector<Vector2>& points, Vector2 fallback) {
  // Returning here also avoids dividing by a count of zero.
  if (points.empty()) return fallback;
  Vector2 sum;
  for (const Vector2& p : points) sum += p;
  return sum / float(points.size());
}

}  // namespace feedback

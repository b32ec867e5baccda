/*
 * Turns a landed drop into a list of flashing cells and one timed push track per shaken cell, then
 * evaluates those at a given time. `placement_impact_plan` makes the look, ring and direction
 * decisions once. `sample_impact` only reads the plan and keeps no state, so times may be sampled
 * in any order. `end_time` tells when the last flash or track is over.
 */
#include "feedback/placement_impact_plan.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "feedback/clear_feedback_profile.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback {

namespace {

// Expects `u` from 0 to 1 and covers most of the way early: 0.5 gives 0.75.
double ease_out_quad(double u) {
  return 1.0 - (1.0 - u) * (1.0 - u);
}

double ease_out_cubic(double u) {
  return 1.0 - std::pow(1.0 - u, 3.0);
}

// 0 before the delay, up to 1 while pushed out, back to 0 on the return.
double push_progress(const ShockTrack& track, double time) {
  // For ring 2 at look factor 1, the delay is 0.025 s, the push 0.06875 s and the return 0.25625
  // s, so the tile is back at rest at 0.35 s.
  const double t = time - track.delay;
  if (t <= 0.0) return 0.0;
  if (t < track.push_time) return ease_out_quad(t / track.push_time);
  const double back = t - track.push_time;
  if (back >= track.return_time) return 0.0;
  return 1.0 - ease_out_cubic(back / track.return_time);
}

// Full until 0.03025 s, then fading to nothing at 0.1635 s; halfway through the fall 0.25 is left.
double flash_amount(double time) {
  if (time < FLASH_HOLD) return 1.0;
  const double u = (time - FLASH_HOLD) / FLASH_FALL;
  if (u >= 1.0) return 0.0;
  return 1.0 - ease_out_quad(u);
}

}  // namespace

// Rings past 4 keep the small push of 0.6 while delay and duration grow linearly: ring 5 starts at
// 0.15 s with factor 2.45.
ShockRing shock_ring(int ring) {
  switch (ring) {
    case 0:
      return {1.0f, 0.0, 1.0};
    case 1:
      return {9.0f, 0.0, 1.0};
    case 2:
      return {6.0f, 0.025, 1.25};
    case 3:
      return {3.0f, 0.065, 1.75};
    case 4:
      return {1.0f, 0.110, 2.25};
    default:
      return {0.6f, 0.110 + 0.04 * (ring - 4), 2.25 + 0.20 * (ring - 4)};
  }
}

float shock_ring_energy(int ring) {
  return std::max(0.58f, 1.0f - 0.075f * float(std::max(ring - 1, 0)));
}

double shock_look_factor(int look_id) {
  if (look_id == themes::PorcelainTheme::ID) return 0.85;
  if (look_id == themes::ApricotTheme::ID) return 1.18;
  return 1.0;
}

double PlacementImpactPlan::end_time() const {
  // Outer rings start later and last longer, so each track is compared; an empty plan ends at 0.
  double end = flash_cells.empty() ? 0.0 : FLASH_HOLD + FLASH_FALL;
  for (const ShockTrack& track : shocks) end = std::max(end, track.end());
  return end;
}

std::optional<PlacementImpactPlan> placement_impact_plan(const ImpactInput& in) {
  const themes::BoardLook& look = in.look != nullptr ? *in.look : themes::DEFAULT_BOARD_LOOK;
  if (look.toybox || in.look_id == themes::RetroTheme::ID || in.look_id == themes::LumenTheme::ID)
    return std::nullopt;
  PlacementImpactPlan plan;
  for (int cell : in.placed) {
    // The range test has to come before the shift, since shifting by a negative or too large count
    // is undefined.
    if (cell >= 0 && cell < board::CELL_COUNT && ((in.after >> cell) & 1u) != 0)
      plan.flash_cells.push_back(cell);
  }
  const bool shock = in.play_shock && !look.clay && in.look_id != themes::PaperTheme::ID;
  // A plan without shock is still returned, so the flash plays alone.
  if (!shock || in.placed.empty()) return plan;

  // The mean of the placed cells in grid units, not pixels; it is used only for directions.
  Vector2 epicentre;
  for (int cell : in.placed) {
    epicentre += Vector2{float(cell % board::GRID_SIZE), float(cell / board::GRID_SIZE)};
  }
  epicentre /= float(in.placed.size());
  const ClearFeedbackProfile profile = clear_feedback_profile(in.lines, in.combo, in.board_empty);
  const double look_factor = shock_look_factor(in.look_id);
  for (int cell = 0; cell < board::CELL_COUNT; ++cell) {
    const int x = cell % board::GRID_SIZE;
    const int y = cell / board::GRID_SIZE;
    int best_ring = 1 << 20;
    int best_d2 = 1 << 20;
    int dx = 0;
    int dy = 0;
    // The nearest placed cell by ring, then by squared distance, then the earlier placed.
    for (int source : in.placed) {
      const int sx = x - source % board::GRID_SIZE;
      const int sy = y - source / board::GRID_SIZE;
      const int ring = std::max(std::abs(sx), std::abs(sy));
      const int d2 = sx * sx + sy * sy;
      if (ring < best_ring || (ring == best_ring && d2 < best_d2)) {
        best_ring = ring;
        best_d2 = d2;
        dx = sx;
        dy = sy;
      }
    }
    // A one-line clear shakes only the piece and its two nearest rings.
    if (!profile.global && best_ring > 2) continue;
    ShockTrack track;
    track.cell = cell;
    track.ring = best_ring;
    Vector2 direction{float(dx), float(dy)};
    // A placed cell is its own nearest source, so its offset is zero and gives no direction; it
    // moves away from the piece's centre instead. In a flat bar of three the ends move outward,
    // while the middle cell sits on the epicentre and takes the upward fallback, which also avoids
    // dividing by zero.
    if (best_ring == 0) direction = Vector2{float(x), float(y)} - epicentre;
    track.direction = direction.length_squared() > 1e-8f ? direction / direction.length()
                                                         : Vector2{0, -1};
    const ShockRing ring = shock_ring(best_ring);
    track.push = ring.push;
    track.delay = ring.delay;
    // The look factor stretches push and return but not the delay, so the rings start at the same
    // times on every look.
    track.push_time = SHOCK_PUSH_DURATION * ring.duration_factor * look_factor;
    track.return_time = SHOCK_RETURN_DURATION * ring.duration_factor * look_factor;
    track.energy = shock_ring_energy(best_ring) * profile.shock;
    plan.shocks.push_back(track);
  }
  return plan;
}

std::array<CellImpact, board::CELL_COUNT> sample_impact(const PlacementImpactPlan& plan,
                                                        double time) {
  std::array<CellImpact, board::CELL_COUNT> cells{};
  const float flash = float(flash_amount(time));
  // A cell can have both a flash and a track; they fill separate fields, and cells with neither
  // keep their zeros.
  for (int cell : plan.flash_cells) cells[std::size_t(cell)].impact = flash;
  for (const ShockTrack& track : plan.shocks) {
    const float progress = float(push_progress(track, time));
    CellImpact& c = cells[std::size_t(track.cell)];
    c.offset = track.direction * (track.push * progress);
    c.shock = std::clamp(progress, 0.0f, 1.0f) * track.energy;
  }
  return cells;
}

}  // namespace feedback

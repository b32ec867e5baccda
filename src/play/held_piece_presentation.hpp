#pragma once
// How the current look presents the held piece: how fast it pops up, the scale it pops to, the
// offset of its drawn art from the dragged position and the scale it lands with. The plain
// presentation serves every look; the looks with their own (toybox, Retro) replace it through
// one presentation that picks by the current look.

#include <cmath>

#include "engine/core/math.hpp"

namespace play {

class HeldPiecePresentation {
 public:
  virtual ~HeldPiecePresentation() = default;

  // Seconds from the pickup until the piece has popped up.
  virtual double pickup_time() const = 0;
  // The held piece's scale at `progress` (0 to 1) of its pickup, from its tray scale.
  virtual engine::Vector2 pickup_scale(float tray_scale, double progress) const = 0;
  // How far the piece has risen (0 to 1): its cast shadow's drop and opacity follow it.
  virtual double pickup_ease(double progress) const = 0;
  // Added to the held piece's drawn position, for a drag lift of `lift` units.
  virtual engine::Vector2 drag_art_offset(double progress, float lift) const = 0;
  // The scale the piece lands with.
  virtual engine::Vector2 landing_scale() const = 0;
};

// The plain presentation: 45 ms to pop to full size with a cubic ease-out, no art offset, a
// landing at scale 1.
class PlainHeldPiece final : public HeldPiecePresentation {
 public:
  static constexpr double PICKUP_DURATION = 0.045;

  double pickup_time() const override { return PICKUP_DURATION; }
  engine::Vector2 pickup_scale(float tray_scale, double progress) const override {
    const float s = tray_scale + (1.0f - tray_scale) * float(pickup_ease(progress));
    return {s, s};
  }
  double pickup_ease(double progress) const override {
    return 1.0 - std::pow(1.0 - progress, 3.0);
  }
  engine::Vector2 drag_art_offset(double, float) const override { return {0, 0}; }
  engine::Vector2 landing_scale() const override { return {1, 1}; }
};

}  // namespace play

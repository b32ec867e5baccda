#pragma once
// The held piece in the toybox look: a slower pickup (0.135 s) that squashes, stretches and
// floats the art off the finger, and a squashed landing; every other look keeps the plain
// presentation. Under reduced motion the piece is at full size at once and its art rests at the
// held offset.

#include "play/held_piece_presentation.hpp"
#include "play/play_view.hpp"
#include "themes/graphit/toybox_rules.hpp"

namespace themes::toybox {

class ToyboxHeldPiece final : public play::HeldPiecePresentation {
 public:
  // `tuning` is the stage's; it outlives this presentation.
  ToyboxHeldPiece(const play::PlayView& view, const Tuning& tuning)
      : view_(view), tuning_(tuning) {}

  double pickup_time() const override;
  engine::Vector2 pickup_scale(float tray_scale, double progress) const override;
  double pickup_ease(double progress) const override;
  engine::Vector2 drag_art_offset(double progress, float lift) const override;
  engine::Vector2 landing_scale() const override;

 private:
  bool toybox() const { return view_.board_look().toybox; }

  const play::PlayView& view_;
  const Tuning& tuning_;
  play::PlainHeldPiece plain_;
};

}  // namespace themes::toybox

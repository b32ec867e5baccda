#pragma once
// The held piece in the Retro look: a 0.11 s pickup whose scale pops up in quarter steps, like
// an LCD redrawing; every other look keeps the presentation it wraps (the toybox one, which
// itself falls back on the plain one).

#include <memory>

#include "play/held_piece_presentation.hpp"
#include "play/play_view.hpp"
#include "themes/retro-handheld/retro_rules.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace themes::retro {

class RetroHeldPiece final : public play::HeldPiecePresentation {
 public:
  RetroHeldPiece(const play::PlayView& view, std::unique_ptr<play::HeldPiecePresentation> other)
      : view_(view), other_(std::move(other)) {}

  double pickup_time() const override { return retro() ? PICKUP_TIME : other_->pickup_time(); }
  engine::Vector2 pickup_scale(float tray_scale, double progress) const override {
    if (!retro()) return other_->pickup_scale(tray_scale, progress);
    const float s = tray_scale + (1.0f - tray_scale) * float(pickup_ease(progress));
    return {s, s};
  }
  double pickup_ease(double progress) const override {
    if (!retro()) return other_->pickup_ease(progress);
    return retro::pickup_ease(progress, view_.reduced_motion());
  }
  engine::Vector2 drag_art_offset(double progress, float lift) const override {
    return retro() ? engine::Vector2{0, 0} : other_->drag_art_offset(progress, lift);
  }
  engine::Vector2 landing_scale() const override {
    return retro() ? engine::Vector2{1, 1} : other_->landing_scale();
  }

 private:
  bool retro() const { return view_.look_id() == RetroTheme::ID; }

  const play::PlayView& view_;
  std::unique_ptr<play::HeldPiecePresentation> other_;
};

}  // namespace themes::retro

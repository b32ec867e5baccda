/*
 * Answers each question about the held piece from the toybox rules or, under another look, from
 * the plain presentation; look and reduced motion are read anew at each call, so a change counts
 * from the next call on.
 */
#include "themes/graphit/toybox/toybox_held_piece.hpp"

namespace themes::toybox {

double ToyboxHeldPiece::pickup_time() const {
  return toybox() ? PICKUP_TIME : plain_.pickup_time();
}

engine::Vector2 ToyboxHeldPiece::pickup_scale(float tray_scale, double progress) const {
  if (!toybox()) return plain_.pickup_scale(tray_scale, progress);
  if (view_.reduced_motion()) return {1, 1};
  // Qualified, because the member of the same name hides the free function here.
  return toybox::pickup_scale(tray_scale, progress, tuning_.impact_strength);
}

double ToyboxHeldPiece::pickup_ease(double progress) const {
  if (!toybox()) return plain_.pickup_ease(progress);
  return toybox::pickup_ease(progress, view_.reduced_motion());
}

engine::Vector2 ToyboxHeldPiece::drag_art_offset(double progress, float lift) const {
  if (!toybox()) return plain_.drag_art_offset(progress, lift);
  return toybox::drag_art_offset(progress, lift, view_.reduced_motion());
}

engine::Vector2 ToyboxHeldPiece::landing_scale() const {
  // Reduced motion takes the plain landing, not a fixed {1, 1} as in pickup_scale().
  if (!toybox() || view_.reduced_motion()) return plain_.landing_scale();
  return toybox::landing_scale(tuning_.impact_strength);
}

}  // namespace themes::toybox

#pragma once
// The second level of the line-clear effect chain: the common start every effect runs inside its
// own launch, the six-colour palette of the running effect, and the drawing routines the effects
// share (the soft spot above all). Never made by itself: each effect supplies its per-frame
// update, its pose and its drawing; the base lettering's own do not run in an effect.

#include <vector>

#include "feedback/line_clears/lettering/clear_lettering.hpp"

namespace line_clears {

// Palette roles, the same throughout the chain.
enum PaletteRole : int { LIGHT = 0, MIDDLE = 1, FOOT = 2, WALL = 3, DARK = 4, ACCENT = 5 };

class ClearVariants : public ClearLettering {
 public:
  // Six colours by role for the running effect; empty until the first launch, and an effect
  // draws nothing of its own while it is.
  const std::vector<Color>& current_palette() const { return palette_; }

 protected:
  ClearVariants() = default;

  // Starts the run: provisional palette, the base lettering as a two-line "Dreifach!" with the
  // combo text of `combo_value` (so the combo word and number exist side by side), the title
  // set again at 1.19 within 466 units, provisional colours on all three captions, one pose.
  // Every pose here is the calling effect's own, with whatever it set before.
  void launch(int style, int combo_value);

  // The glow over a rectangle of `size` centred on `point`, in `tone` at `opacity`.
  void _soft_spot(Vector2 point, Vector2 size, Color tone, float opacity);
  // A point of title letter `index`'s own frame in this effect's frame.
  Vector2 _letter_point(int index, Vector2 local) const;
  // Five petals of the palette about `center`; `size` 1 gives petals 25 units long.
  void _draw_rosette(Vector2 center, float size, float turn, float opacity);
  // An octagonal faceted tile of the palette, `size` its half-width and half-height; `chip`
  // softens its highlight.
  void _draw_facet(Vector2 point, Vector2 size, float angle, float opacity, bool chip);

  void _process(double delta) override = 0;
  void _update_pose() override = 0;
  void _draw() override = 0;

  std::vector<Color> palette_;
};

}  // namespace line_clears

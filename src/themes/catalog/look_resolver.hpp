#pragma once
// Turns a look id into the record the game shows: the catalog record with the variant the app
// run remembers for it, then the catalog's display form.

#include "engine/os/rng.hpp"
#include "themes/shared/board_look.hpp"

namespace themes {

// The variants an app run remembers; they live for the whole process, not per round.
struct LookVariantState {
  int session_graphite_variant = 0;  // 0 toybox, 1 dark
  int session_neon_variant = -1;     // 0 to 3; -1 while none was chosen
  int session_apricot_variant = -1;  // 0 or 1; -1 while none was chosen
  int session_opal_variant = -1;
};

class LookResolver {
 public:
  LookResolver(LookVariantState& variants, engine::Rng& visual_rng)
      : variants_(variants), visual_rng_(visual_rng) {}

  // The record with its variant merged, not yet in display form; remembers the variant.
  // `preserve_neon` keeps remembered variants; `variant` >= 0 forces one.
  BoardLook _resolve_board_look_base(int index, bool preserve_neon, int variant = -1);
  // The displayed record: the toybox record as stored, every other one in display form.
  BoardLook _resolve_board_look(int index, bool preserve_neon, int variant = -1);
  // A Neon variant other than the remembered one (any of the four while none is remembered).
  int _pick_neon_variant();

  const LookVariantState& variants() const { return variants_; }
  LookVariantState& variants() { return variants_; }

 private:
  // Apricot and Opal: 0 or 1, drawn anew unless kept or forced.
  int choose_pair_variant(int& remembered, bool preserve, int variant);

  LookVariantState& variants_;
  engine::Rng& visual_rng_;
};

}  // namespace themes

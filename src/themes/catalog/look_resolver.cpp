/*
 * Turns a look id into a board record in two stages: the base stage picks the catalog record and
 * merges in its variant, and the outer stage passes the result through ThemeCatalog::resolve
 * unless it is a toybox record. The chosen variant is stored in the shared LookVariantState, so a
 * later call can repeat it.
 */
#include "themes/catalog/look_resolver.hpp"

#include <algorithm>

#include "themes/catalog/theme_catalog.hpp"

namespace themes {

int LookResolver::_pick_neon_variant() {
  const int count = static_cast<int>(NEON_VARIANTS.size());
  const int current = variants_.session_neon_variant;
  if (current < 0) return static_cast<int>(visual_rng_.randi_range(0, count - 1));
  const int pick = static_cast<int>(visual_rng_.randi_range(0, count - 2));
  // Drawing from one fewer value and stepping over the current one rules out a repeat without a
  // retry loop: with four variants and 1 remembered, draws 0, 1, 2 give 0, 2, 3.
  return pick >= current ? pick + 1 : pick;
}

int LookResolver::choose_pair_variant(int& remembered, bool preserve, int variant) {
  int chosen = remembered;
  if (variant >= 0) {
    // A forced variant wins over `preserve` and is remembered too, so later preserving calls keep
    // it.
    chosen = std::clamp(variant, 0, 1);
  } else if (!preserve || remembered < 0) {
    chosen = static_cast<int>(visual_rng_.randi_range(0, 1));
  }
  remembered = chosen;
  return chosen;
}

BoardLook LookResolver::_resolve_board_look_base(int index, bool preserve_neon, int variant) {
  if (index < 0) {
    if (variant >= 0) {
      variants_.session_graphite_variant = std::clamp(variant, 0, 1);
    } else if (!preserve_neon) {
      variants_.session_graphite_variant = 0;
    }
    return variants_.session_graphite_variant == 1 ? GraphiteTheme::DARK : GraphiteTheme::LOOK;
  }
  // Negative ids have returned above, so after this cap the index lies within the catalog.
  index = std::min(index, LOOK_COUNT - 1);
  BoardLook look = BOARD_LOOKS[static_cast<std::size_t>(index)];
  switch (index) {
    case NeonTheme::ID: {
      if (variant >= 0) {
        variants_.session_neon_variant = std::clamp(variant, 0, 3);
      } else if (!preserve_neon || variants_.session_neon_variant < 0) {
        variants_.session_neon_variant = _pick_neon_variant();
      }
      look = merged(look, NEON_VARIANTS[static_cast<std::size_t>(variants_.session_neon_variant)]);
      // From the stored variant colours, before the display form.
      look.ambient = std::array<Color, 3>{look.top.lightened(0.20f), look.bottom.lightened(0.22f),
                                          look.accent.darkened(0.48f)};
      break;
    }
    case ApricotTheme::ID:
      if (choose_pair_variant(variants_.session_apricot_variant, preserve_neon, variant) == 1) {
        look = merged(look, ApricotTheme::ALTERNATE);
      }
      break;
    case OpalTheme::ID:
      if (choose_pair_variant(variants_.session_opal_variant, preserve_neon, variant) == 1) {
        look = merged(look, OpalTheme::ALTERNATE);
      }
      break;
    default:
      break;
  }
  return look;
}

BoardLook LookResolver::_resolve_board_look(int index, bool preserve_neon, int variant) {
  BoardLook base = _resolve_board_look_base(index, preserve_neon, variant);
  if (base.toybox) return base;
  return ThemeCatalog::resolve(index, base);
}

}  // namespace themes

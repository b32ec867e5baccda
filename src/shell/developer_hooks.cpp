/*
 * Turns choices in the developer menu into look switches and works out what the variant selector
 * shows. Both handlers ask the same gate, which is filled afresh from the play view on each call,
 * then mark the round, switch the look and refresh the menu's status.
 */
#include "shell/developer_hooks.hpp"

#include <algorithm>

#include "shell/developer_access.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace shell {
namespace {

constexpr int kGraphit = -1;
constexpr int kNeon = 1;
constexpr int kApricot = 2;
constexpr int kOpal = 4;
constexpr int kPencil = 14;

}  // namespace

// Each look with editions supplies its labels and the remembered index; any other look leaves the
// list empty and gets the disabled "Kein Untertheme" entry.
DeveloperVariants developer_variants(int look_id, const themes::LookVariantState& variants,
                                     int pencil_style) {
  DeveloperVariants out;
  std::vector<std::string> labels;
  int selected = -1;
  switch (look_id) {
    case kGraphit:
      labels = {"Toybox", "Dunkel"};
      selected = variants.session_graphite_variant;
      break;
    case kNeon:
      for (const themes::BoardLookPatch& edition : themes::NEON_VARIANTS) {
        labels.emplace_back(edition.name.value_or(""));
      }
      selected = variants.session_neon_variant;
      break;
    case kApricot:
      labels = {"Apricot", "Türkis"};
      selected = variants.session_apricot_variant;
      break;
    case kOpal:
      labels = {"Opal", "Licht"};
      selected = variants.session_opal_variant;
      break;
    case kPencil:
      labels = {"Feingraphit", "Kugelschreiber Blau & Schwarz"};
      // Drawing styles count from 1 and entries from 0: style 2, the ballpoint, selects entry 1.
      selected = pencil_style - 1;
      break;
    default:
      break;
  }
  for (const std::string& label : labels) out.labels.push_back(ui_text(label));
  if (out.labels.empty()) {
    out.text = ui_text("Kein Untertheme");
    return out;
  }
  // The clamp keeps the label lookup below in range, so a remembered -1 shows entry 0 and a 5
  // among two labels shows entry 1. It needs a non-empty list, which the early return ensures.
  out.selected = std::clamp(selected, 0, int(out.labels.size()) - 1);
  out.text = ui_text("Untertheme · ") + out.labels[std::size_t(out.selected)];
  out.disabled = false;
  return out;
}

bool DeveloperLookHooks::can_change_theme() const {
  DeveloperGateState state;
  state.shell_mode = view_.shell_mode();
  state.shell_busy = view_.is_shell_busy();
  state.generating_pieces = view_.is_generating_pieces();
  state.placement_animating = view_.is_placement_animating();
  // The gate takes any slot from 0 up as a held piece and refuses a round change while one is
  // held.
  state.active_piece = view_.held_piece().slot;
  state.game_over = view_.is_game_over();
  return dev_can_change_theme(state);
}

void DeveloperLookHooks::choose_theme(int look_id) {
  if (can_change_theme()) {
    // The round is marked before the look changes, so the switch already runs in a developer
    // round.
    looks_.mark_developer_round();
    // The first edition of a look with editions; the fine pencil drawing in the pencil look.
    looks_.switch_look(look_id, true, true, 0);
  }
  // Either way the selectors show the look that is current now.
  tools_.refresh_status();
}

void DeveloperLookHooks::choose_variant(int item) {
  if (!can_change_theme()) return;
  looks_.mark_developer_round();
  // The pencil look changes its drawing at once; every other look blends.
  const int look_id = view_.look_id();
  // A negative item, meaning nothing selected, falls back to the first variant.
  looks_.switch_look(look_id, look_id != kPencil, true, std::max(item, 0));
  tools_.refresh_status();
}

}  // namespace shell

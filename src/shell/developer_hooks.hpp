#pragma once
// The developer menu's look and variant selectors, as handlers the menu connects to: a choice
// switches the look (or the current look's variant) through the game's one look switch when the
// developer may change the look now, and marks the round a developer round; otherwise the
// selectors only show the current look again. The variant list follows the current look.

#include <string>
#include <vector>

#include "play/developer_tools.hpp"
#include "play/look_commands.hpp"
#include "play/play_view.hpp"
#include "themes/catalog/look_resolver.hpp"

namespace shell {

// The variant selector of the current look: its entries (ids are their indices), the one
// selected (-1 for none), the button text and whether it is disabled.
struct DeveloperVariants {
  std::vector<std::string> labels;
  int selected = -1;
  std::string text;
  bool disabled = true;
};

// `_refresh_dev_variants` for `look_id`, from the variants this run remembers and the pencil
// look's drawing style (1 pencil, 2 ballpoint). Labels are translated.
DeveloperVariants developer_variants(int look_id, const themes::LookVariantState& variants,
                                     int pencil_style);

class DeveloperLookHooks {
 public:
  DeveloperLookHooks(const play::PlayView& view, play::LookCommands& looks,
                     play::DeveloperTools& tools)
      : view_(view), looks_(looks), tools_(tools) {}

  // `_dev_choose_theme_item`: the chosen entry's look id (-1 Graphit).
  void choose_theme(int look_id);
  // `_dev_choose_variant`: the chosen entry of the variant selector.
  void choose_variant(int item);
  // `_dev_can_change_theme`.
  bool can_change_theme() const;

 private:
  const play::PlayView& view_;
  play::LookCommands& looks_;
  play::DeveloperTools& tools_;
};

}  // namespace shell

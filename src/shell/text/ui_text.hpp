#pragma once
// `UI_TEXT`, the interface-text table: every interface text is written in German where it is
// used, and that German text is the key of its English, French, Italian, Spanish and
// Portuguese texts. The table is res/shell/ui_text.tsv, checked and compiled in at build time.

#include <array>
#include <span>
#include <string_view>

namespace shell {

struct UiTextRow {
  std::string_view key;                          // the German text, matched exactly
  std::array<std::string_view, 5> translations;  // en, fr, it, es, pt
};

// The rows in the order of the table.
std::span<const UiTextRow> ui_text_table();

}  // namespace shell

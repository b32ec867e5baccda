/*
 * Decides when a clear earns the board-wide reward and which pattern a look plays for it, from the
 * arguments alone.
 */
#include "themes/catalog/board_clear_reward.hpp"

#include "board/score_rules.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {

bool qualifies_board_clear(int line_count, bool board_empty, int move_number, bool forced) {
  // Forcing waives only the move count; a cleared line and an empty board are still required.
  return line_count > 0 && board_empty && (move_number >= board::ALL_CLEAR_MIN_MOVES || forced);
}

BoardClearPattern board_clear_pattern(int look_id, const BoardLook& look) {
  if (look_id == RetroTheme::ID || look_id == GlitchTheme::ID) return BoardClearPattern::Scan;
  if (look_id == PaperTheme::ID) return BoardClearPattern::Graphite;
  // Ids tested above win over the water flag.
  if (look.water || look_id == LumenTheme::ID) return BoardClearPattern::Ripples;
  if (look_id == OpalTheme::ID || look_id == ChromeTheme::ID || look_id == HoloTheme::ID ||
      look_id == CeramicTheme::ID) {
    return BoardClearPattern::Prism;
  }
  return BoardClearPattern::Tiles;
}

}  // namespace themes

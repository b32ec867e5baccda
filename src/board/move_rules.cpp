/*
 * Answers move questions by testing tray slots one by one against the same unchanged board.
 */
#include "board/move_rules.hpp"

namespace board {

bool has_any_valid_move(BoardMask board, std::span<const TraySlot> tray) {
  for (const TraySlot& slot : tray) {
    if (!slot.remaining || slot.shape == nullptr) continue;
    if (sim_first_legal_origin(board, *slot.shape).found) return true;
  }
  return false;
}

int legal_move_count(BoardMask board, std::span<const TraySlot> tray, bool only_remaining) {
  int count = 0;
  for (const TraySlot& slot : tray) {
    if (slot.shape == nullptr || (only_remaining && !slot.remaining)) continue;
    // Slots are counted independently: two slots holding the same shape with 10 origins each add
    // 20.
    count += sim_legal_origin_count(board, *slot.shape);
  }
  return count;
}

}  // namespace board

/*
 * Converts the board between occupancy array, 64-bit mask and decimal text, so that mask_from_text
 * restores what mask_to_text wrote.
 */
#include "board/board_mask.hpp"

#include <charconv>

namespace board {

BoardMask occupied_to_mask(const std::array<bool, CELL_COUNT>& occupied) {
  BoardMask mask = 0;
  for (int i = 0; i < CELL_COUNT; ++i) {
    if (occupied[i]) mask |= cell_bit(i);
  }
  return mask;
}

std::string mask_to_text(BoardMask mask) {
  return std::to_string(static_cast<std::int64_t>(mask));
}

std::optional<BoardMask> mask_from_text(std::string_view text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // The minus sign selects the signed parse: "-1" becomes FULL_BOARD.
  if (!text.empty() && text.front() == '-') {
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return static_cast<BoardMask>(value);
  }
  BoardMask value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // Empty text, overflow and trailing characters, as in "12x", all give nullopt.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

}  // namespace board

/*
 * Tests the board as it would be with the held piece laid down, using a 64-bit mask per line in
 * which a cell is bit row * 8 + column. Full lines set the row and column flags, their cells go
 * into the highlight list, and the number of visible glows then sets their shared strength.
 */
#include "game/tiles/completion_preview.hpp"

#include <algorithm>
#include <cmath>

namespace game {

int CompletionPreview::visible_glow_count() const {
  return static_cast<int>(std::count(row_glow_visible.begin(), row_glow_visible.end(), true) +
                          std::count(column_glow_visible.begin(), column_glow_visible.end(), true));
}

CompletionPreview compute_completion_preview(std::uint64_t occupied,
                                             std::span<const int> preview_indices,
                                             bool preview_valid, const TileLook& look) {
  CompletionPreview out;
  out.valid = preview_valid;
  if (look.toybox || !preview_valid) return out;

  std::uint64_t covered = 0;
  for (int index : preview_indices) {
    // Shifting a 64-bit value by a negative count or by 64 or more is undefined, so indices off
    // the board are dropped first.
    if (index >= 0 && index < 64) covered |= std::uint64_t{1} << index;
  }
  const std::uint64_t filled = occupied | covered;
  const bool glows = !look.is_pencil() && !look.is_lumen();
  std::array<bool, 64> listed{};
  auto append = [&](int index) {
    // A cell where a full row and a full column cross is listed once: one of each gives 15
    // entries, not 16.
    if (!listed[static_cast<std::size_t>(index)]) {
      listed[static_cast<std::size_t>(index)] = true;
      out.highlight_indices.push_back(index);
    }
  };

  for (int row = 0; row < 8; ++row) {
    const std::uint64_t line = std::uint64_t{0xFF} << (row * 8);
    // A full line the piece does not touch is not the piece's doing.
    if ((filled & line) != line || (covered & line) == 0) continue;
    out.rows[static_cast<std::size_t>(row)] = true;
    out.row_glow_visible[static_cast<std::size_t>(row)] = glows;
    for (int c = 0; c < 8; ++c) append(row * 8 + c);
  }
  for (int column = 0; column < 8; ++column) {
    const std::uint64_t line = std::uint64_t{0x0101010101010101} << column;
    if ((filled & line) != line || (covered & line) == 0) continue;
    out.columns[static_cast<std::size_t>(column)] = true;
    out.column_glow_visible[static_cast<std::size_t>(column)] = glows;
    for (int r = 0; r < 8; ++r) append(r * 8 + column);
  }
  if (look.is_lumen()) return out;
  // One glow gets 0.40, four get 0.20 each. The floor of 1 avoids a division by zero when no glow
  // shows.
  out.glow_strength =
      GLOW_INTENSITY / std::sqrt(static_cast<float>(std::max(1, out.visible_glow_count())));
  return out;
}

}  // namespace game

#pragma once
// Which rows and columns a held piece would complete at its current target, which glows show
// and how strong, and the cells to highlight. Pure; the glows themselves are LineGlow nodes.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "game/tiles/tile_look.hpp"

namespace game {

inline constexpr float GLOW_PADDING = 72.0f;
inline constexpr float GLOW_INTENSITY = 0.40f;
inline constexpr float GLOW_SWEEP_SPEED = 230.0f;
inline constexpr float GLOW_PULSE_SPEED = 6.5f;
inline constexpr int Z_PREVIEW_GLOW = 6;

struct CompletionPreview {
  std::array<bool, 8> rows{};     // completed rows
  std::array<bool, 8> columns{};  // completed columns
  std::array<bool, 8> row_glow_visible{};
  std::array<bool, 8> column_glow_visible{};
  std::vector<int> highlight_indices;  // no duplicates, rows first
  float glow_strength = GLOW_INTENSITY;
  bool valid = false;  // a piece is held over a legal target

  int visible_glow_count() const;
};

// `preview_valid` is "a piece is held and it fits at its target". On the toybox look nothing is
// completed or lit; on the pencil look cells are listed but no glow shows; on the Lumen look no
// glow shows and the strength is left at its default.
CompletionPreview compute_completion_preview(std::uint64_t occupied,
                                             std::span<const int> preview_indices,
                                             bool preview_valid, const TileLook& look);

}  // namespace game

#pragma once
// What the drop ghost needs to know of the current look. The preview update fills it before
// every projection; equal values mean an unchanged look.

#include <optional>

#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"

namespace feedback {

using engine::Color;

inline constexpr Color GHOST_START_TINT{0.0f, 1.0f, 1.0f, 1.0f};  // cyan
inline constexpr Color GHOST_START_CONTRAST = Color::hex_rgb(0x9D1D68);
inline constexpr Color PENCIL_GHOST_INK = Color::hex_rgb(0x4B4540);

struct GhostLook {
  bool light_board = false;
  bool plush = false;
  int theme_mode = 0;  // look id + 1: 0 the default look, 1 Porzellan, ..., 16 Retro
  bool toybox = false;
  Color contrast_tint = GHOST_START_CONTRAST;  // dark ink for light boards
  bool paper_ballpoint = false;

  constexpr bool operator==(const GhostLook&) const = default;
};

// `pen_ink` is the pencil view's ink while the pen style is active, nothing otherwise.
GhostLook ghost_look_for(int look_id, const themes::BoardLook& look,
                         std::optional<Color> pen_ink = std::nullopt);

// Soft looks show a per-look fill without an outline.
bool is_soft_projection(const GhostLook& look);
// The pencil, Retro and toybox looks show a still projection.
bool is_animated_projection(const GhostLook& look);

}  // namespace feedback

#include "themes/catalog/board_frame_style.hpp"

#include <algorithm>
#include <array>

#include "themes/catalog/theme_catalog.hpp"

namespace themes {
namespace {

constexpr std::array<float, 12> FRAME_RADII{12, 22, 12, 26, 34, 18, 22, 16, 14, 24, 12, 24};
// By id -1 to 10; later ids take the last entry.
constexpr std::array<int, 12> BORDER_WIDTHS{1, 2, 2, 3, 8, 2, 3, 2, 1, 3, 1, 0};

}  // namespace

float _frame_radius(int look_id) {
  if (look_id == VezodarerTheme::ID) return 24.0f;
  if (look_id == ClayTheme::ID) return 28.0f;
  return FRAME_RADII[static_cast<std::size_t>(std::clamp(look_id + 1, 0, 11))];
}

FrameStyle _style_board_frame(int id, const BoardLook& target, Color fill, Color edge) {
  FrameStyle style;
  style.corner_radius = _frame_radius(id);
  style.border_width = BORDER_WIDTHS[static_cast<std::size_t>(std::clamp(id + 1, 0, 11))];
  style.border_blend = id >= 2;
  style.fill = fill;
  style.border = edge;
  style.shadow_size = target.plush ? 38 : 34;
  style.shadow_offset = target.plush ? engine::Vector2(0, 6) : engine::Vector2(0, 4);
  style.shadow_color = target.depth.darkened(0.2f).with_alpha(target.light ? 0.20f : 0.28f);
  if (id >= 4) {
    style.border = target.edge.with_alpha(0.72f);
    style.shadow_color = target.accent.with_alpha(0.15f);
    style.shadow_size = 38;
  }
  if (id == NeonTheme::ID) {
    style.border = target.accent.with_alpha(0.65f);
    style.shadow_color = target.accent.with_alpha(0.15f);
    // The fill reaches the box's edge under the see-through border, so while it is opaque it
    // hides the glow's core. Drawn, that core made the frame look dear enough to be held in a
    // picture, and copying the picture cost the frame more than drawing the frame does.
    style.shadow_core_covered = fill.a >= 1.0f;
  }
  if (id == GlitchTheme::ID) {
    style.border = rgb(0xFF3EAD).with_alpha(0.85f);
    style.shadow_color = rgb(0xFF268F).with_alpha(0.16f);
    style.shadow_size = 40;
  }
  if (target.relief) {
    style.shadow_color = rgb(0x535E6C).with_alpha(0.31f);
    style.shadow_offset = {8, 10};
    style.shadow_size = 24;
  }
  if (id == CeramicTheme::ID) {
    style.corner_radius = 25.0f;
    style.border_width = 0;
    style.fill = Color(0, 0, 0, 0);
    style.shadow_color = rgb(0x504538).with_alpha(0.22f);
    style.shadow_size = 9;
    style.shadow_offset = {0, 0};
  }
  if (target.butter) {
    style.shadow_color = rgb(0xC88813).with_alpha(0.20f);
    style.shadow_size = 25;
    style.border_width = 0;
  }
  if (id == LumenTheme::ID) {
    style.border_width = 3;
    style.border = target.edge;
    style.shadow_size = 0;
  }
  return style;
}

}  // namespace themes

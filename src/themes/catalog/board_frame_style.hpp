#pragma once
// The style of the panel that rims the board, per look.

#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"

namespace themes {

struct FrameStyle {
  float corner_radius = 12.0f;
  int border_width = 1;
  bool border_blend = false;  // the border fades softly into the fill
  Color fill{};
  Color border{};
  Color shadow_color{};
  int shadow_size = 34;
  engine::Vector2 shadow_offset{0.0f, 4.0f};
  bool shadow_core_covered = false;  // the fill hides the shadow's core, which is left out
  bool operator==(const FrameStyle&) const = default;
};

// Corner radius of the board frame for a look id.
float _frame_radius(int look_id);

// The frame for the current look id and the record `target`. `fill` and `edge` are the blended
// colours of the running look change; some looks replace them at once.
FrameStyle _style_board_frame(int look_id, const BoardLook& target, Color fill, Color edge);

}  // namespace themes

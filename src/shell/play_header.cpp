/*
 * Pure arithmetic in logical units: the header's gear, record group and score top follow from the
 * margin, the centre line and the board's top, and a density taken from the platform sizes touch
 * targets.
 */
#include "shell/play_header.hpp"

#include <algorithm>

namespace shell {

float play_header_margin(int look_id) {
  return look_id == RETRO_LOOK_ID ? 36.0f : 24.0f;
}

float play_header_center(float logical_height, float board_top) {
  // The inner max keeps the upper bound at 85 or more, as std::clamp needs: a board top of 200
  // would give 27.
  return std::clamp(0.085f * logical_height, 85.0f, std::max(85.0f, board_top - 173.0f));
}

PlayHeader play_header(engine::Vector2 logical_size, float board_top, int look_id) {
  const float margin = play_header_margin(look_id);
  const float centre = play_header_center(logical_size.y, board_top);
  PlayHeader header;
  header.gear = {{logical_size.x - PLAY_GEAR_SIZE - margin, centre - PLAY_GEAR_SIZE / 2},
                 {PLAY_GEAR_SIZE, PLAY_GEAR_SIZE}};
  header.record_group = {margin, centre - PLAY_RECORD_ROW_HEIGHT / 2};
  header.score_top = board_top - PLAY_SCORE_ABOVE_BOARD;
  return header;
}

float screen_density(std::string_view os_name, double dots_per_inch) {
  if (os_name != "Android" && os_name != "iOS") return 1.0f;
  return std::clamp(float(dots_per_inch / 160.0), 1.0f, 4.0f);
}

float touch_units(float density, float screen_scale, float layout_scale) {
  const float scale = std::max(screen_scale, 0.01f) * std::max(layout_scale, 0.01f);
  // Density 3 at a combined scale of 1.5 gives 96.
  return std::clamp(48.0f * density / scale, 88.0f, 168.0f);
}

}  // namespace shell

/*
 * Works out where a front-end page sits in the safe area, how large it is drawn and whether it
 * scrolls. Small route tables give the page's height, its reference height and its vertical
 * placement, and `frontend_geometry` combines them with the screen's measurements.
 */
#include "shell/page_frame.hpp"

#include <algorithm>

namespace shell {

float frontend_page_height(std::string_view route, bool settings_from_game) {
  if (route == "settings") return settings_from_game ? 770.0f : 744.0f;
  if (route == "data_privacy") return 790.0f;
  if (route == "developer") return 1080.0f;
  if (route == "updates") return 1040.0f;
  if (route == "challenges") return 1200.0f;
  if (route == "achievement_levels") return 1130.0f;
  if (route == "scores") return 1160.0f;
  if (route == "loading") return 940.0f;
  if (route == "home") return 1280.0f;
  // Any route not named above, including a misspelt one, gets this height.
  return 1210.0f;
}

bool page_centred_vertically(std::string_view route) {
  return route == "home" || route == "settings" || route == "updates" || route == "data_privacy";
}

float menu_reference_height(std::string_view route) {
  return route == "home" ? HOME_REFERENCE_HEIGHT : MENU_REFERENCE_HEIGHT;
}

FrontEndGeometry frontend_geometry(engine::Rect2 safe, engine::Vector2 viewport, float layout_scale,
                                   std::string_view route, bool settings_from_game) {
  // The floor keeps the divisions below finite when the layout scale is 0 or negative.
  const float scale = std::max(layout_scale, 0.01f);
  FrontEndGeometry g;
  g.position = safe.position;
  g.size = safe.size / scale;
  g.menu_scale = std::min(safe.size.x / PAGE_WIDTH, safe.size.y / menu_reference_height(route));
  // `menu_scale` is measured in the units of `safe`; dividing by the layout scale turns it into
  // layout units. With 1.5 and a layout scale of 2 the ratio is 0.75, so a 744-high page takes up
  // 558.
  g.ratio = g.menu_scale / scale;
  g.page_height = frontend_page_height(route, settings_from_game);
  g.content_height = g.page_height * g.ratio;
  g.page_position.x = std::max(0.0f, (g.size.x - PAGE_WIDTH * g.ratio) / 2);
  // A centred page taller than the area starts at 0, so its top stays reachable. With 900
  // available and 558 used, it starts at 171.
  g.page_position.y = page_centred_vertically(route)
                          ? std::max(0.0f, (g.size.y - g.page_height * g.ratio) / 2)
                          : 0.0f;
  // A page that meets the edge only by rounding does not scroll.
  g.scrolls = g.content_height > g.size.y + 0.01f;
  // Undoes the safe area's offset so a cover can fill the whole viewport: a safe position of (0,
  // 60) at scale 2 gives (0, -30).
  g.cover_position = g.position * (-1.0f / scale);
  g.cover_size = viewport / scale;
  return g;
}

}  // namespace shell

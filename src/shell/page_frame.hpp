#pragma once
// Where the front end and its page go (pure): the front end fills the safe area at the play
// layout's scale; a page is 720 page units wide with a fixed height per route, scaled by the
// menu scale (720 by 900 page units fitted into the safe area, 720 by 1210 on the home route)
// divided by the layout scale, centred horizontally, centred vertically on the routes "home",
// "settings", "updates" and "data_privacy", and scrolled when it is taller than the front end.

#include <string_view>

#include "engine/core/math.hpp"

namespace shell {

inline constexpr float PAGE_WIDTH = 720.0f;
inline constexpr float HOME_REFERENCE_HEIGHT = 1210.0f;
inline constexpr float MENU_REFERENCE_HEIGHT = 900.0f;

// The page height of a route, in page units; the settings page is taller from a round.
float frontend_page_height(std::string_view route, bool settings_from_game);
bool page_centred_vertically(std::string_view route);
float menu_reference_height(std::string_view route);

struct FrontEndGeometry {
  // The front end: at the safe area's corner, scaled by the layout scale.
  engine::Vector2 position;
  engine::Vector2 size;  // front-end units
  // The page inside the scroll area, in front-end units.
  float menu_scale = 1;
  float ratio = 1;  // page units to front-end units
  float page_height = 0;
  engine::Vector2 page_position;
  float content_height = 0;  // the scrolled content: page height × ratio
  bool scrolls = false;
  // The backdrop and the pause glass cover the whole viewport, in front-end units.
  engine::Vector2 cover_position;
  engine::Vector2 cover_size;
};

FrontEndGeometry frontend_geometry(engine::Rect2 safe, engine::Vector2 viewport, float layout_scale,
                                   std::string_view route, bool settings_from_game);

}  // namespace shell

#pragma once
// The placement rating panel of the developer build: after a valid placement, while rating mode
// is on, it asks how natural that placement was. Four developer buttons, left to right; the
// game holds the next deal back until one is pressed. German in every interface language.

#include <array>
#include <functional>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/containers.hpp"

namespace dev::playtest {

inline constexpr std::string_view RATING_NODE = "PlacementRating";
inline constexpr std::string_view RATING_TITLE = "Wie naheliegend war diese Platzierung?";

struct RatingChoice {
  std::string_view label;
  std::string_view value;  // what the recorder keeps
};
inline constexpr std::array<RatingChoice, 4> RATING_CHOICES = {{{"Intuitiv", "intuitive"},
                                                                {"Knifflig", "puzzle"},
                                                                {"Unlogisch", "awkward"},
                                                                {"Weiter", "skip"}}};

inline constexpr engine::Vector2 RATING_PANEL_MIN_SIZE{520, 108};
inline constexpr engine::Vector2 RATING_BUTTON_MIN_SIZE{118, 52};
inline constexpr float RATING_TITLE_SIZE = 21.0f;
inline constexpr float RATING_BUTTON_TEXT_SIZE = 19.0f;
// Room kept at the screen's sides, below the board and above the screen's bottom edge.
inline constexpr float RATING_SIDE_ROOM = 26.0f;
inline constexpr float RATING_BOARD_GAP = 16.0f;
inline constexpr float RATING_BOTTOM_ROOM = 12.0f;

struct RatingPanelPlace {
  engine::Vector2 position;
  float scale = 1.0f;
};

// Centred, just below the board's square on screen, never closer than 12 units to the bottom
// (it then covers part of the board), shrunk to fit a screen narrower than the panel plus 26.
RatingPanelPlace rating_panel_place(engine::Rect2 board_on_screen, engine::Vector2 screen,
                                    engine::Vector2 panel_size);

class PlacementRatingPanel : public engine::PanelContainer {
 public:
  // `rate` gets the value of the button pressed, after `ui_tick` (the interface click).
  PlacementRatingPanel(std::function<void(std::string_view value)> rate,
                       std::function<void()> ui_tick);
};

}  // namespace dev::playtest

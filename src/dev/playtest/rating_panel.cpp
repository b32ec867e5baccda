/*
 * Builds the rating panel, a title above a row of buttons made from `RATING_CHOICES`, and computes
 * where it belongs on screen. The placement is a pure calculation whose position and scale the
 * caller applies. A button press passes its choice's value to the `rate` callback.
 */
#include "dev/playtest/rating_panel.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/render/label.hpp"
#include "game/style/interface_font.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"

namespace dev::playtest {

RatingPanelPlace rating_panel_place(engine::Rect2 board_on_screen, engine::Vector2 screen,
                                    engine::Vector2 panel_size) {
  RatingPanelPlace place;
  // A 520-wide panel on a 400-wide screen gets (400 - 26) / 520, about 0.72, and so ends up 374
  // wide with 13 free on each side. A panel without width keeps scale 1, which avoids dividing by
  // zero.
  if (panel_size.x > 0) place.scale = std::min(1.0f, (screen.x - RATING_SIDE_ROOM) / panel_size.x);
  const float board_bottom = board_on_screen.position.y + board_on_screen.size.y;
  place.position.x = (screen.x - panel_size.x * place.scale) / 2.0f;
  // With a screen 1280 high and a panel 108 high at scale 1, a board ending at 1000 gives y 1016.
  // One ending at 1200 gives 1160 instead of 1216, so the panel overlaps the board by 40.
  place.position.y = std::min(board_bottom + RATING_BOARD_GAP,
                              screen.y - panel_size.y * place.scale - RATING_BOTTOM_ROOM);
  return place;
}

PlacementRatingPanel::PlacementRatingPanel(std::function<void(std::string_view value)> rate,
                                           std::function<void()> ui_tick) {
  set_name(std::string(RATING_NODE));
  set_custom_minimum_size(RATING_PANEL_MIN_SIZE);
  auto style = shell::style_box(engine::Color::hex_rgb(0x1E1E1E).with_alpha(0.94f), 18,
                                engine::Color::hex_rgb(0x5A5A5A));
  style->set_content_margin_all(12);
  set_style(style);
  set_mouse_filter(engine::MouseFilter::Stop);

  auto* column = make_child<engine::VBoxContainer>();
  column->set_separation(4);
  auto* title = column->make_child<engine::Label>(RATING_TITLE);
  if (auto font = game::interface_font()) title->set_font_override(font);
  title->set_font_size(RATING_TITLE_SIZE);
  title->set_font_color(engine::Color::hex_rgb(0xF2F2F2));
  title->set_horizontal_alignment(engine::HorizontalAlignment::Center);
  title->set_mouse_filter(engine::MouseFilter::Ignore);

  auto* row = column->make_child<engine::HBoxContainer>();
  row->set_separation(6);
  row->set_alignment(engine::BoxAlignment::Center);
  // The four button callbacks share one callable, because `rate` can be moved only once. The
  // captured `value` views a string literal and so stays valid after the constructor ends.
  auto shared_rate = std::make_shared<std::function<void(std::string_view)>>(std::move(rate));
  for (const RatingChoice& choice : RATING_CHOICES) {
    const std::string_view value = choice.value;
    engine::Button* button = shell::dev_button(
        *row, choice.label, {{0, 0}, RATING_BUTTON_MIN_SIZE},
        [shared_rate, value] {
          if (*shared_rate) (*shared_rate)(value);
        },
        ui_tick);
    // The node name is the recorded value, such as "puzzle", so a button can be found without its
    // German label.
    button->set_name(std::string(choice.value));
    button->set_custom_minimum_size(RATING_BUTTON_MIN_SIZE);
    button->set_font_size(RATING_BUTTON_TEXT_SIZE);
  }
  // Starts out of sight; whoever owns the panel shows it when a rating is due.
  hide();
}

}  // namespace dev::playtest

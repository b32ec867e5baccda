#pragma once
// STAND-IN for the front-end shell: a home page with one play button, a settings card for a
// running round and a plain result panel. It lies on its own canvas layer above the play
// screen and keeps processing while the tree is paused. The front-end issue replaces it.

#include <string>

#include "engine/render/canvas_item.hpp"
#include "engine/render/control.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class Game;

class PlainShell : public engine::CanvasLayer {
 public:
  // "home", "loading", "settings" or "" while hidden.
  static constexpr float PAGE_WIDTH = 720.0f;

  explicit PlainShell(Game& game);

  void show_home();
  void show_loading();
  void show_settings(bool from_game);
  void hide_pages();
  bool is_visible_page() const { return !route_.empty(); }
  const std::string& route() const { return route_; }

  // The result panel, laid over the play layout like the game node; returns its root control.
  engine::Control* show_result(std::string_view title, int score, int best);
  void clear_result();
  engine::Control* result_overlay() const { return result_; }
  engine::Button* play_again_button() const { return play_again_; }
  engine::Button* play_button() const { return play_button_; }

  // Places the pages in the viewport: 720 units wide, scaled to fit the safe rectangle.
  void layout(const engine::Rect2& safe, engine::Vector2 viewport, engine::Vector2 origin,
              float layout_scale, engine::Vector2 logical_size);

 private:
  engine::Control* make_page(std::string name);
  engine::Button* add_button(engine::Control& page, std::string_view text, float y);
  engine::Label* add_label(engine::Control& page, std::string_view text, float y, float size);

  Game& game_;
  std::string route_;
  engine::Control* backdrop_ = nullptr;
  engine::Control* home_ = nullptr;
  engine::Control* loading_ = nullptr;
  engine::Control* settings_ = nullptr;
  engine::Control* result_ = nullptr;
  engine::Button* play_button_ = nullptr;
  engine::Button* play_again_ = nullptr;
  engine::Button* resume_button_ = nullptr;
  engine::Button* restart_button_ = nullptr;
  engine::Button* home_button_ = nullptr;
};

}  // namespace game

#pragma once
// STAND-IN for the front-end shell: a home page with one play button, a settings card for a
// running round and a plain result panel. It lies on its own canvas layer above the play
// screen, keeps processing while the tree is paused and takes the front-end seam; its buttons
// answer through the shell commands. The front-end pages replace it.

#include <string>

#include "engine/render/canvas_item.hpp"
#include "engine/render/control.hpp"
#include "play/front_end.hpp"
#include "play/play_view.hpp"
#include "play/shell_commands.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class PlainShell : public engine::CanvasLayer, public play::FrontEnd {
 public:
  static constexpr float PAGE_WIDTH = 720.0f;
  static constexpr int LAYER = 70;

  PlainShell(const play::PlayView& view, play::ShellCommands& commands);

  void show_home() override;
  void show_loading() override;
  void show_settings(bool from_game) override;
  void hide_pages() override;
  bool is_visible_page() const { return !route_.empty(); }
  // "home", "loading", "settings" or "" while hidden.
  std::string route() const override { return route_; }

  // The result panel, laid over the play layout like the game node.
  void show_result(const play::ResultScreen& result) override;
  bool has_result() const override { return result_ != nullptr; }
  void clear_result() override;
  void disable_result_action() override;
  bool result_action_focused() const override;
  // The settings page goes back (to the round or home), the result screen home.
  bool navigate_back() override;
  // No data page yet: the first launch asks nothing until the consent page lands.
  void show_development_data_page(bool) override {}
  // STAND-IN for the front end's toast: one plain line at the top of the screen, gone after
  // NOTICE_SECONDS; a new notice replaces the one showing. The front-end pages replace it.
  void show_notice(std::string_view text) override;
  static constexpr double NOTICE_SECONDS = 4.0;
  // The notice showing, in the interface language; empty while none shows.
  std::string notice() const;
  engine::Control* result_overlay() const { return result_; }
  engine::Button* play_again_button() const { return play_again_; }
  engine::Button* play_button() const { return play_button_; }

  // Places the pages in the viewport: 720 units wide, scaled to fit the safe rectangle.
  void relayout(const play::FrontEndLayout& layout) override;

 protected:
  void _process(double delta) override;

 private:
  engine::Control* make_page(std::string name);
  engine::Button* add_button(engine::Control& page, std::string_view text, float y);
  engine::Label* add_label(engine::Control& page, std::string_view text, float y, float size);

  const play::PlayView& view_;
  play::ShellCommands& commands_;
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
  engine::Control* notice_ = nullptr;
  engine::Label* notice_label_ = nullptr;
  double notice_left_ = 0.0;
};

}  // namespace game

#pragma once
// The front end: the pages (home, loading, settings and the rest), the result screen, the back
// request on its pages and their layout in the safe area. The game tells it which page the
// round's flow needs; its buttons answer through the shell commands.

#include <string>
#include <string_view>
#include <vector>

#include "board/achievements.hpp"
#include "engine/core/math.hpp"
#include "play/game_events.hpp"

namespace play {

struct ResultScreen {
  std::string title;  // "NEUER REKORD!" or "Game Over"
  int score = 0;
  int best = 0;         // the best score to show beside the crown
  int best_before = 0;  // the best when the round began (the record's gain is against it)
  bool record = false;
};

// Where the front end lays itself out: the safe rectangle and the whole viewport in pixels, the
// play layout's origin, scale and logical size.
struct FrontEndLayout {
  engine::Rect2 safe;
  engine::Vector2 viewport;
  engine::Vector2 origin;
  float layout_scale = 1.0f;
  engine::Vector2 logical_size;
};

class FrontEnd : public GameEvents {
 public:
  virtual void show_home() = 0;
  virtual void show_loading() = 0;
  virtual void show_settings(bool from_game) = 0;
  virtual void hide_pages() = 0;
  // The page shown: "home", "loading", "settings" and so on; empty while no page shows.
  virtual std::string route() const = 0;
  virtual void show_result(const ResultScreen& result) = 0;
  virtual bool has_result() const = 0;
  virtual void clear_result() = 0;
  // A play-again request is under way: the result screen's button takes no second press.
  virtual void disable_result_action() = 0;
  // The result screen's play-again button has the keyboard focus (it takes Enter itself).
  virtual bool result_action_focused() const = 0;
  // The back request and Escape, first: true when they closed a dialog of the front end (the
  // progress reset's).
  virtual bool close_dialog() { return false; }
  // The back request and Escape on the pages: true while a page shows (on the home and the
  // loading page it does nothing and still ends the request).
  virtual bool navigate_back() = 0;
  // The development-data page; `first_prompt` at the first launch, when no choice is stored.
  virtual void show_development_data_page(bool first_prompt) = 0;
  // A short notice over whatever shows (the toast), such as a save that failed. `text` is the
  // interface text's German source; the front end shows it in the interface language.
  virtual void show_notice(std::string_view text) = 0;
  virtual void relayout(const FrontEndLayout& layout) = 0;
  // The levels one placement reached, in category order (never empty): the toast under the
  // board announces them.
  virtual void show_achievement_feedback(const std::vector<board::AchievementUnlock>&) {}
};

// No pages at all (headless tests that drive the game by its commands); the game's own plain
// front end takes this seam until the front-end pages land.
class NullFrontEnd final : public FrontEnd {
 public:
  void show_home() override {}
  void show_loading() override {}
  void show_settings(bool) override {}
  void hide_pages() override {}
  std::string route() const override { return {}; }
  void show_result(const ResultScreen&) override { has_result_ = true; }
  bool has_result() const override { return has_result_; }
  void clear_result() override { has_result_ = false; }
  void disable_result_action() override {}
  bool result_action_focused() const override { return false; }
  bool navigate_back() override { return false; }
  void show_development_data_page(bool) override {}
  void show_notice(std::string_view) override {}
  void relayout(const FrontEndLayout&) override {}

 private:
  bool has_result_ = false;
};

}  // namespace play

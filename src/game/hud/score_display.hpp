#pragma once
// The heads-up score display: the large score above the board, the best score with its crown
// in the "BestRecord" header group, and the pool of "+points" flights. Points reach the shown
// score only when their flight lands, and then count in with their own ease.
//
// The game node adds the display as a child, hands it a model source once, and calls:
//   add_waiting_points(gain) right before adding the gain to its score (the points are in the
//     air until a flight lands or is cleared);
//   show_points_gained(...) for each flight; update_hud() after every score change;
//   advance_score_counter(delta) first thing every frame; layout(...) on every relayout;
//   reset_for_round() at a round start (stops flights, shows 0 at once).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/control.hpp"
#include "engine/render/label.hpp"
#include "game/hud/score_accents.hpp"
#include "game/hud/score_counter.hpp"
#include "game/hud/score_flight_plan.hpp"

namespace engine {
class Tween;
}

namespace shell {
class MinimalIcon;
}

namespace game {

class CrownIcon;

inline constexpr int PLAY_SCORE_FONT_SIZE = 98;
inline constexpr float PLAY_SCORE_TEXT_WIDTH = 432.0f;
inline constexpr float PLAY_GEAR_SIZE = 78.0f;
inline constexpr float PLAY_RECORD_GROUP_WIDTH = 226.0f;
inline constexpr float PLAY_RECORD_ICON_WIDTH = 40.0f;
inline constexpr float PLAY_RECORD_ICON_GAP = 12.0f;
inline constexpr int HUD_Z = 30;  // the display's drawing order on the game node
inline constexpr engine::Color BEST_LABEL_COLOR = engine::Color::hex_rgb(0xFFD57A);

// What the display reads of the game node, fetched fresh whenever it needs it.
struct ScoreDisplayModel {
  std::int64_t score = 0;
  std::int64_t high_score = 0;
  std::int64_t round_best_before = 0;
  bool round_running = false;   // shell mode "play" and the round is not over
  bool practice_round = false;  // developer practice round: the best label stays put
  int combo_level = 0;
  bool reduced_motion = false;
  bool toybox_look = false;  // the toybox stage runs its own score accents
  int director_moves = 0;
  int last_reward_move = -1;
  float layout_width = 664.0f;
  engine::Vector2 board_position;  // top-left of the board, layout units
};
using ScoreDisplayModelSource = std::function<ScoreDisplayModel()>;

// Colours of the display for the current look (the look's own display colours replace these).
struct ScoreDisplayColors {
  engine::Color score{1, 1, 1, 1};
  engine::Color score_shadow{0.25f, 0.22f, 0.55f, 0.65f};
  engine::Color best = BEST_LABEL_COLOR;
  engine::Color crown = BEST_LABEL_COLOR;
  engine::Color flight{1, 1, 1, 1};
  engine::Color flight_outline{0.16f, 0.14f, 0.32f, 0.9f};
};

class ScoreDisplay : public engine::Control {
 public:
  explicit ScoreDisplay(ScoreDisplayModelSource source);
  ~ScoreDisplay() override;

  // Builds labels, crown and the six pooled flight labels; call once after adding it.
  void create_hud();
  void update_hud();
  void set_colors(const ScoreDisplayColors& colors);
  // The look's accents while points count in; null for none. No path calls them yet: the toybox
  // look, the one look with accents, wires them into the counter and the flights.
  void set_accents(ScoreAccents* accents) { accents_ = accents; }
  ScoreAccents* accents() const { return accents_; }
  // Played when a look's own points flight (the toybox plate) reaches the score, after its
  // points start counting in.
  void set_plate_sound(std::function<void()> sound) { plate_sound_ = std::move(sound); }
  // Places the score 157 above the board's top over the full width and lays out the header;
  // `retro_font` fits the best score in the Retro look's sizes.
  void layout(float board_top, float layout_width, float header_margin = 24.0f,
              float header_center_y = 48.0f, bool retro_font = false);

  void animate_score_counter(double duration, bool from_toybox_clear = false,
                             bool accent_score = true);
  void advance_score_counter(double delta);
  void set_displayed_score(double value);
  void update_displayed_record();
  void fit_play_score(const std::string& text);

  // Points already in the game's score whose flight has not landed.
  void add_waiting_points(std::int64_t points) { score_waiting_for_flight_ += points; }
  std::int64_t score_waiting_for_flight() const { return score_waiting_for_flight_; }
  void show_points_gained(std::int64_t gained, int line_count, double board_clear_delay,
                          engine::Vector2 placement_center = {}, double bonus_delay = -1.0,
                          double placement_delay = 0.0);
  void clear_score_flights();
  // Round start: stops every flight, empties the counter and shows 0 at once.
  void reset_for_round();

  double displayed_score() const { return counter_.displayed_score(); }
  const ScoreCounter& counter() const { return counter_; }
  engine::Label* score_label() const { return score_label_; }
  engine::Label* best_label() const { return best_label_; }
  engine::Control* best_record_group() const { return best_group_; }
  shell::MinimalIcon* crown_icon() const { return crown_; }
  // The best-record group and the score laid out again (after a font or size change).
  void relayout_record_header() { layout_record_header(); }
  int score_flight_pool_size() const { return static_cast<int>(flights_.size()); }
  // The pooled flight labels in pool order (the feedback keeps them clear of captions).
  std::vector<engine::Label*> flight_labels() const {
    std::vector<engine::Label*> labels;
    for (const auto& flight : flights_) labels.push_back(flight->label);
    return labels;
  }
  int flights_in_air() const;
  // Raised by landing flights; the score heart (elsewhere) reads and decays it.
  double score_heart_hit = 0.0;

 private:
  struct Flight {
    engine::Label* label = nullptr;
    std::int64_t pending_points = 0;
    std::shared_ptr<engine::Tween> tween;
  };
  ScoreDisplayModel model() const;
  Flight& available_score_flight();
  Flight& add_score_flight_label();
  void release_score_flight(Flight& flight);
  void land_flight(Flight& flight, double count_time, bool accent = true,
                   bool from_clear = false);
  void layout_record_header();

  ScoreDisplayModelSource source_;
  ScoreCounter counter_;
  std::int64_t score_waiting_for_flight_ = 0;
  ScoreDisplayColors colors_;
  ScoreAccents* accents_ = nullptr;
  std::function<void()> plate_sound_;
  engine::Label* score_label_ = nullptr;
  engine::Control* best_group_ = nullptr;
  shell::MinimalIcon* crown_ = nullptr;
  engine::Label* best_label_ = nullptr;
  std::vector<std::unique_ptr<Flight>> flights_;
  float layout_width_ = 664.0f;
  float header_margin_ = 24.0f;
  float header_center_y_ = 48.0f;
  bool retro_font_ = false;
  std::size_t best_text_length_ = 0;
};

}  // namespace game

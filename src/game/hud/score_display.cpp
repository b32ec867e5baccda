/*
 * Turns the game's score into what the player sees by keeping three amounts apart: the model's
 * score, the points held back for flights, and the value the counter shows. A gain is first added
 * to the waiting points, then show_points_gained sends a pooled label along a tween, and the
 * landing callback releases the held points and gives the counter its new target. Frame steps then
 * move the counter, which rewrites the score label and, in a record round, the best label. The
 * label pointers stay null until create_hud has run, and the layout, colour and text methods skip
 * their label work until then.
 */
#include "game/hud/score_display.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/font.hpp"
#include "engine/time/tween.hpp"
#include "game/hud/score_format.hpp"
#include "shell/icons/minimal_icon.hpp"

namespace game {

namespace {

constexpr float SCORE_LABEL_HEIGHT = 122.0f;
constexpr float SCORE_ABOVE_BOARD = 157.0f;
constexpr float RECORD_GROUP_HEIGHT = 49.0f;
constexpr engine::Vector2 CROWN_SIZE{40.0f, 42.0f};
constexpr int BEST_FONT_SIZE = 36;
constexpr int BEST_FONT_SIZE_RETRO = 32;
constexpr int FLIGHT_POOL_START = 6;
constexpr float FLIGHT_FONT_SIZE = 37.0f;
constexpr int FLIGHT_Z = 3;  // above the display's own order (HUD + 3)
constexpr float FLIGHT_OUTLINE = 4.0f;

// Replaces the opacity and keeps the rest of the modulate colour, so a fade leaves the tint alone.
void set_alpha(engine::CanvasItem& item, float alpha) {
  item.set_modulate(item.get_modulate().with_alpha(alpha));
}

}  // namespace

ScoreDisplay::ScoreDisplay(ScoreDisplayModelSource source) : source_(std::move(source)) {
  set_name("ScoreDisplay");
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_z_index(HUD_Z);
}

ScoreDisplay::~ScoreDisplay() = default;

// Without a source this gives the default model: score 0 and no round running.
ScoreDisplayModel ScoreDisplay::model() const {
  return source_ ? source_() : ScoreDisplayModel{};
}

void ScoreDisplay::create_hud() {
  // score_label_ doubles as the "already built" mark; a second pass would add a second set of
  // children.
  if (score_label_) return;
  auto group = std::make_unique<engine::Control>("BestRecord");
  group->set_mouse_filter(engine::MouseFilter::Ignore);
  // The node passes into the child tree, so best_group_ and the other label pointers do not own
  // what they point to.
  best_group_ = add_child(std::move(group));
  crown_ = best_group_->add_child(std::make_unique<shell::MinimalIcon>("crown"));
  crown_->set_name("Crown");
  auto best = std::make_unique<engine::Label>();
  best->set_name("BestLabel");
  best->set_mouse_filter(engine::MouseFilter::Ignore);
  best->set_font_size(BEST_FONT_SIZE);
  best->set_vertical_alignment(engine::VerticalAlignment::Center);
  best_label_ = best_group_->add_child(std::move(best));

  auto score = std::make_unique<engine::Label>("0");
  score->set_name("ScoreLabel");
  score->set_mouse_filter(engine::MouseFilter::Ignore);
  score->set_font_size(PLAY_SCORE_FONT_SIZE);
  score->set_horizontal_alignment(engine::HorizontalAlignment::Center);
  score->set_vertical_alignment(engine::VerticalAlignment::Center);
  score_label_ = add_child(std::move(score));

  for (int i = 0; i < FLIGHT_POOL_START; ++i) add_score_flight_label();
  // Must come after every label and the crown exist, because once score_label_ is set this call
  // uses them all unchecked.
  set_colors(colors_);
  // A provisional board top of 357 puts the score at y 200. The header arguments take their
  // defaults here, so the real layout call belongs after create_hud.
  layout(SCORE_ABOVE_BOARD + 200.0f, layout_width_);
  update_hud();
}

void ScoreDisplay::set_colors(const ScoreDisplayColors& colors) {
  colors_ = colors;
  // The colours are stored before this check, so those set before create_hud are applied when it
  // runs.
  if (!score_label_) return;
  score_label_->set_font_color(colors.score);
  score_label_->set_shadow(colors.score_shadow, {0, 4});
  best_label_->set_font_color(colors.best);
  crown_->set_tint(colors.crown);
  for (const auto& flight : flights_) {
    flight->label->set_font_color(colors.flight);
    flight->label->set_outline(FLIGHT_OUTLINE, colors.flight_outline);
    // A plate in the air keeps (or, in another look, loses) its own dress.
    if (accents_ != nullptr && flight->label->has_meta("toybox_reward")) {
      accents_->restyle_points(*flight->label);
    }
  }
}

void ScoreDisplay::update_hud() {
  animate_score_counter(0.16);
  // Needed even when the score target is unchanged, because the counter call then returns early
  // while the high score may still have moved.
  update_displayed_record();
  layout_record_header();
}

void ScoreDisplay::layout(float board_top, float layout_width, float header_margin,
                          float header_center_y, bool retro_font) {
  layout_width_ = layout_width;
  header_margin_ = header_margin;
  header_center_y_ = header_center_y;
  retro_font_ = retro_font;
  set_position({0, 0});
  set_size({layout_width, std::max(board_top, SCORE_ABOVE_BOARD)});
  if (!score_label_) return;
  // The label is 122 high and starts 157 above the board, which leaves a gap of 35 below it.
  score_label_->set_position({0, board_top - SCORE_ABOVE_BOARD});
  score_label_->set_size({layout_width, SCORE_LABEL_HEIGHT});
  // The landing pulse scales the label, and a centred pivot makes it swell about its middle.
  score_label_->set_pivot_offset(score_label_->get_size() * 0.5f);
  // The room for the digits depends on layout_width_, so the same text may need another size now.
  fit_play_score(score_label_->get_text());
  layout_record_header();
}

void ScoreDisplay::layout_record_header() {
  if (!best_group_) return;
  best_group_->set_position({header_margin_, header_center_y_ - RECORD_GROUP_HEIGHT * 0.5f});
  best_group_->set_size({PLAY_RECORD_GROUP_WIDTH, RECORD_GROUP_HEIGHT});
  crown_->set_position({0, (RECORD_GROUP_HEIGHT - CROWN_SIZE.y) * 0.5f});
  crown_->set_size(CROWN_SIZE);
  // The text starts at 40 + 12 = 52 and has 226 - 52 = 174 units to fit into.
  const float text_x = PLAY_RECORD_ICON_WIDTH + PLAY_RECORD_ICON_GAP;
  const float text_width = PLAY_RECORD_GROUP_WIDTH - text_x;
  best_label_->set_position({text_x, 0});
  best_label_->set_size({text_width, RECORD_GROUP_HEIGHT});
  // The Retro look's bitmap font only takes sizes in steps of 8.
  if (retro_font_) {
    fit_lcd_label(*best_label_, best_label_->get_text(), text_width, BEST_FONT_SIZE_RETRO);
  } else {
    fit_score_label(*best_label_, best_label_->get_text(), text_width, BEST_FONT_SIZE);
  }
}

void ScoreDisplay::animate_score_counter(double duration, bool from_toybox_clear,
                                         bool accent_score) {
  const ScoreDisplayModel m = model();
  // Points still in the air are left out: with a score of 1200 and 200 waiting, the counter heads
  // for 1000 until the flight lands.
  const std::int64_t target = m.score - score_waiting_for_flight_;
  // Read before animate_to replaces it, so that a falling target can be told apart below.
  const std::int64_t before = counter_.score_counter_target();
  // The toybox look presses the digits whenever the count rises.
  if (accent_score && m.toybox_look && accents_ != nullptr &&
      double(target) > counter_.displayed_score()) {
    accents_->score_gain(m.combo_level, from_toybox_clear);
  }
  if (!counter_.animate_to(target, duration)) return;
  // A drop, or a change that leaves no count running, is written now. A rising count is left to
  // advance_score_counter, which writes the label as it goes.
  if (target < before || !counter_.counting()) set_displayed_score(counter_.displayed_score());
}

void ScoreDisplay::advance_score_counter(double delta) {
  if (counter_.advance(delta)) set_displayed_score(counter_.displayed_score());
}

void ScoreDisplay::set_displayed_score(double value) {
  counter_.set_displayed(value);
  // Runs before the label check and reads the counter, so the value must already be stored there.
  update_displayed_record();
  if (!score_label_) return;
  const std::string text = format_score(std::llround(value));
  // Successive values often round to the same text, as 99.6 and 100.3 both give 100, and this
  // spares measuring and fitting it again.
  if (text != score_label_->get_text()) fit_play_score(text);
}

// Sets the text as well as its size, through fit_score_label.
void ScoreDisplay::fit_play_score(const std::string& text) {
  if (!score_label_) return;
  // Keeps 78 + 26 = 104 units free on both sides: a layout 664 wide leaves 456, capped to 432,
  // while one 600 wide leaves 392. The floor of 1 keeps the width positive in very narrow layouts.
  const float width = std::max(
      1.0f, std::min(PLAY_SCORE_TEXT_WIDTH, layout_width_ - 2.0f * (PLAY_GEAR_SIZE + 26.0f)));
  fit_score_label(*score_label_, text, width, PLAY_SCORE_FONT_SIZE);
  const std::shared_ptr<engine::Font> font = score_label_->get_theme_font();
  if (accents_ != nullptr && font) {
    // The accents receive the size already fitted and have the last word on it.
    score_label_->set_font_size(accents_->fitted_score_size(
        *font, text, width, float(PLAY_SCORE_FONT_SIZE), score_label_->get_font_size()));
  }
}

void ScoreDisplay::update_displayed_record() {
  if (!best_label_) return;
  const ScoreDisplayModel m = model();
  std::int64_t shown = m.high_score;
  // During a record round the best counts up with the shown score instead of jumping ahead.
  if (m.round_running && !m.practice_round && m.high_score > m.round_best_before) {
    // With an old best of 5000 and a new one of 5600, a shown score of 300 gives 5000 and 5250.4
    // gives 5250. The condition above guarantees that the lower bound is below the upper one, as
    // clamp requires.
    shown = std::clamp<std::int64_t>(std::llround(counter_.displayed_score()), m.round_best_before,
                                     m.high_score);
  }
  const std::string text = format_score(shown);
  if (text == best_label_->get_text()) return;
  // Only a change in length triggers a new fit. The length is in bytes, so going from 999 to 1’000
  // takes it from 3 to 7.
  const bool relayout = text.size() != best_text_length_;
  best_text_length_ = text.size();
  // The text must be set before the header layout, which measures what the label holds.
  best_label_->set_text(text);
  if (relayout) layout_record_header();
}

// Each Flight has its own heap allocation, so the references and pointers held by tween callbacks
// stay valid when the vector grows.
ScoreDisplay::Flight& ScoreDisplay::add_score_flight_label() {
  auto label = std::make_unique<engine::Label>();
  label->set_name("ScoreFlight");
  label->set_mouse_filter(engine::MouseFilter::Ignore);
  label->set_size(SCORE_FLIGHT_SIZE);
  label->set_font_size(FLIGHT_FONT_SIZE);
  label->set_horizontal_alignment(engine::HorizontalAlignment::Center);
  label->set_vertical_alignment(engine::VerticalAlignment::Center);
  label->set_z_index(FLIGHT_Z);
  label->set_font_color(colors_.flight);
  label->set_outline(FLIGHT_OUTLINE, colors_.flight_outline);
  // A hidden label marks a free flight.
  label->hide();
  auto flight = std::make_unique<Flight>();
  flight->label = add_child(std::move(label));
  flights_.push_back(std::move(flight));
  return *flights_.back();
}

ScoreDisplay::Flight& ScoreDisplay::available_score_flight() {
  for (const auto& flight : flights_) {
    if (!flight->label->is_visible()) return *flight;
  }
  // With all flights taken the pool grows by one, and the new label stays for reuse.
  return add_score_flight_label();
}

// Counts visible labels, which includes flights still waiting at zero opacity and reduced-motion
// labels whose points have already counted in.
int ScoreDisplay::flights_in_air() const {
  return static_cast<int>(std::count_if(flights_.begin(), flights_.end(),
                                        [](const auto& f) { return f->label->is_visible(); }));
}

// Returns a flight to the pool and gives up its claim on the waiting points. Clearing
// pending_points makes a second release subtract nothing.
void ScoreDisplay::release_score_flight(Flight& flight) {
  score_waiting_for_flight_ =
      std::max<std::int64_t>(0, score_waiting_for_flight_ - flight.pending_points);
  flight.pending_points = 0;
  flight.label->set_rotation(0);
  flight.label->hide();
  if (flight.label->has_meta("toybox_reward")) {
    if (accents_ != nullptr) accents_->release_points(*flight.label);
    // The plate may have changed the label's dress, so the pool's colours are put back for the
    // next flight.
    flight.label->set_font_color(colors_.flight);
    flight.label->set_outline(FLIGHT_OUTLINE, colors_.flight_outline);
  }
}

// The freed points do not move the counter here; they join its target at the next
// animate_score_counter.
void ScoreDisplay::clear_score_flights() {
  for (const auto& flight : flights_) {
    // Killed before the release, so that no landing callback runs for a flight already back in the
    // pool.
    if (flight->tween) flight->tween->kill();
    flight->tween.reset();
    release_score_flight(*flight);
  }
}

void ScoreDisplay::reset_for_round() {
  clear_score_flights();
  // Also drops points that were announced but never given to a flight.
  score_waiting_for_flight_ = 0;
  counter_.reset(0);
  // The counter alone does not touch the labels; this writes the 0 to them.
  set_displayed_score(0);
  score_heart_hit = 0.0;
}

void ScoreDisplay::land_flight(Flight& flight, double count_time, bool accent, bool from_clear) {
  // The release has to come first: the target is the score minus the waiting points, so in the
  // other order the landed points would still be left out.
  release_score_flight(flight);
  animate_score_counter(count_time, from_clear, accent);
}

// Expects the gain to be in the waiting points already and only assigns it to a flight. Each route
// below ends in a callback that releases the flight; without that the label would stay taken.
void ScoreDisplay::show_points_gained(std::int64_t gained, int line_count, double board_clear_delay,
                                      engine::Vector2 placement_center, double bonus_delay,
                                      double placement_delay) {
  if (gained <= 0) return;
  if (!score_label_) {
    // Without a display the points must still arrive.
    score_waiting_for_flight_ = std::max<std::int64_t>(0, score_waiting_for_flight_ - gained);
    animate_score_counter(0.16);
    return;
  }
  const ScoreDisplayModel m = model();
  Flight& flight = available_score_flight();
  // A landed flight keeps its old tween, which must not act on the label once it is reused.
  if (flight.tween) flight.tween->kill();
  flight.pending_points = gained;
  // A reward needs cleared lines and a reward recorded for the current move.
  const bool reward = line_count > 0 && m.last_reward_move == m.director_moves;
  const ScoreFlightKind kind = score_flight_kind(line_count, reward);
  // The cap of 2^30 makes the narrowing to int lossless.
  const int gain = static_cast<int>(std::min<std::int64_t>(gained, 1 << 30));
  const double count_time = score_flight_count_time(kind, gain);
  const engine::Vector2 start =
      score_flight_start(kind, placement_center, m.board_position, m.layout_width);

  engine::Label& label = *flight.label;
  const std::string text = "+" + format_score(gained);
  const float base = score_flight_base_size(kind, line_count);
  float measured = base;
  if (const std::shared_ptr<engine::Font> font = label.get_theme_font()) {
    measured = font->measure_width(text, base);
  }
  label.set_font_size(static_cast<float>(score_flight_fitted_size(base, measured)));
  label.set_text(text);
  const engine::Vector2 half = SCORE_FLIGHT_SIZE * 0.5f;
  label.set_size(SCORE_FLIGHT_SIZE);
  label.set_pivot_offset(half);
  // Start points are centres while positions are top-left corners, hence the shift by half of 240
  // by 64.
  label.set_position(start - half);
  label.set_scale({0.72f, 1.24f});
  set_alpha(label, 0.0f);
  // Shown while still transparent, so the pool counts the flight as taken during its wait.
  label.show();

  // The corner position that centres the flight on the score. It is fixed at launch, so a later
  // relayout does not redirect the flight.
  const engine::Vector2 arrival =
      score_label_->get_position() + score_label_->get_size() * 0.5f - half;
  engine::Label* target = &label;
  Flight* flying = &flight;

  if (m.reduced_motion) {
    label.set_scale({1, 1});
    set_alpha(label, 1.0f);
    if (kind != ScoreFlightKind::Placement) label.set_position(arrival);
    // Points count in now; the label only lingers.
    const std::int64_t pending = flight.pending_points;
    // The release is done early by hand. With pending_points at 0, the callback at the end only
    // hides and restores the label.
    score_waiting_for_flight_ = std::max<std::int64_t>(0, score_waiting_for_flight_ - pending);
    flight.pending_points = 0;
    animate_score_counter(std::min(count_time, 0.20));
    flight.tween = engine::create_tween(label);
    flight.tween->tween_interval(kind == ScoreFlightKind::Placement ? 0.38 : 1.05);
    flight.tween->tween_callback([this, flying] { release_score_flight(*flying); });
    return;
  }

  auto tween = engine::create_tween(label);
  flight.tween = tween;
  using engine::Ease;
  using engine::Transition;
  auto scale_to = [target](engine::Vector2 s) { target->set_scale(s); };
  auto alpha_to = [target](float a) { set_alpha(*target, a); };

  if (kind == ScoreFlightKind::Placement) {
    label.set_scale({0.85f, 0.85f});
    tween->tween_method<float>(alpha_to, 0.0f, 1.0f, 0.045);
    tween->parallel()
        .tween_method<engine::Vector2>(scale_to, {0.85f, 0.85f}, {1, 1}, 0.07)
        .set_trans(Transition::Back)
        .set_ease(Ease::Out);
    // A positive placement_delay lengthens the hold before take-off, which staggers several
    // flights.
    tween->tween_interval(0.05 + std::max(placement_delay, 0.0));
    const engine::Vector2 from = start - half;
    tween
        ->tween_method<engine::Vector2>([target](engine::Vector2 p) { target->set_position(p); },
                                        from, arrival, 0.24)
        .set_trans(Transition::Quad)
        .set_ease(Ease::In);
    tween->parallel().tween_method<engine::Vector2>(scale_to, {1, 1}, {0.64f, 0.64f}, 0.24);
    // 0.175 + 0.065 = 0.24, so the label vanishes just as the move ends.
    tween->parallel().tween_method<float>(alpha_to, 1.0f, 0.0f, 0.065).set_delay(0.175);
    // Delayed flights land without the accent or the heart hit, so a staggered group does not
    // repeat them.
    const bool first_cell = placement_delay <= 0.0;
    tween->tween_callback([this, flying, count_time, first_cell] {
      land_flight(*flying, count_time, first_cell);
      // The maximum keeps a stronger hit that is still decaying.
      if (first_cell) score_heart_hit = std::max(score_heart_hit, 0.35);
    });
    return;
  }

  // The toybox look carries a clear's points on a plate of its own.
  if (kind == ScoreFlightKind::Bonus && m.toybox_look && accents_ != nullptr &&
      accents_->animate_points(*tween, label, start - half, arrival, true)) {
    tween->tween_callback([this, flying, count_time] {
      land_flight(*flying, count_time, true, true);
      if (plate_sound_) plate_sound_();
    });
    return;
  }

  // Bonus and reward flights.
  const double wait = score_flight_bonus_wait(kind, line_count, bonus_delay, board_clear_delay);
  const engine::Vector2 from = start - half;
  // Y grows downwards, so this is 25 units up.
  const engine::Vector2 risen = from - engine::Vector2(0, 25);
  if (wait > 0) tween->tween_interval(wait);
  tween->tween_method<float>(alpha_to, 0.0f, 1.0f, 0.055);
  tween->parallel()
      .tween_method<engine::Vector2>(scale_to, {0.72f, 1.24f}, {1.16f, 1.12f}, 0.12)
      .set_trans(Transition::Back)
      .set_ease(Ease::Out);
  tween->parallel()
      .tween_method<engine::Vector2>([target](engine::Vector2 p) { target->set_position(p); }, from,
                                     risen, 0.20)
      .set_trans(Transition::Quad)
      .set_ease(Ease::Out);
  tween->tween_method<engine::Vector2>(scale_to, {1.16f, 1.12f}, {1, 1}, 0.09);
  // The arc bulges to the right when the flight starts well right of the score, else left.
  const float side = (start.x - (arrival.x + half.x)) > half.x ? 1.0f : -1.0f;
  tween
      ->tween_method<float>(
          [target, risen, arrival, side](float e) {
            const engine::Vector2 straight = risen.lerp(arrival, e);
            // The bulge is 0 at both ends and 43 at e = 0.5, so the arc meets its start and
            // arrival exactly.
            const float bulge = 43.0f * 4.0f * e * (1.0f - e);
            target->set_position(straight + engine::Vector2(side * bulge, 0));
            // Shrinks from 1 to 0.42 along the arc.
            const float s = 1.0f + (0.42f - 1.0f) * e;
            target->set_scale({s, s});
          },
          0.0f, 1.0f, 0.30)
      .set_trans(Transition::Cubic)
      .set_ease(Ease::In);
  tween->parallel().tween_method<float>(alpha_to, 1.0f, 0.0f, 0.18).set_delay(0.13);
  // Capping at four lines keeps the pulse's peak between 1.124 for one line and 1.196.
  const int lines = std::min(line_count, 4);
  tween->tween_callback([this, flying, count_time, lines] {
    land_flight(*flying, count_time);
    // Fetched again because the round, the motion setting or the look may have changed since
    // launch.
    const ScoreDisplayModel now = model();
    if (!now.round_running || now.reduced_motion || now.toybox_look) return;
    score_heart_hit = 1.0;
    // Score pulse; the feedback issue's pulse and ring replace this plain swell.
    const float peak = 1.10f + static_cast<float>(lines) * 0.024f;
    auto pulse = engine::create_tween(*score_label_);
    engine::Label* score = score_label_;
    pulse->tween_method<float>(
             [score](float s) {
               score->set_scale({s, s});
             },
             1.0f, peak, 0.08)
        .set_trans(engine::Transition::Quad)
        .set_ease(engine::Ease::Out);
    pulse->tween_method<float>(
             [score](float s) {
               score->set_scale({s, s});
             },
             peak, 1.0f, 0.20)
        .set_trans(engine::Transition::Quad)
        .set_ease(engine::Ease::InOut);
  });
}

}  // namespace game

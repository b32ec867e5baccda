/*
 * Builds the Lumen home page and runs the landing of its heart. build_lumen_home checks the look,
 * adds an empty LumenHome to the front-end page and lets setup fill it, ending with a first update
 * refresh. The page's buttons go through _button, which styles them and wires a press to a tick
 * and an action. The heart's clock stands still until land() restarts it; _process then advances
 * it, fires the impact and writes the launch pose into the heart's material until the landing is
 * over.
 */
#include "themes/lumen/home/lumen_home.hpp"

#include <algorithm>
#include <string>

#include "engine/render/font.hpp"
#include "engine/render/image.hpp"
#include "game/style/interface_font.hpp"
#include "shell/home/brand_menu_art.hpp"
#include "shell/home/home_wordmark.hpp"
#include "shell/kit/update_screen_poll.hpp"
#include "shell/icons/menu_glyphs.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/lumen/art.hpp"
#include "themes/lumen/light_rules.hpp"
#include "themes/lumen/materials/lumen_art.hpp"

namespace themes::lumen {

namespace {

constexpr engine::Vector2 kPageSize{720, 1280};
// Used both to draw the score and to measure it, so the crown's place follows the drawn width.
constexpr float kScoreSize = 42.0f;
constexpr engine::Vector2 kCrownSize{39, 44};
constexpr int kButtonRadius = 23;

// One box per button state. The primary button gets a wide, warm shadow that reads as a glow, the
// others a tighter black one.
std::shared_ptr<engine::StyleBoxFlat> state_box(engine::Color fill, engine::Color rim,
                                                bool primary) {
  auto box = std::make_shared<engine::StyleBoxFlat>();
  box->bg_color = fill;
  box->set_corner_radius_all(float(kButtonRadius));
  box->set_border_width_all(2.0f);
  box->border_color = rim;
  box->shadow_color = primary ? engine::Color(0.75f, 0.46f, 0.19f, 0.29f)
                              : engine::Color(0.0f, 0.0f, 0.0f, 0.45f);
  box->shadow_size = primary ? 16.0f : 8.0f;
  box->shadow_offset = {0.0f, 0.7f};
  box->anti_aliasing = true;
  return box;
}

// Does not clamp `t`; launch_spread passes a smooth step, which stays within 0..1.
float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

// --- the heart ---

HomeHeart::HomeHeart(std::function<bool()> reduced, std::function<void(engine::Control*)> impact)
    : reduced_(std::move(reduced)), impact_(std::move(impact)) {
  set_name("HomeMosaic");
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_texture(engine::white_texture());
  set_expand_mode(engine::ExpandMode::IgnoreSize);
  set_stretch_mode(engine::StretchMode::Scale);
  // A copy of its own: the page's glow never reaches the score heart's material.
  paint_ = LumenArt::heart_material()->duplicate();
  paint_->set_shader_parameter("glow", GLOW);
  paint_->set_shader_parameter("all_lamps", true);
  // The breathing strength is chosen once, here, while _process asks for the motion setting again
  // in each frame.
  paint_->set_shader_parameter("breathing", reduced_ && reduced_() ? 0.0f : BREATHING);
  set_material(paint_);
  set_process(false);
}

// Three ramps that meet end to end: the spread climbs to 9 at 0.075 s, swings to -1.7 at 0.17 s,
// the moment of the full-motion impact, and eases back to 0 at 0.31 s. Moving one boundary means
// moving its neighbour too, or the pose overlaps or pauses.
float HomeHeart::launch_spread(double a) {
  const auto age = float(a);
  const float pull = 9.0f * smooth_step(0.0f, 0.075f, age);
  const float lock = smooth_step(0.075f, 0.17f, age);
  const float settle = smooth_step(0.17f, 0.31f, age);
  return lerp(pull, -1.7f, lock) * (1.0f - settle);
}

// Dark until 0.13 s, brightest at 0.51 on the 0.17 s impact, and back to 0 at 0.31 s together with
// the spread.
float HomeHeart::launch_glow(double a) {
  const auto age = float(a);
  const float settle = smooth_step(0.17f, 0.31f, age);
  return smooth_step(0.13f, 0.17f, age) * (1.0f - settle) * 0.51f;
}

// Calling it again during a landing starts over from zero; the impact count carries on.
void HomeHeart::land() {
  landing_age_ = 0.0;
  set_process(true);
}

void HomeHeart::_process(double delta) {
  // 1. A stalled frame moves the landing by 0.05 s at most.
  const double before = landing_age_;
  landing_age_ += std::clamp(delta, 0.0, STEP_CAP);
  // 2. - 3.
  const bool reduced = reduced_ && reduced_();
  const double impact = reduced ? REDUCED_IMPACT : IMPACT;
  // Tests for crossing the moment rather than meeting it, since a frame rarely ends exactly there:
  // a step from 0.15 to 0.19 s fires the 0.17 s impact, and the next frame, starting at 0.19 s,
  // does not.
  if (before < impact && impact <= landing_age_) {
    ++impacts_;
    if (impact_) impact_(start_button);
  }
  // 4. Under reduced motion the heart stands still.
  if (!reduced) {
    paint_->set_shader_parameter("launch_spread", launch_spread(landing_age_));
    paint_->set_shader_parameter("launch_glow", launch_glow(landing_age_));
  }
  // 5.
  if (landing_age_ >= DURATION) set_process(false);
}

// --- the page ---

LumenHome::LumenHome() {
  set_name("LumenHome");
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_size(kPageSize);
}

// Makes, styles and wires one button, adds it to this page and returns the pointer add_child gives
// back, so callers can still adjust it. `title` goes through shell::ui_text for the shown text and
// the accessible name, while `node_name` is used as it is.
engine::Button* LumenHome::_button(const shell::HomeServices& services, std::string_view title,
                                   std::string_view node_name, engine::Rect2 rect,
                                   std::function<void()> action, bool primary) {
  // 1.
  std::unique_ptr<shell::MenuPressButton> made = shell::make_menu_button(services.buttons.motion_allowed);
  made->set_name(std::string(node_name));
  made->set_position(rect.position);
  made->set_size(rect.size);
  // 2.
  made->set_text(shell::ui_text(title));
  made->set_accessibility_name(shell::ui_text(title));
  made->set_tooltip_text(title);
  made->set_default_cursor_shape(engine::CursorShape::PointingHand);
  // 3.
  if (auto font = game::interface_font()) made->set_font_override(font);
  // 4. - 7.
  const engine::Color base = primary ? PRIMARY_BASE : BASE;
  const engine::Color rim = primary ? PRIMARY_RIM : RIM;
  const engine::Color ink = primary ? PRIMARY_INK : INK;
  engine::ButtonStyles& styles = made->styles();
  styles.normal = state_box(base, rim, primary);
  styles.hover = state_box(hover_fill(base), rim, primary);
  styles.pressed = state_box(pressed_fill(base), rim, primary);
  styles.hover_pressed = styles.pressed;
  styles.disabled = state_box(pressed_fill(base), rim, primary);
  styles.focus = shell::button_focus_style(ink, kButtonRadius);
  // The ink stays the same in every state; only the fill behind it changes.
  styles.font_color = styles.font_hover_color = styles.font_pressed_color =
      styles.font_hover_pressed_color = styles.font_focus_color = styles.font_disabled_color = ink;
  // 8.
  made->pressed.connect([tick = services.buttons.ui_tick, action = std::move(action)] {
    if (tick) tick();
    if (action) action();
  });
  // 9.
  return add_child(std::move(made));
}

// Needs a non-null view, which build_lumen_home has checked, and is meant to run once per page,
// since each run adds a full set of children.
void LumenHome::setup(const shell::HomeServices& services) {
  const play::PlayView& view = *services.view;
  // 1.
  set_name("LumenHome");
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_size(kPageSize);
  // 2. The game's wordmark in its interface tints.
  engine::TextureRect* wordmark = shell::create_home_wordmark(
      *this, shell::butter_wordmark(), shell::brand_name(services.game_name));
  shell::install_wordmark_theme(*wordmark, view.board_look(), view.look_id(), services.skin.tokens);
  wordmark->set_position({68, 107});
  wordmark->set_size({584, 250});
  // 3. The heart, behind everything; it idles until it lands.
  const play::PlayView* view_ptr = &view;
  play::Components* components = services.components;
  engine::Control* page = services.page;
  auto heart = std::make_unique<HomeHeart>(
      [view_ptr] { return view_ptr->reduced_motion(); },
      [view_ptr, components, page](engine::Control* button) {
        if (components != nullptr) shell::home_heart_impact(*view_ptr, *components, page, button);
      });
  heart->set_position({-16, 145});
  heart->set_size({752, 644});
  heart_ = add_child(std::move(heart));
  // The wordmark was made first, so the heart has to be moved to the front of the child list to be
  // drawn behind it.
  move_child(heart_, 0);
  // 4. The best score as plain digits.
  const std::string best = std::to_string(view.high_score());
  engine::Label* score =
      shell::make_label(*this, best, {{172, 620}, {376, 58}}, kScoreSize, INK, true, services.labels);
  score->set_name("HomeBestScore");
  // 5. The crown's right edge 18 units left of the centred number.
  const std::shared_ptr<engine::Font> font = game::interface_font();
  // Measures the displayed text, not `best`, so the crown fits what the label really shows.
  const float width = font ? font->measure_width(score->get_display_text(), kScoreSize) : 0.0f;
  auto crown = std::make_unique<shell::MinimalIcon>("crown");
  crown->set_name("HomeCrown");
  crown->set_tint(MUTED);
  crown->set_mouse_filter(engine::MouseFilter::Ignore);
  // 57 is the crown's width of 39 plus the gap of 18. A number 100 wide starts at 310, so the
  // crown starts at 253 and ends at 292.
  crown->set_position({360.0f - width * 0.5f - 57.0f, 625.0f});
  crown->set_size(kCrownSize);
  add_child(std::move(crown));
  // 6.
  const auto start = services.request_home_start;
  engine::Button* play = _button(services, "Spielen", "StartGame", {{117, 710}, {486, 132}},
                                 [start, this] { if (start) start(this); }, true);
  play->set_font_size(39);
  // The heart is built before the button exists, so the impact's target is filled in here; until
  // then it is null.
  heart_->start_button = play;
  // 7. The tiles: a glyph, no text, the caption as tooltip and name, and under it as a label.
  struct Tile {
    std::string_view caption;
    std::string_view name;
    std::string_view glyph;
    std::function<void()> action;
  };
  const Tile tiles[] = {{"Highscores", "Highscores", "bars", services.show_highscores},
                        {"Erfolge", "Challenges", "trophy", services.show_challenges},
                        {"Einstellungen", "Settings", "gear", services.show_settings}};
  engine::Button* settings = nullptr;
  for (int i = 0; i < 3; ++i) {
    const Tile& tile = tiles[i];
    // Tiles 124 wide with gaps of 62 start at 112, 298 and 484, which leaves 112 free on both
    // sides of the 720-wide page.
    const float x = float(i) * 186.0f;
    engine::Button* button =
        _button(services, tile.caption, tile.name, {{112 + x, 910}, {124, 124}}, tile.action);
    // Clears only the visible text; the accessible name and tooltip set by _button remain for a
    // tile that shows just a glyph.
    button->set_text("");
    auto glyph = std::make_unique<engine::TextureRect>();
    glyph->set_name("TileGlyph");
    glyph->set_texture(shell::ButterGlyphs::texture(tile.glyph, INK));
    glyph->set_expand_mode(engine::ExpandMode::IgnoreSize);
    glyph->set_stretch_mode(engine::StretchMode::Scale);
    // A margin of 26 on each side centres the 72-unit glyph in the 124-unit tile.
    glyph->set_position({26, 26});
    glyph->set_size({72, 72});
    glyph->set_mouse_filter(engine::MouseFilter::Ignore);
    button->add_child(std::move(glyph));
    shell::make_label(*this, tile.caption, {{76 + x, 1040}, {196, 48}}, 25, MUTED, true,
                      services.labels);
    // The badge below hangs on this pointer without a null test, so the table must keep an entry
    // named "Settings".
    if (tile.name == "Settings") settings = button;
  }
  // 8. "Updates" has no translation: it reads the same in every language.
  engine::Button* updates = _button(services, "Updates", "HomeUpdates", {{251, 1120}, {218, 65}},
                                    services.show_updates);
  updates->set_font_size(25);
  // 9. The badge, shown by the front end's update refresh.
  auto badge = std::make_unique<engine::Panel>();
  badge->set_name("UpdateBadge");
  badge->set_style(shell::style_box(engine::Color::hex_rgb(0xF6C36E), 12,
                                    engine::Color::hex_rgb(0x47301C), 2));
  badge->set_position({92, 10});
  badge->set_size({19, 19});
  badge->set_mouse_filter(engine::MouseFilter::Ignore);
  badge->hide();
  settings->add_child(std::move(badge));
  // 10. The front end's refresh shows the badge, every half second while the page lives.
  add_child(std::make_unique<shell::UpdateScreenPoll>(services.refresh_updates));
  // Refreshes once at the end, when the badge is already in place, so its state need not wait for
  // the first poll.
  if (services.refresh_updates) services.refresh_updates();
}

bool build_lumen_home(const shell::HomeServices& services) {
  // The null tests come first because look_id() is read through the view. On false nothing has
  // been added to the page.
  if (services.view == nullptr || services.page == nullptr ||
      services.view->look_id() != LumenTheme::ID) {
    return false;
  }
  LumenHome* home = services.page->add_child(std::make_unique<LumenHome>());
  home->setup(services);
  return true;
}

}  // namespace themes::lumen

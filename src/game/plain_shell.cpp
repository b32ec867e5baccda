/*
 * Builds the front end's pages, notice and result panel, and shows one page at a time over a
 * shared backdrop. The pages and the notice are made once in the constructor and afterwards only
 * shown or hidden, while the result overlay is built by show_result and freed by clear_result.
 * route_ names the open page and has to change together with the visibility, because navigate_back
 * decides by it. The buttons change nothing here themselves; they call the shell commands. Frame
 * processing runs only while a notice is counting down.
 */
#include "game/plain_shell.hpp"

#include <algorithm>
#include <memory>

#include "engine/render/button.hpp"
#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/style_box.hpp"

namespace game {

namespace {

// Together with PAGE_WIDTH this is the area the pages are designed in; relayout scales both by one
// factor.
constexpr float kPageHeight = 1210.0f;
constexpr engine::Color kPageColor = engine::Color::hex_rgb(0x20232B);
constexpr engine::Color kInkColor = engine::Color::hex_rgb(0xF3F1EA);
constexpr engine::Color kAccent = engine::Color::hex_rgb(0xF7B267);

std::shared_ptr<engine::StyleBoxFlat> button_box(engine::Color color) {
  auto box = std::make_shared<engine::StyleBoxFlat>();
  box->bg_color = color;
  box->set_corner_radius_all(22);
  return box;
}

std::string score_text(int value) {
  return std::to_string(value);
}

}  // namespace

PlainShell::PlainShell(const play::PlayView& view, play::ShellCommands& commands)
    : engine::CanvasLayer("FrontEnd"), view_(view), commands_(commands) {
  set_layer(LAYER);
  // Lets the buttons answer and a notice run out even while the game is paused.
  set_keep_running_while_paused(true);

  // Added first, so the pages added after it are drawn on top of it.
  auto backdrop = std::make_unique<engine::ColorRect>(kPageColor);
  backdrop->set_name("PageBackdrop");
  backdrop_ = add_child(std::move(backdrop));

  home_ = make_page("HomePage");
  add_label(*home_, "Plinvor", 300, 96);
  play_button_ = add_button(*home_, "Spielen", 620);
  play_button_->set_name("PlayButton");
  play_button_->pressed.connect([this] { commands_.request_start(); });

  loading_ = make_page("LoadingPage");
  add_label(*loading_, "Gleich geht’s los …", kPageHeight * 0.45f, 34);

  settings_ = make_page("SettingsPage");
  add_label(*settings_, "Einstellungen", 220, 56);
  resume_button_ = add_button(*settings_, "Weiterspielen", 460);
  resume_button_->pressed.connect([this] { commands_.resume_from_settings(); });
  restart_button_ = add_button(*settings_, "Neustart", 600);
  restart_button_->pressed.connect([this] { commands_.restart_from_settings(); });
  home_button_ = add_button(*settings_, "Hauptmenü", 740);
  home_button_->pressed.connect([this] { commands_.home_from_settings(); });

  // The notice lies above the pages and the result card.
  auto notice = std::make_unique<engine::Panel>();
  notice->set_name("Notice");
  auto notice_box = std::make_shared<engine::StyleBoxFlat>();
  notice_box->bg_color = kInkColor.with_alpha(0.96f);
  notice_box->set_corner_radius_all(18);
  notice->set_style(notice_box);
  notice->set_size({PAGE_WIDTH - 80, 110});
  notice->set_mouse_filter(engine::MouseFilter::Ignore);
  // The result overlay joins the tree later than the notice and would otherwise cover it.
  notice->set_z_index(10);
  notice_ = add_child(std::move(notice));
  notice_label_ = add_label(*notice_, "", 16, 30);
  // Replaces the page-wide placement from add_label: 600 by 78 inside the 640 by 110 panel leaves
  // margins of 20 and 16.
  notice_label_->set_position({20, 16});
  notice_label_->set_size({PAGE_WIDTH - 120, 78});
  notice_label_->set_autowrap(true);
  notice_label_->set_font_color(kPageColor);
  notice_->hide();
  set_process(false);

  hide_pages();
}

void PlainShell::show_notice(std::string_view text) {
  notice_label_->set_text(text);
  notice_->show();
  // A notice that replaces another gets the full time again, not the rest of the earlier one.
  notice_left_ = NOTICE_SECONDS;
  set_process(true);
}

std::string PlainShell::notice() const {
  // Visibility decides, because the label keeps its last text after the notice is hidden.
  return notice_->is_visible() ? notice_label_->get_text() : std::string();
}

void PlainShell::_process(double delta) {
  notice_left_ -= delta;
  // The frame that brings the time to exactly 0 already hides the notice: with frames of 0.5 s, 4
  // seconds end on the eighth.
  if (notice_left_ > 0.0) return;
  notice_->hide();
  set_process(false);
}

engine::Control* PlainShell::make_page(std::string name) {
  auto page = std::make_unique<engine::Control>(std::move(name));
  page->set_size({PAGE_WIDTH, kPageHeight});
  // The page itself takes no pointer input, its buttons do.
  page->set_mouse_filter(engine::MouseFilter::Ignore);
  return add_child(std::move(page));
}

engine::Button* PlainShell::add_button(engine::Control& page, std::string_view text, float y) {
  auto button = std::make_unique<engine::Button>(text);
  button->set_font_size(40);
  // 160 on either side of a 400-wide button centres it on the 720-wide page.
  button->set_position({160, y});
  button->set_size({400, 100});
  auto& styles = button->styles();
  styles.normal = button_box(kAccent);
  styles.hover = button_box(kAccent.lightened(0.12f));
  styles.pressed = button_box(kAccent.darkened(0.12f));
  // Shares the box of the pressed state, so it has to be set after it.
  styles.hover_pressed = styles.pressed;
  styles.disabled = button_box(kAccent.darkened(0.4f));
  styles.font_color = kPageColor;
  styles.font_hover_color = kPageColor;
  styles.font_pressed_color = kPageColor;
  styles.font_hover_pressed_color = kPageColor;
  return page.add_child(std::move(button));
}

engine::Label* PlainShell::add_label(engine::Control& page, std::string_view text, float y,
                                     float size) {
  auto label = std::make_unique<engine::Label>(text);
  label->set_font_size(std::max(24.0f, size));
  label->set_font_color(kInkColor);
  label->set_horizontal_alignment(engine::HorizontalAlignment::Center);
  label->set_vertical_alignment(engine::VerticalAlignment::Center);
  label->set_mouse_filter(engine::MouseFilter::Ignore);
  label->set_position({50, y});
  // The height follows the size asked for, not the font's lower limit of 24: a size of 30 gives a
  // box 48 high.
  label->set_size({620, size * 1.6f});
  return page.add_child(std::move(label));
}

void PlainShell::show_home() {
  route_ = "home";
  backdrop_->show();
  home_->show();
  loading_->hide();
  settings_->hide();
}

void PlainShell::show_loading() {
  route_ = "loading";
  backdrop_->show();
  home_->hide();
  loading_->show();
  settings_->hide();
}

void PlainShell::show_settings(bool from_game) {
  route_ = "settings";
  backdrop_->show();
  home_->hide();
  loading_->hide();
  settings_->show();
  // Resuming and restarting need a running round; opened from elsewhere, the page offers only the
  // way home.
  resume_button_->set_visible(from_game);
  restart_button_->set_visible(from_game);
}

void PlainShell::hide_pages() {
  // An empty route is what is_visible_page reads as no page. The notice and the result panel are
  // left alone.
  route_.clear();
  backdrop_->hide();
  home_->hide();
  loading_->hide();
  settings_->hide();
}

void PlainShell::show_result(const play::ResultScreen& result) {
  const std::string_view title = result.title;
  const int score = result.score;
  const int best = result.best;
  // result_ is overwritten below, so an earlier overlay has to go first or it would stay in the
  // tree with nothing pointing to it.
  clear_result();
  auto overlay = std::make_unique<engine::Control>("ResultOverlay");
  overlay->set_mouse_filter(engine::MouseFilter::Ignore);
  result_ = add_child(std::move(overlay));

  auto card = std::make_unique<engine::Panel>();
  card->set_name("ResultCard");
  auto box = std::make_shared<engine::StyleBoxFlat>();
  box->bg_color = kPageColor.with_alpha(0.94f);
  box->set_corner_radius_all(28);
  card->set_style(box);
  card->set_position({52, 330});
  card->set_size({560, 560});
  // The card keeps presses on it from reaching what lies below, while the overlay around it
  // ignores the pointer.
  card->set_mouse_filter(engine::MouseFilter::Stop);
  engine::Control* card_ptr = result_->add_child(std::move(card));

  add_label(*card_ptr, title, 40, 56);
  add_label(*card_ptr, score_text(score), 160, 96);
  add_label(*card_ptr, "Bestwert " + score_text(best), 300, 32);
  play_again_ = add_button(*card_ptr, "Nochmal", 400);
  // The card is narrower than a page, so the button moves to x 80: 80 + 400 + 80 = 560.
  play_again_->set_position({80, 410});
  play_again_->set_name("PlayAgain");
  play_again_->pressed.connect([this] { commands_.restart(); });
}

void PlainShell::clear_result() {
  if (result_ == nullptr) return;
  // The overlay is freed later, not within this call, so it is hidden at once. Clearing both
  // pointers makes has_result() false and keeps the other methods off a button that is about to
  // go.
  result_->queue_free();
  result_->hide();
  result_ = nullptr;
  play_again_ = nullptr;
}

void PlainShell::disable_result_action() {
  if (play_again_ != nullptr) play_again_->set_disabled(true);
}

bool PlainShell::result_action_focused() const {
  return play_again_ != nullptr && play_again_->has_focus();
}

bool PlainShell::navigate_back() {
  // An open settings page comes before a result, so one step back leaves only the settings.
  if (route_ == "settings") {
    commands_.settings_back();
    return true;
  }
  // Both must hold: the view is in result mode and the panel has been built. Otherwise false tells
  // the caller that nothing here used the step.
  if (view_.shell_mode() == "result" && result_ != nullptr) {
    commands_.go_home();
    return true;
  }
  return false;
}

void PlainShell::relayout(const play::FrontEndLayout& layout) {
  const engine::Rect2& safe = layout.safe;
  const engine::Vector2 viewport = layout.viewport;
  const engine::Vector2 origin = layout.origin;
  const float layout_scale = layout.layout_scale;
  const engine::Vector2 logical_size = layout.logical_size;
  backdrop_->set_position({0, 0});
  // Covers the whole viewport unscaled, so the area outside the safe rectangle is filled too.
  backdrop_->set_size(viewport);
  // The tighter axis decides. A safe area of 1200 by 1210 gives min(1.67, 1) = 1 and a page
  // starting 240 from its left edge. The lower limit keeps the scale above zero when the safe area
  // is empty.
  const float page_scale =
      std::max(0.01f, std::min(safe.size.x / PAGE_WIDTH, safe.size.y / kPageHeight));
  const engine::Vector2 page_origin{safe.position.x + (safe.size.x - PAGE_WIDTH * page_scale) / 2,
                                    safe.position.y};
  for (engine::Control* page : {home_, loading_, settings_}) {
    page->set_position(page_origin);
    page->set_scale({page_scale, page_scale});
  }
  // The margin of 40 grows with the page scale, so the 640-wide notice stays centred over the
  // page.
  notice_->set_position(page_origin + engine::Vector2{40, 40} * page_scale);
  notice_->set_scale({page_scale, page_scale});
  // The result follows the origin and scale of the play layout, not those of the pages, and exists
  // only between show_result and clear_result.
  if (result_ != nullptr) {
    result_->set_position(origin);
    result_->set_scale({layout_scale, layout_scale});
    result_->set_size(logical_size);
  }
}

}  // namespace game

/*
 * Runs the menus around the game: one page frame that is emptied and refilled for each route, the
 * backgrounds behind it, the notice, the result screen, the achievement toast and the progress
 * reset dialogs. Showing a page stores the route and clears the old controls, then hands a builder
 * the colours, button kit and callbacks it needs; the callbacks lead back here or to the game
 * shell. Layout depends on the stored route and on the last screen layout received, so it is
 * repeated after a page change, and the pause glass is decided at its end.
 */
#include "shell/front_end_shell.hpp"

#include "themes/art/retro-handheld/lcd_font.hpp"
#include "themes/catalog/result_palette.hpp"

#include <algorithm>
#include <memory>

#include "engine/render/message_dialog.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/shader_material.hpp"
#include "game/style/interface_font.hpp"
#include "play/components.hpp"
#include "shell/consent/consent_page.hpp"
#include "shell/developer_access.hpp"
#include "shell/kit/secret_developer_access.hpp"
#include "shell/scores/high_scores_page.hpp"
#include "shell/settings/settings_page.hpp"
#include "shell/text/interface_language.hpp"
#include "shell/updates/updates_page.hpp"
#include "engine/os/os_info.hpp"
#include "themes/art/bleistift/pencil_hud.hpp"
#include "themes/bleistift/pen_style.hpp"
#include "themes/art/retro-handheld/lcd_font.hpp"
#include "themes/catalog/result_palette.hpp"

namespace shell {
namespace {

constexpr int kPencilLook = 14;

engine::Color with_opacity(engine::Color color, float opacity) {
  return color.with_alpha(opacity);
}

}  // namespace

// The route alone is not enough, because hiding the pages leaves it at "settings"; the visibility
// test then switches the glass off. Settings opened from the home page get no glass, as no round
// stands behind them.
bool pause_glass_active(int look_id, bool settings_from_game, std::string_view route,
                        bool front_end_visible) {
  return look_id != kPencilLook && settings_from_game && route == "settings" && front_end_visible;
}

FrontEndShell::FrontEndShell(const play::PlayContext& context)
    : engine::CanvasLayer("FrontEnd"),
      view_(context.view),
      shell_(context.shell),
      settings_(context.settings),
      components_(context.components),
      home_start_(*this, context.view, context.shell) {
  set_layer(LAYER);
  // The settings page also opens over a paused round, so its controls must keep working during the
  // pause.
  set_keep_running_while_paused(true);
  // This sets the node pointers that the rest of the class uses without null checks, so it has to
  // run before anything else touches them.
  create_frontend();
  frontend_->hide();
  // The toast belongs to the host node, not to this layer, so hiding the menu pages does not hide
  // it. Only a plain pointer is kept here.
  toast_ = context.host.add_child(
      std::make_unique<AchievementToast>(context.view, context.components));
  toast_->layout();
}

FrontEndShell::~FrontEndShell() = default;

void FrontEndShell::create_frontend() {
  auto root = std::make_unique<engine::Control>("Frontend");
  // The root stops presses, so a tap beside a button does not reach the play screen below the
  // menu.
  root->set_mouse_filter(engine::MouseFilter::Stop);
  frontend_ = add_child(std::move(root));

  auto backdrop = std::make_unique<ShellBackdrop>();
  backdrop->set_name("FrontendBackground");
  backdrop_ = frontend_->add_child(std::move(backdrop));
  backdrop_->configure(shell_colors().bg, view_.board_look().accent,
                       view_.board_look().palette.colors(), view_.logical_size(),
                       view_.reduced_motion());

  // The themed home background lies above the backdrop, below the glass and the page.
  auto atmosphere = std::make_unique<HomeAtmosphere>();
  home_atmosphere_ = frontend_->add_child(std::move(atmosphere));
  home_atmosphere_->hide();

  // The pause glass lies above the backdrop and below the page. Its screen copy costs a frame
  // copy, so it is switched on only while the glass shows; the round stands still behind it,
  // so the copy is kept while nothing changes, and the opaque glass then hides the round.
  auto copy = std::make_unique<engine::ScreenCopy>("PauseScreenCopy");
  copy->set_mipmaps(true);
  copy->set_kept(true);
  // Copy and glass both start hidden; update_pause_glass switches them together.
  copy->hide();
  pause_copy_ = frontend_->add_child(std::move(copy));
  auto glass = std::make_unique<engine::ColorRect>();
  glass->set_name("PauseGlass");
  glass->set_mouse_filter(engine::MouseFilter::Ignore);
  glass_material_ =
      std::make_shared<engine::ShaderMaterial>(engine::Shader::load(PAUSE_GLASS_SHADER));
  glass_material_->set_blend_mode(engine::BlendMode::Opaque);
  glass->set_material(glass_material_);
  glass->hide();
  pause_glass_ = frontend_->add_child(std::move(glass));

  auto scroll = std::make_unique<engine::ScrollContainer>();
  scroll->set_name("MenuScroll");
  scroll->set_vertical_scroll_mode(engine::ScrollMode::Auto);
  scroll->set_horizontal_scroll_mode(engine::ScrollMode::Disabled);
  scroll_ = frontend_->add_child(std::move(scroll));
  auto content = std::make_unique<engine::Control>("MenuContent");
  content->set_mouse_filter(engine::MouseFilter::Pass);
  content_ = scroll_->add_child(std::move(content));
  auto page = std::make_unique<engine::Control>("MenuPage");
  page->set_mouse_filter(engine::MouseFilter::Pass);
  page_ = content_->add_child(std::move(page));

  // The notice lies above the pages and the play screen.
  auto notice = std::make_unique<engine::Panel>();
  notice->set_name("Notice");
  // The notice swaps the page's colours, with the ink as its ground and the background colour as
  // its lettering, so it stands out on any page.
  notice->set_style(style_box(shell_colors().ink.with_alpha(0.96f), 18));
  notice->set_size({PAGE_WIDTH - 80, 110});
  notice->set_mouse_filter(engine::MouseFilter::Ignore);
  notice_ = add_child(std::move(notice));
  // The label keeps 20 units free at each side and 16 above and below: the panel is PAGE_WIDTH -
  // 80 wide and 110 high, which leaves PAGE_WIDTH - 120 by 78.
  notice_label_ =
      make_label(*notice_, "", {{20, 16}, {PAGE_WIDTH - 120, 78}}, 30, shell_colors().bg);
  notice_label_->set_autowrap(true);
  notice_->hide();
  // Frame processing serves only the notice's countdown, so it stays off until show_notice turns
  // it on.
  set_process(false);

  // The result screen has its own layer outside the page root, so hiding the pages leaves it
  // visible.
  auto result_layer = std::make_unique<engine::CanvasLayer>("ResultLayer");
  result_layer->set_layer(RESULT_LAYER);
  result_layer->set_keep_running_while_paused(true);
  result_layer_ = add_child(std::move(result_layer));
}

// The tokens are worked out from the current look on every call and are not cached, so a page
// built after a look change gets the new colours without further steps.
game::UiTokens FrontEndShell::ui_tokens() const {
  return game::ui_tokens(view_.board_look(), view_.look_id(), themes::is_pen(view_.pencil_style()));
}

game::ShellColors FrontEndShell::shell_colors() const {
  return game::shell_colors(ui_tokens());
}

// The colours are fixed when the kit is made, while reduced motion is asked again at each use. The
// callbacks hold pointers to the view and the components, which must outlive every button made
// with the kit.
ButtonKit FrontEndShell::button_kit() const {
  ButtonKit kit;
  const play::PlayView* view = &view_;
  play::Components* components = &components_;
  kit.motion_allowed = [view] { return !view->reduced_motion(); };
  kit.ui_tick = [components] { components->sound.get().button_tick(); };
  kit.colors = shell_colors();
  return kit;
}

GlyphPlace FrontEndShell::glyph_place() const {
  GlyphPlace place;
  place.menu_page = page_;
  // The route is copied, so a place made before clear_frontend_page would still carry the previous
  // page's route.
  place.route = frontend_route_;
  place.tokens = ui_tokens();
  place.shell = game::shell_colors(place.tokens);
  place.look_id = view_.look_id();
  // The pencil look's drawn gear and crown, and its ink on whatever it draws.
  place.pencil_art = [](std::string_view kind) -> std::shared_ptr<engine::Texture> {
    // The drawings are prepared with the interface font before one is fetched. Kinds other than
    // "gear" and "bars" return null, as there is no pencil drawing for them here.
    themes::PencilHud::prepare(game::interface_font());
    if (kind == "gear") return themes::PencilHud::gear();
    if (kind == "bars") return themes::PencilHud::crown();
    return nullptr;
  };
  play::Components* components = &components_;
  place.pencil_paint = [components](engine::Control& glyph) {
    components->hud.get().apply_paper_lettering(glyph);
  };
  return place;
}

LabelPlace FrontEndShell::label_place() const {
  LabelPlace place;
  place.menu_page = page_;
  place.result_overlay = result_;
  place.pencil_look = view_.look_id() == kPencilLook;
  play::Components* components = &components_;
  place.paper_lettering = [components](engine::Control& label) {
    components->hud.get().apply_paper_lettering(label);
  };
  return place;
}

MenuPressButton* FrontEndShell::shell_button(engine::Control& parent, std::string_view title,
                                             engine::Rect2 rect, std::function<void()> action,
                                             bool primary, int text_size) {
  // The namespace has to be written out: the member of the same name would otherwise hide the free
  // function and the call would not find it.
  return shell::shell_button(parent, title, rect, std::move(action), button_kit(), primary,
                             text_size);
}

engine::Label* FrontEndShell::label(engine::Control& parent, std::string_view value,
                                    engine::Rect2 rect, float font_size, engine::Color tint,
                                    bool centered) {
  return make_label(parent, value, rect, font_size, tint, centered, label_place());
}

// --- the page frame ---

void FrontEndShell::clear_frontend_page(std::string_view route, std::string_view heading) {
  // The comparison must come before the new route is stored. Rebuilding the same page keeps its
  // scroll position, while another page starts at the top.
  if (route != frontend_route_) scroll_->scroll_to_top();
  frontend_route_ = std::string(route);
  // The old page's controls leave at once and are freed at the end of the frame: the press
  // that asked for the new page is still being handled by one of them.
  for (engine::Node* child : page_->get_children()) {
    // Ownership moves from the page into a shared pointer because that can be captured in a
    // copyable callback. The empty deferred call exists only to hold the last reference, and the
    // control is destroyed when that call is dropped.
    std::shared_ptr<engine::Node> detached(page_->remove_child(child).release());
    call_deferred([detached] {});
  }
  // The root is shown before the layout below, since the pause glass is decided there from its
  // visibility.
  frontend_->show();
  configure_backdrop(route);
  // Pages that pass no heading bring their own top part; with one, the frame adds the back button
  // and the title.
  if (!heading.empty()) {
    MenuPressButton* back = shell_button(
        *page_, "Zurück", {{54, 48}, {150, 56}}, [this] { shell_.go_home(); }, false, 19);
    back->set_name("PageBack");
    const game::ShellColors colors = shell_colors();
    engine::Label* title = label(*page_, heading, {{40, 180}, {640, 76}}, 50, colors.ink);
    title->set_name("PageHeading");
  }
  layout_frontend();
}

void FrontEndShell::configure_backdrop(std::string_view route) {
  const game::ShellColors colors = shell_colors();
  if (route == "loading") {
    const themes::BoardLook& look = view_.board_look();
    backdrop_->configure(colors.bg, look.accent, look.palette.colors(), view_.logical_size(),
                         view_.reduced_motion());
  } else {
    // Outside the loading page the backdrop is plain: the accent is fully transparent, the palette
    // is empty, and motion is passed as reduced whatever the player's setting.
    backdrop_->configure(colors.bg, {1, 1, 1, 0}, {}, view_.logical_size(), true);
  }
}

void FrontEndShell::relayout(const play::FrontEndLayout& layout) {
  layout_ = layout;
  // The flag goes up before the calls below, because layout_frontend returns at once without it.
  // Dialogs and results created earlier are placed here, and later ones use the stored layout.
  laid_out_ = true;
  layout_frontend();
  layout_notice();
  if (toast_ != nullptr) toast_->layout();
  if (result_ != nullptr) result_->layout_fullscreen(layout);
  if (reset_dialog_ != nullptr) reset_dialog_->layout(layout.safe, layout.viewport);
}

// --- the result screen ---

void FrontEndShell::show_result(const play::ResultScreen& result) {
  // At most one result screen exists, so an earlier one is removed before the new one is dressed.
  clear_result();
  ResultDress dress;
  dress.result = result;
  const game::UiTokens tokens = ui_tokens();
  const int look_id = view_.look_id();
  dress.look = view_.board_look();
  dress.look_id = look_id;
  dress.palette = themes::_result_palette(
      {tokens.bg, tokens.accent, tokens.ink, tokens.button, tokens.button_ink}, look_id, dress.look);
  dress.pencil_style = view_.pencil_style();
  dress.ballpoint = themes::is_pen(view_.pencil_style());
  dress.reduced_motion = view_.reduced_motion();
  dress.buttons = button_kit();
  dress.glyphs = glyph_place();
  dress.skin = skin_place();
  dress.labels = label_place();
  // Only the retro look needs the LCD font, so the other looks do not load it.
  if (look_id == RESULT_RETRO_LOOK) dress.lcd = themes::load_retro_lcd_font();
  dress.restart = [this] { shell_.restart(); };
  // The list is copied into the callback and asked in order; the first entry that returns art
  // wins. Empty entries are skipped, and with no match the overlay receives an empty optional.
  dress.result_art = [arts = result_arts_](const themes::BoardLook& look, int id) {
    for (const ThemedResultArt& art : arts) {
      if (!art) continue;
      if (std::optional<ResultArt> found = art(look, id)) return found;
    }
    return std::optional<ResultArt>{};
  };
  // The dress is moved into the overlay, so every field has to be set before this line.
  result_ = result_layer_->add_child(std::make_unique<ResultOverlay>(std::move(dress)));
  if (laid_out_) result_->layout_fullscreen(layout_);
}

void FrontEndShell::clear_result() {
  if (result_ == nullptr) return;
  // The overlay disappears now but is freed later, since the restart that leads here can come from
  // its own button. Clearing the pointer makes the other result methods treat it as gone.
  result_->hide();
  result_->queue_free();
  result_ = nullptr;
}

void FrontEndShell::disable_result_action() {
  if (result_ != nullptr) result_->disable_replay();
}

bool FrontEndShell::result_action_focused() const {
  return result_ != nullptr && result_->replay()->has_focus();
}

void FrontEndShell::show_achievement_feedback(
    const std::vector<board::AchievementUnlock>& unlocked) {
  if (toast_ != nullptr) toast_->show_unlocks(unlocked);
}

void FrontEndShell::round_reset() {
  if (toast_ != nullptr) toast_->reset();
}

void FrontEndShell::look_changed(const play::LookChanged&) {
  if (toast_ != nullptr) toast_->look_changed();
}

// A second notice replaces the text of the first and starts the full time again; notices are not
// queued.
void FrontEndShell::show_notice(std::string_view text) {
  notice_label_->set_text(ui_text(text));
  notice_->show();
  notice_left_ = NOTICE_SECONDS;
  set_process(true);
}

std::string FrontEndShell::notice() const {
  // The label keeps its last text after the notice hides, so visibility decides whether there is
  // one to report.
  return notice_->is_visible() ? notice_label_->get_text() : std::string();
}

void FrontEndShell::_process(double delta) {
  // The time left may end below zero: with 0.010 s left and a frame of 0.016 s it reaches -0.006,
  // and the notice hides in that frame.
  notice_left_ -= delta;
  if (notice_left_ > 0.0) return;
  notice_->hide();
  set_process(false);
}

void FrontEndShell::layout_notice() {
  // At the top of the safe area, scaled like a menu page.
  const engine::Rect2& safe = layout_.safe;
  // The smaller ratio wins, so a page of reference size fits both ways. The floor of 0.01 keeps
  // the scale positive when the safe area is still empty.
  const float scale =
      std::max(0.01f, std::min(safe.size.x / PAGE_WIDTH, safe.size.y / HOME_REFERENCE_HEIGHT));
  // The first part centres a page of the scaled width and the 40 units are the notice's side
  // margin. With a safe area twice PAGE_WIDTH wide and scale 1, the notice starts at PAGE_WIDTH /
  // 2 + 40.
  notice_->set_position(
      safe.position +
      engine::Vector2{(safe.size.x - PAGE_WIDTH * scale) / 2 + 40 * scale, 40 * scale});
  notice_->set_scale({scale, scale});
}

void FrontEndShell::layout_frontend() {
  // Pages can be built before the first relayout; they are placed when it arrives.
  if (!laid_out_) return;
  // The geometry depends on the route and on where the settings were opened from, so it has to be
  // worked out again after each page change and not just when the screen changes.
  geometry_ = frontend_geometry(layout_.safe, layout_.viewport, layout_.layout_scale,
                                frontend_route_, view_.is_settings_from_game());
  frontend_->set_position(geometry_.position);
  frontend_->set_scale({layout_.layout_scale, layout_.layout_scale});
  frontend_->set_size(geometry_.size);

  scroll_->set_position({0, 0});
  scroll_->set_size(geometry_.size);
  // The minimum size tells the scroll container how tall the content is; the page inside is scaled
  // on its own and does not report that height.
  content_->set_custom_minimum_size({geometry_.size.x, geometry_.content_height});
  content_->set_size({geometry_.size.x, geometry_.content_height});
  page_->set_scale({geometry_.ratio, geometry_.ratio});
  page_->set_size({PAGE_WIDTH, geometry_.page_height});
  page_->set_position(geometry_.page_position);
  // The backdrop reaches past the safe area to the viewport's edges.
  backdrop_->set_position(geometry_.cover_position);
  backdrop_->set_size(geometry_.cover_size);
  backdrop_->extent = geometry_.cover_size;
  backdrop_->queue_redraw();
  // The home background goes first, because update_pause_glass reads its visibility to decide
  // whether the plain backdrop shows.
  layout_home_stage();
  update_pause_glass();
}

void FrontEndShell::layout_home_stage() {
  const int look_id = view_.look_id();
  // The pencil look keeps its drawn background through loading, where the other looks switch to
  // the plain backdrop.
  const bool shown = frontend_route_ == "home" || (frontend_route_ == "loading" && look_id == kPencilLook);
  home_atmosphere_->set_visible(shown);
  if (!shown) return;
  home_atmosphere_->configure(view_.board_look(), look_id, view_.reduced_motion(),
                              view_.pencil_style(), frontend_route_ == "home");
  home_atmosphere_->set_position(geometry_.cover_position);
  home_atmosphere_->fit_extent(geometry_.cover_size);
}

bool FrontEndShell::is_front_end_visible() const {
  return frontend_->is_visible();
}

// Works only from current state, so it can be called after any change of route, look or
// visibility.
void FrontEndShell::update_pause_glass() {
  const bool active = pause_glass_active(view_.look_id(), view_.is_settings_from_game(),
                                         frontend_route_, is_front_end_visible());
  pause_copy_->set_visible(active);
  pause_glass_->set_visible(active);
  // The calm backdrop shows only where neither the themed background nor the glass does.
  backdrop_->set_visible(!active && !home_atmosphere_->is_visible());
  // Visibility is already settled above, so the glass can be switched off without a layout; only
  // placing and tinting it need one.
  if (!active || !laid_out_) return;
  pause_glass_->set_position(geometry_.cover_position);
  pause_glass_->set_size(geometry_.cover_size);
  // The tint is set at every update, so the glass follows a look changed while the settings are
  // open.
  glass_material_->set_shader_parameter("tint",
                                        with_opacity(shell_colors().bg, PAUSE_GLASS_TINT_OPACITY));
}

SecretDeveloperAccess* FrontEndShell::developer_access() const {
  return dynamic_cast<SecretDeveloperAccess*>(page_->find_child("SecretDeveloperAccess", false));
}

void FrontEndShell::open_secret_developer_tools() {
  // The tap zone belongs to the settings page, so an unlock that arrives on another route or while
  // the shell is busy is dropped.
  if (view_.is_shell_busy() || frontend_route_ != "settings") return;
  components_.developer_tools.get().open();
}

// --- the seam ---

std::string FrontEndShell::route() const {
  // The stored route outlives the pages being hidden, so callers get an empty string instead of
  // the last page shown.
  return is_front_end_visible() ? frontend_route_ : std::string();
}

void FrontEndShell::show_home() {
  // The page is cleared before home_services runs, because the glyph and skin places copy the
  // route and must see "home".
  clear_frontend_page("home");
  build_home_identity(home_services());
}

SkinPlace FrontEndShell::skin_place() const {
  SkinPlace place;
  place.menu_page = page_;
  place.route = frontend_route_;
  place.tokens = ui_tokens();
  place.look_id = view_.look_id();
  place.ballpoint = themes::is_pen(view_.pencil_style());
  play::Components* components = &components_;
  place.paper_lettering = [components](engine::Control& control) {
    components->hud.get().apply_paper_lettering(control);
  };
  return place;
}

HomeServices FrontEndShell::home_services() {
  HomeServices services;
  services.view = &view_;
  services.shell = &shell_;
  services.components = &components_;
  services.page = page_;
  services.buttons = button_kit();
  services.glyphs = glyph_place();
  services.labels = label_place();
  services.skin = skin_place();
  services.show_highscores = [this] { show_highscores(); };
  services.show_challenges = [this] { show_challenges(); };
  services.show_settings = [this] { show_settings(false); };
  services.show_updates = [this] { show_updates(); };
  // Every poll of the home page refreshes the status (the automatic install request with it).
  services.update_ready = [this] {
    // The status is read again before the badge is judged; the other way round, the badge would
    // lag one poll behind.
    refresh_updates();
    return update_badge_visible(updates_.status());
  };
  services.refresh_updates = [this] { refresh_updates(); };
  services.request_home_start = [this](engine::Control* home) {
    home_start_.request(home, *page_);
  };
  services.layout = [this] { layout_frontend(); };
  // The themed homes are tried in order, and the first to return true has built the page. False
  // means none took it, which leaves the standard home to the caller.
  services.themed_home = [homes = themed_homes_](const HomeServices& s) {
    for (const ThemedHome& home : homes) {
      if (home && home(s)) return true;
    }
    return false;
  };
  // The pencil look's drawn wordmark, in the pencil or the ballpoint of the session.
  services.pencil.wordmark = [](int style) { return themes::PencilHud::wordmark(themes::is_pen(style)); };
  return services;
}

void FrontEndShell::show_highscores() {
  // A request made while the shell is busy is dropped, not remembered. The other page openers with
  // this check do the same.
  if (view_.is_shell_busy()) return;
  clear_frontend_page("scores", "Highscores");
  HighScoresPage scores;
  scores.page = page_;
  scores.buttons = button_kit();
  scores.labels = label_place();
  scores.colors = shell_colors();
  scores.runs = view_.records().score_records;
  scores.start = [this] { shell_.request_start(); };
  build_high_scores(scores);
}

// Has to be called after clear_frontend_page, since the glyph place copies the route.
AchievementPages FrontEndShell::achievement_pages() {
  AchievementPages pages;
  pages.page = page_;
  pages.buttons = button_kit();
  pages.glyphs = glyph_place();
  pages.labels = label_place();
  pages.colors = shell_colors();
  pages.progress = view_.records().achievements;
  pages.show_home = [this] { shell_.go_home(); };
  pages.show_challenges = [this] { show_challenges(); };
  pages.show_levels = [this](int category) { show_achievement_levels(category); };
  return pages;
}

void FrontEndShell::show_challenges() {
  if (view_.is_shell_busy()) return;
  clear_frontend_page("challenges");
  build_achievements_page(achievement_pages());
}

void FrontEndShell::show_achievement_levels(int category) {
  // The category indexes the achievements table below, so a negative value or one equal to the
  // count is refused before the current page is cleared.
  if (view_.is_shell_busy() || category < 0 || category >= board::ACHIEVEMENT_CATEGORY_COUNT) {
    return;
  }
  clear_frontend_page("achievement_levels",
                      board::ACHIEVEMENTS[std::size_t(category)].name);
  build_achievement_levels_page(achievement_pages(), category);
}

void FrontEndShell::show_loading() {
  clear_frontend_page("loading");
  const float height = frontend_page_height("loading", false);
  // The box is 80 high and starts 40 above the 45 % mark, so the line is centred on it: on a page
  // 1000 high the box runs from 410 to 490 around 450.
  engine::Label* line = label(*page_, "Gleich geht’s los …", {{40, height * 0.45f - 40}, {640, 80}},
                              34, shell_colors().ink);
  line->set_name("LoadingLabel");
}

void FrontEndShell::show_settings(bool from_game) {
  if (view_.is_shell_busy()) return;
  clear_frontend_page("settings");
  SettingsPageServices services;
  services.view = &view_;
  services.shell = &shell_;
  services.settings = &settings_;
  services.components = &components_;
  services.page = page_;
  services.buttons = button_kit();
  services.glyphs = glyph_place();
  services.labels = label_place();
  services.add_developer_access = [this](engine::Control& page) {
    // The zone is null in a build without the developer tools, and then nothing is connected.
    if (SecretDeveloperAccess* zone = add_secret_developer_access(page)) {
      zone->unlocked.connect([this] { open_secret_developer_tools(); });
    }
  };
  services.show_development_data = [this] { show_development_data_page(false); };
  services.ask_progress_reset = [this] { ask_progress_reset(); };
  build_settings_page(services, from_game);
  // The recorder's answer relabels the data button while it is there.
  if (auto* data = dynamic_cast<engine::Button*>(page_->find_child("DevelopmentData", false))) {
    components_.recorder.get().consent_answered().connect(data, [this, data] {
      data->set_text(development_data_button_text(view_, components_.recorder.get()));
    });
  }
  layout_frontend();
}

// --- the development-data choice ---

void FrontEndShell::show_development_data_page(bool first_prompt) {
  // A developer build asks the recorder's consent instead; it has no uploader.
  if (!components_.recorder.is_null()) {
    components_.recorder.get().ask_consent();
    return;
  }
  if (view_.is_shell_busy()) return;
  // Stored only after the busy check, so a refused call leaves the flag alone. The flag decides
  // where an answer leads: home after the first prompt, otherwise the settings.
  first_development_data_prompt_ = first_prompt;
  clear_frontend_page("data_privacy");
  ConsentPageServices services;
  services.page = page_;
  services.buttons = button_kit();
  services.labels = label_place();
  services.choose = [this](std::string_view choice) { choose_development_data(choice); };
  build_consent_page(services);
  layout_frontend();
}

void FrontEndShell::choose_development_data(std::string_view choice) {
  // Stored and applied to the uploader even when the save fails (the notice tells).
  settings_.set_development_data_choice(choice);
  if (first_development_data_prompt_) {
    // Cleared before leaving, so an answer given later from the settings page returns there.
    first_development_data_prompt_ = false;
    shell_.go_home();
  } else {
    show_settings(false);
  }
}

void FrontEndShell::leave_development_data_settings() {
  // Leaving without ever having answered counts as "no" and is stored, so at the first prompt back
  // leads to the home page. With an earlier answer, back changes nothing and shows the settings.
  if (view_.records().development_data_choice.empty()) {
    choose_development_data("no");
  } else {
    show_settings(false);
  }
}

// --- the progress reset ---

void FrontEndShell::ask_progress_reset() {
  // A reset starts only from the settings page opened outside a round, and only while no earlier
  // request is open, so a double press cannot stack two dialogs.
  if (view_.is_settings_from_game() || frontend_route_ != "settings" ||
      progress_reset_stage_ != 0 || reset_dialog_ != nullptr) {
    return;
  }
  reset_confirmation(1);
}

// The stage is 0 with no reset under way, 1 at the first question and 2 at the second. Confirming
// twice goes 0, 1, 2 and then on to perform_progress_reset; cancelling at either question returns
// to 0.
void FrontEndShell::reset_confirmation(int stage) {
  progress_reset_stage_ = stage;
  auto modal = std::make_unique<ProgressResetModal>(stage);
  // The plain pointer is taken before ownership moves to the tree, and the handlers use it to
  // recognise their own dialog.
  ProgressResetModal* dialog = modal.get();
  dialog->canceled.connect(dialog, [this] { cancel_progress_reset(); });
  dialog->confirmed.connect(dialog, [this, dialog, stage] {
    // A press on a dialog whose stage has passed does nothing.
    if (progress_reset_stage_ != stage || reset_dialog_ != dialog) return;
    // Cleared before the next stage opens, because reset_confirmation(2) stores the new dialog in
    // the same member; clearing it afterwards would lose that one.
    reset_dialog_ = nullptr;
    dialog->set_visible(false);
    dialog->queue_free();
    if (stage == 1) {
      reset_confirmation(2);
    } else {
      perform_progress_reset();
    }
  });
  reset_dialog_ = add_child(std::move(modal));
  reset_dialog_->prepare(button_kit());
  if (laid_out_) reset_dialog_->layout(layout_.safe, layout_.viewport);
}

void FrontEndShell::cancel_progress_reset() {
  // The stage returns to 0 even when no dialog is left, so a later request is not blocked by
  // ask_progress_reset.
  progress_reset_stage_ = 0;
  if (reset_dialog_ == nullptr) return;
  reset_dialog_->set_visible(false);
  reset_dialog_->queue_free();
  reset_dialog_ = nullptr;
}

void FrontEndShell::perform_progress_reset() {
  // Only the second confirmation may get this far. The stage is cleared before the save, so the
  // player can ask again after a failure.
  if (progress_reset_stage_ != 2) return;
  progress_reset_stage_ = 0;
  // On success the game wipes its memory and shows the home page; on failure nothing changed.
  if (!settings_.perform_progress_reset()) show_progress_reset_failure();
}

void FrontEndShell::show_progress_reset_failure() {
  auto box = std::make_unique<engine::MessageDialog>();
  box->set_name("ResetFailed");
  engine::MessageDialog* dialog = frontend_->add_child(std::move(box));
  // The box must react during a pause too, or it could not be closed.
  dialog->set_process_mode(engine::ProcessMode::Always);
  dialog->set_title("Zurücksetzen fehlgeschlagen");
  dialog->set_text(
      "Der Fortschritt konnte nicht gespeichert werden. Bitte erneut versuchen.");
  dialog->set_cancel_text("");
  // Confirming and cancelling both just remove the box. The pointer is captured by value, so the
  // handlers stay valid after this method returns.
  const auto remove = [dialog] { dialog->queue_free(); };
  dialog->confirmed.connect(dialog, remove);
  dialog->canceled.connect(dialog, remove);
  dialog->popup();
}

engine::MessageDialog* FrontEndShell::progress_reset_failure() const {
  return dynamic_cast<engine::MessageDialog*>(frontend_->find_child("ResetFailed", false));
}

// --- the updates ---

void FrontEndShell::show_updates() {
  if (view_.is_shell_busy()) return;
  clear_frontend_page("updates");
  UpdatesPageServices services;
  services.page = page_;
  services.buttons = button_kit();
  services.labels = label_place();
  const std::string version = engine::engine_version();
  services.app_version = version;
  services.primary_action = [this] {
    if (updates_.plugin() == nullptr) return;
    const UpdateStatus& status = updates_.status();
    // The furthest step wins: a status both ready and available installs, one that is only
    // available downloads, and with neither the button checks for updates.
    updates_.call(status.ready ? "install_ready"
                               : status.available ? "download_now" : "check_now");
    refresh_updates();
  };
  services.toggle_notifications = [this] {
    if (updates_.plugin() == nullptr) return;
    // The new value is the opposite of the last status read; the refresh after it reads back what
    // the plugin now reports and updates the page.
    updates_.call("set_enabled", !updates_.status().enabled);
    refresh_updates();
  };
  services.toggle_wifi = [this] {
    if (updates_.plugin() == nullptr) return;
    updates_.call("set_wifi_only", !updates_.status().wifi_only);
    refresh_updates();
  };
  // The next poll picks up what the player changes there.
  services.open_permissions = [this] { updates_.call("open_notification_settings"); };
  services.back = [this] { shell_.go_home(); };
  services.refresh = [this] { refresh_updates(); };
  build_updates_page(services);
  // The refresh writes the status into the page's controls, so it has to follow the build.
  refresh_updates();
  layout_frontend();
}

bool FrontEndShell::development_data_choice_made() const {
  // With a recorder its own consent counts, because the development-data page is never shown then;
  // otherwise the stored choice does. An empty string means not answered yet.
  if (!components_.recorder.is_null()) return !components_.recorder.get().consent().empty();
  return !view_.records().development_data_choice.empty();
}

void FrontEndShell::refresh_updates() {
  // 1. A poll of a page that was replaced changes nothing.
  if (frontend_route_ != "home" && frontend_route_ != "updates") return;
  // 2.
  const UpdateStatus& status = updates_.read_status();
  const bool plugin_present = updates_.plugin() != nullptr;
  // 3. Once per ready version, only while the player is on a page and has made the data
  // choice.
  if (plugin_present && view_.app_in_foreground() && view_.shell_mode() == "home" &&
      !view_.is_shell_busy() && is_front_end_visible() && development_data_choice_made() &&
      status.ready) {
    updates_.request_install_once();
  }
  // 4. The badge of whichever home page shows; the last path that exists wins.
  if (frontend_route_ == "home") {
    engine::Control* badge = nullptr;
    for (const char* path : {"Settings/UpdateBadge", "RetroHome/Settings/UpdateBadge",
                             "PlushHome/Settings/UpdateBadge", "LumenHome/Settings/UpdateBadge"}) {
      if (auto* found = page_->get_node_as<engine::Control>(path)) badge = found;
    }
    // A home page may have no badge at any of these paths; then there is nothing to switch.
    if (badge != nullptr) badge->set_visible(update_badge_visible(status));
    return;
  }
  // 5. - 8.
  apply_update_status(*page_, status, plugin_present);
}

bool FrontEndShell::close_dialog() {
  // True tells the caller that the back request was used up by closing the dialog. It counts as a
  // cancel, so confirming must start again at stage 1.
  if (progress_reset_stage_ == 0 && reset_dialog_ == nullptr) return false;
  cancel_progress_reset();
  return true;
}

void FrontEndShell::hide_pages() {
  frontend_->hide();
  // The route stays as it was, but the root is now hidden, so this call turns the glass and its
  // costly screen copy off.
  update_pause_glass();
}

bool FrontEndShell::navigate_back() {
  // False leaves the request to the caller because no menu page is showing; every visible page
  // takes it, even where nothing happens.
  if (!is_front_end_visible()) return false;
  if (frontend_route_ == "settings") {
    shell_.settings_back();
  } else if (frontend_route_ == "data_privacy") {
    // Back on the consent page also has to settle an unanswered question, so it does not go
    // straight to the settings.
    leave_development_data_settings();
  } else if (frontend_route_ == "achievement_levels") {
    show_challenges();
  } else if (frontend_route_ == "updates" || frontend_route_ == "scores" ||
             frontend_route_ == "challenges") {
    shell_.go_home();
  }
  // On every other page (home, loading) the request ends here.
  return true;
}

}  // namespace shell

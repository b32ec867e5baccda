#pragma once
// The front end: every menu page is built in code into one shared page control, one page at a
// time, inside a frame that fits it to the display. The frame, on its own drawing layer (70)
// that keeps running while the game is paused:
//
//   frontend              the root; stops the pointer; shown by every page build
//     ShellBackdrop       the calm backdrop behind the pages
//     HomeLightStage      the look's themed background behind the home page
//     PauseScreenCopy     the screen copied for the pause glass (only while it shows)
//     PauseGlass          the blurred round behind the in-game settings
//     MenuScroll          scrolls pages taller than the safe area (wheel and drag)
//       content           as tall as the page at its scale
//         page            720 page units wide; every page control is its child
//
// Starting a page for a route frees the old page whole; rebuilding the current route keeps the
// scroll offset, another route starts at the top. The result screen lies on a layer of its own
// above (80).

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/canvas_item.hpp"
#include "engine/render/containers.hpp"
#include "engine/render/label.hpp"
#include "engine/render/screen_copy.hpp"
#include "engine/render/simple_controls.hpp"
#include "game/style/ui_tokens.hpp"
#include "play/front_end.hpp"
#include "play/play_context.hpp"
#include "shell/kit/button_glyphs.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/achievements/achievement_pages.hpp"
#include "shell/achievements/achievement_toast.hpp"
#include "shell/home/home_atmosphere.hpp"
#include "shell/home/home_page.hpp"
#include "shell/home/home_start.hpp"
#include "shell/kit/panels.hpp"
#include "shell/page_frame.hpp"
#include "shell/result/result_overlay.hpp"
#include "shell/kit/shell_backdrop.hpp"
#include "shell/settings/progress_reset_modal.hpp"
#include "shell/updates/update_bridge.hpp"

namespace engine {
class MessageDialog;
class ShaderMaterial;
}

namespace shell {

class SecretDeveloperAccess;

inline constexpr float PAUSE_GLASS_TINT_OPACITY = 0.28f;

// The glass shows behind the settings page opened from a running round, never in the pencil
// look, and only while the front end shows.
bool pause_glass_active(int look_id, bool settings_from_game, std::string_view route,
                        bool front_end_visible);

class FrontEndShell final : public engine::CanvasLayer, public play::FrontEnd {
 public:
  static constexpr int LAYER = 70;
  static constexpr int RESULT_LAYER = 80;
  static constexpr std::string_view PAUSE_GLASS_SHADER = "shell/pause_glass";

  explicit FrontEndShell(const play::PlayContext& context);
  ~FrontEndShell() override;

  // --- the seam ---
  void show_home() override;
  void show_loading() override;
  void show_settings(bool from_game) override;
  void hide_pages() override;
  // The route of the page shown; empty while the front end is hidden.
  std::string route() const override;
  void show_result(const play::ResultScreen& result) override;
  bool has_result() const override { return result_ != nullptr; }
  void clear_result() override;
  void disable_result_action() override;
  bool result_action_focused() const override;
  bool close_dialog() override;
  bool navigate_back() override;
  // `_show_development_data_settings`; in a developer build the recorder asks its own consent.
  void show_development_data_page(bool first_prompt) override;
  void relayout(const play::FrontEndLayout& layout) override;
  // The game's own warning when the records file could not be read or written: one plain line
  // at the top of the screen, over the pages and the play screen alike, gone after
  // NOTICE_SECONDS; a new notice replaces the one showing.
  void show_notice(std::string_view text) override;
  // The toast under the board; a round start hides it, a look switch restyles it.
  void show_achievement_feedback(const std::vector<board::AchievementUnlock>& unlocked) override;
  void round_reset() override;
  void look_changed(const play::LookChanged&) override;
  AchievementToast* achievement_toast() const { return toast_; }
  static constexpr double NOTICE_SECONDS = 4.0;
  // The notice showing, in the interface language; empty while none shows.
  std::string notice() const;

  // A look's own home page, asked before the default page is built (the first that builds
  // wins); the game node adds the looks that bring one.
  void add_themed_home(ThemedHome home) { themed_homes_.push_back(std::move(home)); }
  // A look's own picture behind its result screen, asked in the order added (the first answer
  // wins); the game node adds the looks that bring one.
  void add_result_art(ThemedResultArt art) { result_arts_.push_back(std::move(art)); }

  // --- the page frame ---
  // Starts the page of `route`: empties the page, shows the front end, configures the backdrop
  // (the look's palette, moving, on the loading page only), adds the back button `PageBack`
  // and the heading when `heading` is given, and lays the front end out.
  void clear_frontend_page(std::string_view route, std::string_view heading = {});
  void layout_frontend();
  // `_show_highscores`: the high scores page; refused while the shell is busy.
  void show_highscores();
  // `_show_challenges`: the achievements page; `_show_achievement_levels`: the level page of
  // one category (nothing outside 0 to 4). Both refused while the shell is busy.
  void show_challenges();
  void show_achievement_levels(int category);
  void update_pause_glass();
  const std::string& frontend_route() const { return frontend_route_; }
  bool is_front_end_visible() const;

  engine::Control* frontend() const { return frontend_; }
  engine::Control* frontend_page() const { return page_; }
  engine::Control* frontend_content() const { return content_; }
  engine::ScrollContainer* frontend_scroll() const { return scroll_; }
  ShellBackdrop* frontend_background() const { return backdrop_; }
  HomeAtmosphere* home_atmosphere() const { return home_atmosphere_; }
  engine::ScreenCopy* pause_copy() const { return pause_copy_; }
  engine::ColorRect* pause_glass() const { return pause_glass_; }
  const FrontEndGeometry& geometry() const { return geometry_; }
  // The tap zone of the settings page shown, if any.
  SecretDeveloperAccess* developer_access() const;

  // --- the development-data choice ---
  // True while the consent page shows because start-up found no stored choice.
  bool first_development_data_prompt() const { return first_development_data_prompt_; }
  // Back on the consent page: "no" when nothing was chosen yet, else the settings page.
  void leave_development_data_settings();

  // --- the progress reset ---
  // The settings page's reset button: refused from a round, off the settings page, while a
  // reset is under way or a dialog is still there.
  void ask_progress_reset();
  void cancel_progress_reset();
  int progress_reset_stage() const { return progress_reset_stage_; }
  ProgressResetModal* progress_reset_dialog() const { return reset_dialog_; }
  // The box that tells a wipe could not be written, while it shows.
  engine::MessageDialog* progress_reset_failure() const;

  // --- the updates ---
  // `_show_updates`: refused while the shell is busy.
  void show_updates();
  // `_refresh_updates`: on the home and the updates page only; reads the plugin's report, asks
  // for the automatic install where allowed, and shows the badge or the page's state.
  void refresh_updates();
  const UpdateBridge& update_bridge() const { return updates_; }
  // Whether the development-data choice (in a developer build, the recorder's) was made.
  bool development_data_choice_made() const;

  // --- the kit as the pages use it ---
  game::UiTokens ui_tokens() const;
  game::ShellColors shell_colors() const;
  ButtonKit button_kit() const;
  GlyphPlace glyph_place() const;
  LabelPlace label_place() const;
  MenuPressButton* shell_button(engine::Control& parent, std::string_view title, engine::Rect2 rect,
                                std::function<void()> action, bool primary = false,
                                int text_size = 28);
  engine::Label* label(engine::Control& parent, std::string_view value, engine::Rect2 rect,
                       float font_size, engine::Color tint = {1, 1, 1, 1}, bool centered = true);

  // The result screen showing, if any.
  ResultOverlay* result_overlay() const { return result_; }
  engine::Button* play_again_button() const { return result_ ? result_->replay() : nullptr; }
  // The start from the home page (its heart's landing wait).
  HomeStart& home_start() { return home_start_; }

 protected:
  void _process(double delta) override;

 private:
  void create_frontend();
  void layout_notice();
  void configure_backdrop(std::string_view route);
  // `_layout_home_stage`: shows and configures the themed background on the home page (and on
  // the pencil look's loading page) over the whole visible screen.
  void layout_home_stage();
  void open_secret_developer_tools();
  HomeServices home_services();
  SkinPlace skin_place() const;
  AchievementPages achievement_pages();
  void choose_development_data(std::string_view choice);
  void reset_confirmation(int stage);
  void perform_progress_reset();
  void show_progress_reset_failure();

  const play::PlayView& view_;
  play::ShellCommands& shell_;
  play::SettingsCommands& settings_;
  play::Components& components_;
  std::vector<ThemedHome> themed_homes_;
  std::vector<ThemedResultArt> result_arts_;

  play::FrontEndLayout layout_;
  bool laid_out_ = false;
  FrontEndGeometry geometry_;
  std::string frontend_route_ = "home";

  engine::Control* frontend_ = nullptr;
  AchievementToast* toast_ = nullptr;  // a child of the game node, on the play screen
  ShellBackdrop* backdrop_ = nullptr;
  HomeAtmosphere* home_atmosphere_ = nullptr;
  engine::ScreenCopy* pause_copy_ = nullptr;
  engine::ColorRect* pause_glass_ = nullptr;
  std::shared_ptr<engine::ShaderMaterial> glass_material_;
  engine::ScrollContainer* scroll_ = nullptr;
  engine::Control* content_ = nullptr;
  engine::Control* page_ = nullptr;

  engine::Control* notice_ = nullptr;
  engine::Label* notice_label_ = nullptr;
  double notice_left_ = 0.0;

  HomeStart home_start_;

  engine::CanvasLayer* result_layer_ = nullptr;
  ResultOverlay* result_ = nullptr;

  UpdateBridge updates_;
  bool first_development_data_prompt_ = false;
  int progress_reset_stage_ = 0;
  ProgressResetModal* reset_dialog_ = nullptr;
};

}  // namespace shell

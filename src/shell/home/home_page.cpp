/*
 * Builds the default home page as children of an emptied page, unless the look's own builder takes
 * the job. Colours, tile look and motion setting are read once from the view and the skin, so a
 * change shows after the next build. The children are added from back to front, and the still
 * pictures come last because they look up finished parts by name. A press on play calls the start
 * request handed in; the landing heart later calls back into the impact function here, which
 * sounds, vibrates and pulses the button. Both ways out of the build end with the layout call.
 */
#include "shell/home/home_page.hpp"

#include <algorithm>
#include <cctype>

#include "engine/render/containers.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/time/tween.hpp"
#include "feedback/nodes/pulse_control.hpp"
#include "game/tiles/board_tile.hpp"
#include "game/tiles/tile_look.hpp"
#include "shell/home/brand_menu_art.hpp"
#include "shell/home/home_mosaic.hpp"
#include "shell/home/home_still_pictures.hpp"
#include "shell/home/home_wordmark.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "shell/kit/update_screen_poll.hpp"
#include "shell/text/interface_language.hpp"
#include "themes/art/shared/home_drift.hpp"
#include "themes/bleistift/pen_style.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace shell {
namespace {

constexpr int kPencilLook = themes::PaperTheme::ID;
// The badge is a child of the settings card, so it moves with the card and is owned by it; the
// pointer returned is a borrowed one. It starts hidden until the first refresh decides, and
// ignores the mouse so that a press on it still reaches the card.
engine::Panel* add_update_badge(engine::Control& settings) {
  auto badge = std::make_unique<engine::Panel>();
  badge->set_name("UpdateBadge");
  auto style = style_box(engine::Color::hex_rgb(0xF12D4C), 12, {1, 1, 1, 1}, 2);
  badge->set_style(style);
  badge->set_position({113, 8});
  badge->set_size({23, 23});
  badge->set_mouse_filter(engine::MouseFilter::Ignore);
  badge->hide();
  return settings.add_child(std::move(badge));
}

// The score is turned into text once, here, so a new best score needs a rebuilt page. The row
// spans x 140 to 580, which centres it on x 360 like the play button (86 + 548 / 2).
void add_best_row(const HomeServices& services, const game::UiTokens& tokens) {
  auto row = std::make_unique<engine::HBoxContainer>();
  row->set_name("HomeBest");
  row->set_separation(12);
  row->set_alignment(engine::BoxAlignment::Center);
  row->set_mouse_filter(engine::MouseFilter::Ignore);
  engine::HBoxContainer* best = services.page->add_child(std::move(row));
  best->set_position({140, 623});
  best->set_size({440, 60});
  auto crown = std::make_unique<MinimalIcon>("crown");
  crown->set_name("HomeCrown");
  crown->set_tint(tokens.ink);
  crown->set_custom_minimum_size({41, 56});
  crown->set_mouse_filter(engine::MouseFilter::Ignore);
  best->add_child(std::move(crown));
  // Plain digits, without the result screen's thousands mark.
  engine::Label* score = make_label(*best, std::to_string(services.view->high_score()), {}, 38,
                                    tokens.ink, true, services.labels);
  score->set_name("HomeBestScore");
}

}  // namespace

// Trims from both ends and keeps blanks inside: "  Ab c " gives "Ab c". For an empty or all-blank
// name the forward search stops at the end and the backward one at the beginning, so `first >=
// last` holds and the built-in name is returned.
std::string brand_name(std::string_view game_name) {
  // `isspace` is undefined for negative values, and the bytes of a non-ASCII name can be negative
  // as plain `char`, hence the cast.
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  const auto first = std::find_if_not(game_name.begin(), game_name.end(), blank);
  // `base()` of the reverse iterator points one past the last non-blank character, which is the
  // end the string constructor wants.
  const auto last = std::find_if_not(game_name.rbegin(), game_name.rend(), blank).base();
  if (first >= last) return std::string(BUILT_IN_BRAND_NAME);
  return std::string(first, last);
}

void home_button_style(engine::Button& button, const SkinPlace& place, bool primary,
                       float surface_radius) {
  const game::UiTokens& tokens = place.tokens;
  const engine::Color fill = primary ? tokens.button : tokens.card;
  const engine::Color ink = primary ? tokens.button_ink : tokens.ink;
  engine::ButtonStyles& styles = button.styles();
  styles.focus = button_focus_style(ink, 24);
  // One ink for all six states, so the text keeps its colour through hover, press, focus and
  // disabling. Whoever wants other text colours must set them after this function, as the
  // ballpoint updates button does.
  styles.font_color = styles.font_hover_color = styles.font_pressed_color =
      styles.font_hover_pressed_color = styles.font_focus_color = styles.font_disabled_color = ink;
  butter_skin(button, place, fill, surface_radius);
}

// Sound and vibration come before the reduced-motion check, so they happen in either case; the
// check holds back the pulse alone. With neither a button nor a page that has `StartGame`, the
// pulse is skipped too.
void home_heart_impact(const play::PlayView& view, play::Components& components,
                       engine::Control* page, engine::Control* button) {
  // The sound seam stays silent while muted and makes no player then.
  components.sound.get().home_impact();
  components.haptics.get().pulse(HOME_IMPACT_HAPTIC_MS);
  if (button == nullptr && page != nullptr) {
    button = dynamic_cast<engine::Control*>(page->find_child("StartGame", false));
  }
  if (button == nullptr || view.reduced_motion()) return;
  // The press squash may still be springing back; the impact's pulse takes over from it.
  if (auto* pressable = dynamic_cast<MenuPressButton*>(button); pressable && pressable->press_tween) {
    // Stopped before the pulse starts, so that the old squash does not go on animating the button
    // alongside it. The handle is cleared as well, so it no longer refers to a dead tween.
    pressable->press_tween->kill();
    pressable->press_tween.reset();
  }
  feedback::pulse_control(*button, HOME_IMPACT_PULSE);
}

// `services.view`, `page` and `components` are used without a null check and must be set. The page
// is expected to be empty, since parts are found again by name. `services` itself may go after the
// build, which is why the callbacks that run later copy what they need from it.
void build_home_identity(const HomeServices& services) {
  // 1. - 3. A look's own home page, laid out like the default one.
  if (services.themed_home && services.themed_home(services)) {
    if (services.layout) services.layout();
    return;
  }
  const play::PlayView& view = *services.view;
  engine::Control& page = *services.page;
  const themes::BoardLook& look = view.board_look();
  const int look_id = view.look_id();
  const bool reduce = view.reduced_motion();
  const game::UiTokens& tokens = services.skin.tokens;
  const bool paper = look_id == kPencilLook;
  const bool ballpoint = paper && services.skin.ballpoint;
  const game::TileLook tile_look = game::TileLook::from(look, look_id);
  // The tile look is captured by value, so the maker stays usable if the drift or the heart keeps
  // it beyond this call.
  const auto make_tile = [tile_look](engine::Color tint) -> std::unique_ptr<engine::Control> {
    return game::make_square(tint, true, tile_look);
  };
  const std::string brand = brand_name(services.game_name);

  // 6. Wordmark, behind it the drifting tiles (not on paper).
  std::shared_ptr<engine::Texture> drawn =
      paper && services.pencil.wordmark ? services.pencil.wordmark(view.pencil_style()) : nullptr;
  // `drawn` is null for any look but the pencil one, without a wordmark hook, or when the hook
  // returns nothing. A pencil page without drawn art therefore still gets the butter wordmark, but
  // neither drift nor recolouring.
  if (drawn) {
    create_home_wordmark(page, std::move(drawn), brand);
  } else {
    if (!paper) {
      auto drift = std::make_unique<themes::ButterHomeDrift>();
      drift->set_name("ButterDrift");
      page.add_child(std::move(drift))->configure(look, look_id, reduce, make_tile);
    }
    engine::TextureRect* wordmark = create_home_wordmark(page, butter_wordmark(), brand);
    if (!paper) install_wordmark_theme(*wordmark, look, look_id, tokens);
  }

  // 7. The heart.
  auto heart = std::make_unique<HomeMosaic>();
  HomeMosaic* mosaic = page.add_child(std::move(heart));
  // The heart's `CENTER` of (264, 138) lands at (360, 462) on the page, on the same vertical
  // middle line as the play button.
  mosaic->set_position({96, 324});
  mosaic->set_size({528, 280});
  const play::PlayView* view_ptr = &view;
  play::Components* components = services.components;
  engine::Control* page_ptr = &page;
  // The impact callback names no button because `StartGame` does not exist yet at this point; it
  // is looked up on the page when the impact fires. The raw pointers it holds mean that view,
  // components and page must outlive the heart's callback.
  mosaic->configure(
      look, look_id, reduce, make_tile,
      [view_ptr, components, page_ptr] { home_heart_impact(*view_ptr, *components, page_ptr); },
      view.pencil_style());

  // 8.
  add_best_row(services, tokens);

  // 9. The play button.
  const auto start = services.request_home_start;
  // The press passes null as the home, which makes the start request search the front-end page
  // itself. `start` is a copy, and an empty one turns the press into a no-op.
  MenuPressButton* play = shell_button(
      page, "", {{86, 724}, {548, 214}}, [start] { if (start) start(nullptr); }, services.buttons,
      true, 38);
  play->set_name("StartGame");
  // The button has no text of its own, so the tooltip and the accessibility name are what tells
  // its purpose in words.
  play->set_tooltip_text(ui_text("Spielen"));
  play->set_accessibility_name(ui_text("Spielen"));
  home_button_style(*play, services.skin, true);
  // The glyph is centred across the button: (548 - 144) / 2 = 202.
  butter_glyph(*play, "play", {202, 36}, {144, 144}, services.glyphs);

  // 10. The cards.
  const HomeButtonStyle style = [&services](engine::Button& button, bool primary, float radius) {
    home_button_style(button, services.skin, primary, radius);
  };
  // The three cards are 154 wide and 209 apart, leaving gaps of 55; from 74 to 646 they are
  // centred on x 360 as well. The names "Highscores", "Challenges" and "Settings" are those
  // `HomeStart` looks up to disable the buttons during the landing, so they must change together.
  MenuPressButton* scores =
      butter_home_card(page, "Highscores", "Highscores", {74, 972}, "crown",
                       services.show_highscores, services.buttons, services.glyphs, style);
  MenuPressButton* awards =
      butter_home_card(page, "Erfolge", "Challenges", {283, 972}, "award",
                       services.show_challenges, services.buttons, services.glyphs, style);
  MenuPressButton* settings =
      butter_home_card(page, "Einstellungen", "Settings", {492, 972}, "gear",
                       services.show_settings, services.buttons, services.glyphs, style);

  // 11. The pencil look's drawn home icons.
  if (paper) {
    apply_paper_home_icon(*play, paper_home_texture("play", ballpoint));
    apply_paper_home_icon(*settings, paper_home_texture("settings", ballpoint));
    apply_paper_home_icon(*scores, paper_home_texture("scores", ballpoint));
    apply_paper_home_icon(*awards, paper_home_texture("awards", ballpoint));
  }

  // 12. The updates button, set back to its own height after the frame's minimum.
  MenuPressButton* updates = shell_button(page, "Updates", {{249, 1149}, {222, 62}},
                                          services.show_updates, services.buttons, false, 22);
  updates->set_name("HomeUpdates");
  updates->set_size({222, 62});
  home_button_style(*updates, services.skin);
  // The drawn ballpoint picture takes the place of the label, so the text stays set but is painted
  // fully transparent. This has to follow `home_button_style`, which would otherwise write the ink
  // back into the same six colours.
  if (ballpoint) {
    apply_paper_home_icon(*updates, paper_home_texture("updates", true));
    engine::ButtonStyles& styles = updates->styles();
    const engine::Color clear{0, 0, 0, 0};
    styles.font_color = styles.font_hover_color = styles.font_pressed_color =
        styles.font_hover_pressed_color = styles.font_focus_color = styles.font_disabled_color =
            clear;
  }

  // 13. - 14.
  engine::Panel* badge = add_update_badge(*settings);
  const auto update_ready = services.update_ready;
  engine::WeakRef<engine::Panel> badge_ref(badge);
  // The weak reference covers a refresh that runs after the badge is gone. Without an
  // `update_ready` function the badge stays hidden.
  const auto refresh = [badge_ref, update_ready] {
    if (engine::Panel* shown = badge_ref.get()) shown->set_visible(update_ready && update_ready());
  };
  page.add_child(std::make_unique<UpdateScreenPoll>(refresh));
  // Run once by hand, so the badge is right at once, whenever the poll first runs.
  refresh();

  // The wordmark and the buttons' skins and glyphs rest but for a press or a hover.
  if (!paper) {
    HomeStillPictures* stills = page.add_child(std::make_unique<HomeStillPictures>());
    // The wordmark has no focus owner, and the final `true` keeps it live whenever the page is
    // drawn at a scale other than exactly 1.
    stills->keep({dynamic_cast<engine::Control*>(page.find_child("HomeWordmark", false))}, nullptr,
                 true);
    for (engine::Control* button :
         std::initializer_list<engine::Control*>{play, scores, awards, settings, updates}) {
      // A button without one of these two children passes null for it, which `keep` drops. Naming
      // the button as focus owner keeps its parts live while it has the focus.
      stills->keep({dynamic_cast<engine::Control*>(button->find_child("ButterSurface", false)),
                    dynamic_cast<engine::Control*>(button->find_child("SculptedGlyph", false))},
                   button);
    }
  }

  // 15.
  if (services.layout) services.layout();
}

}  // namespace shell

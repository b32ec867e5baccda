/*
 * Builds the home page once as a tree of controls under the services' page, at fixed places on a
 * 720 by 1280 sheet. Small helpers make the pictures, captions and picture buttons, and each hands
 * ownership to its parent and works on through plain pointers. Controls are added from back to
 * front. The handlers run long after the build has returned, so they hold copies of the service
 * callbacks, while the view, the components and the page are held by pointer and must outlive the
 * controls.
 */
#include "themes/pluesch/home/plush_home.hpp"

#include <string>

#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/style_box.hpp"
#include "game/style/interface_font.hpp"
#include "game/tiles/board_tile.hpp"
#include "shell/home/home_mosaic.hpp"
#include "shell/icons/menu_glyphs.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "shell/kit/menu_buttons.hpp"
#include "shell/kit/panels.hpp"
#include "shell/text/interface_language.hpp"
#include "shell/kit/update_screen_poll.hpp"
#include "themes/pluesch/stage/plush_tiles.hpp"

namespace themes::plush {

namespace {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

constexpr Vector2 PAGE_SIZE{720, 1280};
constexpr Color WORDMARK_INK = Color::hex_rgb(0xFFF7EF);
constexpr Color WORDMARK_OUTLINE = Color::hex_rgb(0xC83B83);
constexpr Color WORDMARK_SHADOW = Color::hex_rgba(0x78315580);
constexpr Color BEST_INK = Color::hex_rgb(0x8F2A63);
constexpr Color PLAY_INK = Color::hex_rgb(0x9C2E6F);
constexpr Color CARD_ICON_INK = Color::hex_rgb(0xFFF8EF);
constexpr Color CAPTION_INK = Color::hex_rgb(0x792D59);

// The rect sets the size, not the texture, and the mouse passes through, so a picture laid on a
// button doesn't swallow its clicks. The parent owns the picture; the returned pointer is good for
// as long as it stays in the tree.
engine::TextureRect* image(engine::Control& parent, std::string_view asset, Rect2 rect) {
  auto picture = std::make_unique<engine::TextureRect>();
  picture->set_name(std::string(asset));
  picture->set_texture(PlushArt::texture(asset));
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::Scale);
  picture->set_mouse_filter(engine::MouseFilter::Ignore);
  picture->set_position(rect.position);
  picture->set_size(rect.size);
  return parent.add_child(std::move(picture));
}

engine::Label* label(engine::Control& parent, std::string_view text, Rect2 rect, float font_size,
                     Color ink) {
  auto caption = std::make_unique<engine::Label>(text);
  caption->set_horizontal_alignment(engine::HorizontalAlignment::Center);
  caption->set_vertical_alignment(engine::VerticalAlignment::Center);
  // With no interface font to hand, the label keeps the font it has by default.
  if (auto font = game::interface_font()) caption->set_font_override(font);
  caption->set_font_size(font_size);
  caption->set_font_color(ink);
  caption->set_mouse_filter(engine::MouseFilter::Ignore);
  caption->set_position(rect.position);
  caption->set_size(rect.size);
  return parent.add_child(std::move(caption));
}

// A picture turned about its centre.
void turned(engine::TextureRect& picture, float angle) {
  // The pivot comes from the current size, so the picture must have its size first, as image()
  // sees to.
  picture.set_pivot_offset(picture.get_size() * 0.5f);
  picture.set_rotation(angle);
}

// Holds references to the services and the page, so it serves during the build and no handler may
// capture it.
struct Builder {
  const shell::HomeServices& services;
  engine::Control& home;

  // The menu press button with only its picture to show.
  shell::MenuPressButton* button(std::string_view title, std::string_view node_name, Rect2 rect,
                                 std::string_view asset, std::function<void()> action) const {
    std::unique_ptr<shell::MenuPressButton> made =
        shell::make_menu_button(services.buttons.motion_allowed);
    made->set_name(std::string(node_name));
    made->set_position(rect.position);
    made->set_size(rect.size);
    made->set_tooltip_text(shell::ui_text(title));
    made->set_accessibility_name(shell::ui_text(title));
    made->set_default_cursor_shape(engine::CursorShape::PointingHand);
    engine::ButtonStyles& styles = made->styles();
    // One empty box for all six states: the button draws no frame of its own, and the picture
    // added below is all that shows.
    const auto empty = std::make_shared<engine::StyleBoxEmpty>();
    styles.normal = styles.hover = styles.pressed = styles.hover_pressed = styles.focus =
        styles.disabled = empty;
    // Copied out of the services, because the press handler outlives this builder. Either callback
    // may be empty, and the tick comes before the action, which may leave the page.
    const auto tick = services.buttons.ui_tick;
    made->pressed.connect([tick, action = std::move(action)] {
      if (tick) tick();
      if (action) action();
    });
    shell::MenuPressButton* added = home.add_child(std::move(made));
    // A child of the button, so the picture moves and scales with it.
    image(*added, asset, {{0, 0}, rect.size});
    return added;
  }

  void glyph(engine::Control& parent, std::string_view kind, Vector2 point, float extent,
             Color ink) const {
    auto picture = std::make_unique<engine::TextureRect>();
    picture->set_name("SculptedGlyph");
    // The ink goes into the texture request itself, so another colour means another texture, not a
    // tint on the control.
    picture->set_texture(shell::ButterGlyphs::texture(kind, ink, "flat"));
    picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
    picture->set_stretch_mode(engine::StretchMode::Scale);
    picture->set_texture_filter(engine::TextureFilter::LinearMipmap);
    picture->set_mouse_filter(engine::MouseFilter::Ignore);
    picture->set_position(point);
    picture->set_size({extent, extent});
    parent.add_child(std::move(picture));
  }
};

}  // namespace

bool build_plush_home(const shell::HomeServices& services) {
  // Both refusals come before anything is added, so a false result leaves the page as it was.
  if (services.view == nullptr || services.page == nullptr) return false;
  const play::PlayView& view = *services.view;
  const BoardLook& look = view.board_look();
  if (!look.plush) return false;

  auto page = std::make_unique<engine::Control>(PLUSH_HOME);
  page->set_size(PAGE_SIZE);
  page->set_mouse_filter(engine::MouseFilter::Ignore);
  engine::Control& home = *services.page->add_child(std::move(page));
  const Builder build{services, home};

  // The stars and the wordmark.
  turned(*image(home, "star-pink", {{56, 140}, {50, 50}}), -0.2f);
  turned(*image(home, "star", {{620, 252}, {43, 43}}), 0.15f);
  engine::Label* wordmark = label(home, shell::brand_name(services.game_name),
                                  {{50, 142}, {620, 144}}, 102, WORDMARK_INK);
  wordmark->set_name("HomeWordmark");
  wordmark->set_outline(14, WORDMARK_OUTLINE);
  wordmark->set_shadow(WORDMARK_SHADOW, {0, 5});

  // The heart of three fabric tiles.
  const int look_id = view.look_id();
  const game::TileLook tile_look = game::TileLook::from(look, look_id);
  auto heart = std::make_unique<shell::HomeMosaic>();
  shell::HomeMosaic* mosaic = home.add_child(std::move(heart));
  mosaic->set_position({96, 322});
  mosaic->set_size({528, 280});
  play::Components* components = services.components;
  engine::Control* page_ptr = services.page;
  const play::PlayView* view_ptr = &view;
  // The tile maker keeps its own copy of the tile look, since the local one ends with this
  // function. `home` may be held by reference because the mosaic is its child.
  mosaic->configure(
      look, look_id, view.reduced_motion(),
      [tile_look](Color tint) -> std::unique_ptr<engine::Control> {
        return game::make_square(tint, true, tile_look);
      },
      [view_ptr, components, page_ptr, &home] {
        if (components != nullptr) {
          // Looked up by name at the time of the impact, since the play button is made further
          // down. Renaming that node would make this pass null.
          shell::home_heart_impact(*view_ptr, *components, page_ptr,
                                   dynamic_cast<engine::Control*>(home.find_child("StartGame", false)));
        }
      },
      view.pencil_style());

  // The best score on its plate.
  image(home, "record", {{165, 620}, {390, 114}});
  label(home, std::to_string(view.high_score()), {{262, 634}, {259, 78}}, 38, BEST_INK)
      ->set_name("HomeBest");

  // Play on the painted tray.
  const auto start = services.request_home_start;
  // Passed to the start callback, which gets the whole home page and not just the button.
  engine::Control* home_ptr = &home;
  shell::MenuPressButton* play = build.button(
      "Spielen", "StartGame", {{86, 754}, {548, 190}}, "tray",
      [start, home_ptr] { if (start) start(home_ptr); });
  // 219 + 106 / 2 puts the glyph's middle at 272, close to the 274 of the 548 wide tray.
  build.glyph(*play, "play", {219, 56}, 106, PLAY_INK);

  // The three cards cut from the fabrics, their captions below.
  struct Card {
    // The German title is the key that ui_text translates for tooltip, accessible name and
    // caption; the node name is fixed and not shown.
    const char* title;
    const char* node;
    const char* fabric;
    std::function<void()> action;
  };
  const Card cards[] = {{"Highscores", "Highscores", "tile-violet", services.show_highscores},
                        {"Erfolge", "Challenges", "tile-orange", services.show_challenges},
                        {"Einstellungen", "Settings", "tile-mint", services.show_settings}};
  shell::MenuPressButton* settings = nullptr;
  for (int i = 0; i < 3; ++i) {
    const Card& card = cards[i];
    // Left edges at 84, 292 and 500; the last card ends at 636, which leaves the same 84 on the
    // right.
    const float x = 84.0f + 208.0f * float(i);
    shell::MenuPressButton* made =
        build.button(card.title, card.node, {{x, 975}, {136, 136}}, card.fabric, card.action);
    if (i == 0) {
      // The code-drawn crown.
      auto crown = std::make_unique<shell::MinimalIcon>("crown");
      crown->set_tint(CARD_ICON_INK);
      crown->set_mouse_filter(engine::MouseFilter::Ignore);
      crown->set_position({25, 24});
      crown->set_size({86, 86});
      made->add_child(std::move(crown));
    } else {
      // At x 25 an 86 wide glyph leaves 25 on the other side of the 136 wide card.
      build.glyph(*made, i == 1 ? "trophy" : "gear", {25, 24}, 86, CARD_ICON_INK);
    }
    // Begins 24 left of its card and is 48 wider, so both share a middle: 60 + 92 and 84 + 68 are
    // both 152.
    label(home, shell::ui_text(card.title), {{60.0f + 208.0f * float(i), 1120}, {184, 38}}, 21,
          CAPTION_INK);
    // Kept for the badge below, which needs this card; the loop must reach its third pass.
    if (i == 2) settings = made;
  }

  // The updates button on the tray picture; "Updates" reads the same in every language.
  shell::MenuPressButton* updates =
      build.button("Updates", "HomeUpdates", {{240, 1181}, {240, 66}}, "tray", services.show_updates);
  label(*updates, "Updates", {{0, 8}, {240, 50}}, 25, BEST_INK);

  // The update badge on the settings card, shown by the poll.
  auto badge = std::make_unique<engine::Panel>();
  badge->set_name("UpdateBadge");
  badge->set_style(shell::style_box(Color::hex_rgb(0xF12D4C), 11, {1, 1, 1, 1}, 2));
  // Ends at 130 of the card's 136, so the badge sits inside its upper right corner.
  badge->set_position({108, 6});
  badge->set_size({22, 22});
  badge->set_mouse_filter(engine::MouseFilter::Ignore);
  badge->hide();
  // A weak reference, so a refresh that comes after the badge is gone finds null and does nothing.
  engine::WeakRef<engine::Panel> badge_ref(settings->add_child(std::move(badge)));
  const auto update_ready = services.update_ready;
  const auto refresh = [badge_ref, update_ready] {
    // An empty callback counts as no update, and the badge stays hidden.
    if (engine::Panel* shown = badge_ref.get()) shown->set_visible(update_ready && update_ready());
  };
  // The page owns the poll, so it goes when the page goes.
  home.add_child(std::make_unique<shell::UpdateScreenPoll>(refresh));
  // Sets the badge right at once, without waiting for the poll.
  refresh();
  return true;
}

}  // namespace themes::plush

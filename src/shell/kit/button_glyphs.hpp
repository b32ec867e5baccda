#pragma once
// Menu glyphs placed on buttons. A glyph on a standard menu page (inside the front-end page,
// any route but "home") is flat in the page ink; elsewhere it has the sculpted default style in
// the interface ink of the look; the play button `StartGame` takes the button ink instead. In
// the pencil look, outside the standard menus, glyphs are drawn on paper. A held button's glyph
// sits 4 units lower.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/button.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render/texture.hpp"
#include "game/style/ui_tokens.hpp"
#include "shell/kit/menu_buttons.hpp"

namespace shell {

inline constexpr int PENCIL_LOOK_ID = 14;
inline constexpr float GLYPH_HELD_DROP = 4.0f;

// What placing a glyph reads of the front end and the look.
struct GlyphPlace {
  const engine::Node* menu_page = nullptr;  // the front-end page
  std::string route;                        // its current route
  game::ShellColors shell;                  // page colours
  game::UiTokens tokens;                    // the look's interface colours
  int look_id = -1;
  // The pencil look's own drawings of the gear and the crown ("bars"), when it has them.
  std::function<std::shared_ptr<engine::Texture>(std::string_view kind)> pencil_art;
  // The pencil look's paint on a drawn glyph.
  std::function<void(engine::Control&)> pencil_paint;
};

// Whether `button` is a button of a standard menu page.
bool on_standard_menu(const engine::Control& button, const GlyphPlace& place);

// Adds the glyph `SculptedGlyph` (meta "icon_kind") at `point`, `extent` big, stretched and
// ignoring the pointer.
engine::TextureRect* butter_glyph(engine::BaseButton& button, std::string_view kind,
                                  engine::Vector2 point, engine::Vector2 extent,
                                  const GlyphPlace& place);

// A 44 by 44 flat glyph in `tint` on an action button: centred when it has no text, else at
// x 24 with the text moved to start 64 from the left in every state.
engine::TextureRect* menu_action_icon(engine::Button& button, std::string_view kind,
                                      engine::Color tint, const GlyphPlace& place);

// The pencil look's home art over a home button: the skin and glyph hidden, a picture
// `PaperHomeIcon` filling the button (aspect kept, centred), 80 % grey while held.
engine::TextureRect* apply_paper_home_icon(engine::BaseButton& button,
                                           std::shared_ptr<engine::Texture> art);
// The pencil look's home art for "play", "settings", "scores", "awards" or "updates".
std::shared_ptr<engine::Texture> paper_home_texture(std::string_view icon, bool ballpoint);

// The card kind's glyph: "bars" for "crown", "trophy" for "award", "gear" for anything else.
std::string_view home_card_glyph(std::string_view kind);

// How a home button is skinned: the look's interface colours, the focus tint and the menu
// surface skin of `surface_radius`.
using HomeButtonStyle =
    std::function<void(engine::Button& button, bool primary, float surface_radius)>;

// One of the round cards of the default home page: a 154 by 154 shell button without text at
// `point` on `page`, named `node_name`, the translated title as tooltip and accessible name, the
// home button style of radius 77 and a 90 by 90 glyph at (32, 30).
MenuPressButton* butter_home_card(engine::Control& page, std::string_view title,
                                  std::string_view node_name, engine::Vector2 point,
                                  std::string_view kind, std::function<void()> action,
                                  const ButtonKit& buttons, const GlyphPlace& glyphs,
                                  const HomeButtonStyle& home_style);

}  // namespace shell

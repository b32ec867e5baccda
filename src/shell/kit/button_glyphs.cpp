/*
 * Puts glyph pictures on buttons and ties their look to the button's press signals. `butter_glyph`
 * chooses ink and style from the place it is given, and `add_glyph` builds the child node and
 * hooks it up; the action icon and the home card build on these two. The choice is made once, at
 * the call, so the button must already have its name, its size and its place in the page.
 */
#include "shell/kit/button_glyphs.hpp"

#include "shell/icons/menu_glyphs.hpp"
#include "shell/text/interface_language.hpp"

namespace shell {
namespace {

// The handlers keep a bare pointer, which holds because the glyph is a child owned by the button
// that sends the signals. `point` is copied: a glyph moved later jumps back to it at the next
// press.
void follow_press(engine::BaseButton& button, engine::Control& glyph, engine::Vector2 point) {
  engine::Control* moved = &glyph;
  button.button_down.connect([moved, point] {
    moved->set_position(point + engine::Vector2{0, GLYPH_HELD_DROP});
  });
  button.button_up.connect([moved, point] { moved->set_position(point); });
}

engine::TextureRect* add_glyph(engine::BaseButton& button, std::string_view kind,
                               std::shared_ptr<engine::Texture> texture, engine::Vector2 point,
                               engine::Vector2 extent) {
  auto glyph = std::make_unique<engine::TextureRect>();
  glyph->set_name("SculptedGlyph");
  glyph->set_meta("icon_kind", std::string(kind));
  glyph->set_texture(std::move(texture));
  glyph->set_expand_mode(engine::ExpandMode::IgnoreSize);
  glyph->set_stretch_mode(engine::StretchMode::Scale);
  // The textures are 192 or 300 pixels wide but drawn much smaller, 44 or 90 units here, and
  // mipmaps keep the edges smooth.
  glyph->set_texture_filter(engine::TextureFilter::LinearMipmap);
  glyph->set_mouse_filter(engine::MouseFilter::Ignore);
  glyph->set_position(point);
  glyph->set_size(extent);
  engine::TextureRect* added = button.add_child(std::move(glyph));
  follow_press(button, *added, point);
  return added;
}

}  // namespace

bool on_standard_menu(const engine::Control& button, const GlyphPlace& place) {
  // Without a page the answer is no, and on the route "home" too, even for buttons inside the
  // page.
  return place.menu_page != nullptr && place.menu_page->is_ancestor_of(&button) &&
         place.route != "home";
}

engine::TextureRect* butter_glyph(engine::BaseButton& button, std::string_view kind,
                                  engine::Vector2 point, engine::Vector2 extent,
                                  const GlyphPlace& place) {
  const bool standard = on_standard_menu(button, place);
  const bool start_game = button.get_name() == "StartGame";
  const engine::Color ink = standard ? (start_game ? place.shell.button_ink : place.shell.ink)
                                     : (start_game ? place.tokens.button_ink : place.tokens.ink);
  // A standard menu keeps its flat glyphs even in the pencil look.
  if (place.look_id == PENCIL_LOOK_ID && !standard) {
    std::shared_ptr<engine::Texture> art;
    if ((kind == "gear" || kind == "bars") && place.pencil_art) art = place.pencil_art(kind);
    // Covers the kinds without a drawing of their own as well as a `pencil_art` that returns null.
    if (!art) art = ButterGlyphs::texture(kind, ink, "paper");
    engine::TextureRect* glyph = add_glyph(button, kind, std::move(art), point, extent);
    if (place.pencil_paint) place.pencil_paint(*glyph);
    return glyph;
  }
  return add_glyph(button, kind, ButterGlyphs::texture(kind, ink, standard ? "flat" : ""), point,
                   extent);
}

engine::TextureRect* menu_action_icon(engine::Button& button, std::string_view kind,
                                      engine::Color tint, const GlyphPlace& place) {
  constexpr engine::Vector2 kExtent{44, 44};
  const engine::Vector2 size = button.get_size();
  const bool has_text = !button.get_text().empty();
  // A 200 by 60 button gets its glyph at (24, 8) with text and at (78, 8) without.
  const engine::Vector2 point =
      has_text ? engine::Vector2{24, (size.y - kExtent.y) / 2} : (size - kExtent) * 0.5f;
  engine::TextureRect* glyph = butter_glyph(button, kind, point, kExtent, place);
  // Replaces the texture just chosen, so the result is flat and in `tint` whatever the look. The
  // first one was never drawn, so it costs a cache entry but no rasterising.
  glyph->set_texture(ButterGlyphs::texture(kind, tint, "flat"));
  if (has_text) {
    engine::ButtonStyles& styles = button.styles();
    for (std::shared_ptr<engine::StyleBox>* state :
         {&styles.normal, &styles.hover, &styles.pressed, &styles.focus, &styles.disabled}) {
      auto flat = std::dynamic_pointer_cast<engine::StyleBoxFlat>(*state);
      if (!flat) continue;
      // Style boxes are shared pointers that other buttons may hold too, so the margin is changed
      // on a copy. Empty states and boxes of another type are passed over.
      auto copy = std::make_shared<engine::StyleBoxFlat>(*flat);
      copy->content_margin[engine::SIDE_LEFT] = 64;
      *state = copy;
    }
    // The held state shows the pressed box.
    styles.hover_pressed = styles.pressed;
  }
  return glyph;
}

engine::TextureRect* apply_paper_home_icon(engine::BaseButton& button,
                                           std::shared_ptr<engine::Texture> art) {
  // Only children present now are hidden, so the skin and the glyph have to be added before this
  // call.
  for (const char* hidden : {"ButterSurface", "SculptedGlyph"}) {
    if (auto* child = dynamic_cast<engine::CanvasItem*>(button.find_child(hidden, false))) {
      child->hide();
    }
  }
  auto picture = std::make_unique<engine::TextureRect>();
  picture->set_name("PaperHomeIcon");
  picture->set_texture(std::move(art));
  picture->set_expand_mode(engine::ExpandMode::IgnoreSize);
  picture->set_stretch_mode(engine::StretchMode::KeepAspectCentered);
  picture->set_mouse_filter(engine::MouseFilter::Ignore);
  picture->set_size(button.get_size());
  engine::TextureRect* added = button.add_child(std::move(picture));
  button.button_down.connect([added] { added->set_self_modulate({0.8f, 0.8f, 0.8f, 1}); });
  button.button_up.connect([added] { added->set_self_modulate({1, 1, 1, 1}); });
  return added;
}

std::shared_ptr<engine::Texture> paper_home_texture(std::string_view icon, bool ballpoint) {
  // "play" without ballpoint gives "themes/bleistift/home-play-pencil.png"; the icon name goes in
  // unchecked.
  return engine::load_texture("themes/bleistift/home-" + std::string(icon) +
                              (ballpoint ? "-ballpoint.png" : "-pencil.png"));
}

std::string_view home_card_glyph(std::string_view kind) {
  if (kind == "crown") return "bars";
  if (kind == "award") return "trophy";
  return "gear";
}

MenuPressButton* butter_home_card(engine::Control& page, std::string_view title,
                                  std::string_view node_name, engine::Vector2 point,
                                  std::string_view kind, std::function<void()> action,
                                  const ButtonKit& buttons, const GlyphPlace& glyphs,
                                  const HomeButtonStyle& home_style) {
  MenuPressButton* card = shell_button(page, "", {point, {154, 154}}, std::move(action), buttons);
  card->set_size({154, 154});
  card->set_name(std::string(node_name));
  card->set_tooltip_text(ui_text(title));
  card->set_accessibility_name(ui_text(title));
  // Half of 154 makes the card a full circle. An empty `home_style` leaves the shell button's own
  // look.
  if (home_style) home_style(*card, false, 77.0f);
  // The glyph has 32 on either side, 30 above and 34 below; the drop of 4 while held swaps the
  // last two.
  butter_glyph(*card, home_card_glyph(kind), {32, 30}, {90, 90}, glyphs);
  return card;
}

}  // namespace shell

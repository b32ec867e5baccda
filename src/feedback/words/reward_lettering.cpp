/*
 * Dresses feedback labels in the look that the view reports at the moment of the call; nothing
 * here follows a look change by itself, so labels have to be styled again after one. Captions and
 * stacked letters draw on the same reward colours and the same font lookup, which tries the LCD
 * font first in Retro and otherwise builds one variation per family and keeps it. Pencil and Retro
 * need only one face, so for them the letter styling hands over to the caption styling.
 */
#include "feedback/words/reward_lettering.hpp"

#include "engine/render/bitmap_font.hpp"
#include "engine/render/shader_material.hpp"
#include "feedback/words/reward_letter_art.hpp"
#include "game/style/ui_tokens.hpp"
#include "themes/art/retro-handheld/lcd_font.hpp"

namespace feedback::words {

namespace {

constexpr float kFontWeight = 600.0f;
// The engine's embolden is a fraction of the size; a strength of 1 widens each stem by a
// sixteenth of it.
constexpr float kEmboldenUnit = 1.0f / 16.0f;
const engine::Color kCaptionShadow{0.07f, 0.05f, 0.10f, 0.14f};
const engine::Color kLcdHot = engine::Color::hex_rgb(0xFFF2B8);
const engine::Color kLcdShadow = engine::Color::hex_rgb(0x3B292C);

// Blends each channel, alpha included, without clamping t: 0 gives a, 1 gives b.
engine::Color mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

float sheen_of(int look_id, const themes::BoardLook& look) {
  // The plush and clay flags win over the look number, so such a look gets the faint sheen even if
  // its number is listed below.
  if (look.plush || look.clay) return 0.12f;
  switch (look_id) {
    case 4: case 5: case 6: case 8: case 13: return 1.0f;
    default: return 0.42f;
  }
}

}  // namespace

std::string feedback_family(int look_id, const themes::BoardLook& look) {
  if (look.plush) return "plush";
  return std::string(game::ui_tokens(look, look_id).family);
}

FontFamilyStyle family_style(std::string_view family) {
  if (family == "mineral") return {0.6f, 0.0f};
  if (family == "optical") return {0.9f, -0.10f};
  if (family == "plush" || family == "clay") return {1.8f, 0.0f};
  return {1.4f, -0.05f};
}

// Keeps references to the view and the components, so both must outlive this object.
RewardLettering::RewardLettering(const play::PlayContext& context)
    : view_(context.view), components_(context.components) {}

std::shared_ptr<engine::Font> RewardLettering::lcd_font() {
  if (lcd_) return lcd_;
  // The heads-up display loads the LCD font for the Retro score (and reports a missing file
  // once); the words take the same font from the score label rather than load it again.
  if (engine::Label* score = view_.hud_nodes().score_label) {
    // A score label that carries no bitmap font leaves the result null, and that miss is not
    // remembered: the next call asks the label again. The tried flag below guards only the direct
    // load, which is reached when there is no score label.
    if (auto bitmap = std::dynamic_pointer_cast<engine::BitmapFont>(score->get_theme_font()))
      lcd_ = bitmap;
    return lcd_;
  }
  if (!lcd_tried_) {
    lcd_tried_ = true;
    lcd_ = themes::load_retro_lcd_font();
  }
  return lcd_;
}

std::shared_ptr<engine::Font> RewardLettering::feedback_font() {
  if (view_.look_id() == RETRO_LOOK) {
    // Without an LCD font, Retro falls through to the variation of its family, so the words still
    // get a font.
    if (auto lcd = lcd_font()) return lcd;
  }
  const std::string family = feedback_family(view_.look_id(), view_.board_look());
  auto found = fonts_.find(family);
  if (found != fonts_.end()) return found->second;
  const FontFamilyStyle style = family_style(family);
  // The style's strength is converted to the engine's fraction here: 1.4 becomes 1.4 / 16 =
  // 0.0875.
  auto font = engine::game_font_variation(kFontWeight, style.slant, style.embolden * kEmboldenUnit);
  fonts_.emplace(family, font);
  return font;
}

themes::RewardColors RewardLettering::reward_colors() const {
  return themes::_reward_colors(view_.look_id(), view_.board_look());
}

void RewardLettering::style_caption(engine::Label& label, float outline) {
  const int look = view_.look_id();
  const bool pencil = look == PENCIL_LOOK;
  const bool retro = look == RETRO_LOOK;
  const themes::RewardColors colors = reward_colors();
  label.set_font_override(feedback_font());
  label.set_texture_filter(retro ? engine::TextureFilter::Nearest : engine::TextureFilter::Inherit);
  // The old material is cleared before the paper lettering is applied, so the reset cannot undo
  // what that call sets. Font colour, outline and shadow follow it and therefore have the last
  // word.
  label.set_material(nullptr);
  // The pencil look's ink paint and hand lettering.
  if (pencil) components_.hud.get().apply_paper_lettering(label);
  label.set_font_color(pencil ? colors.edge : colors.top);
  // Pencil widens an existing outline by 2, so 7 becomes 9, but a width of 0 stays 0 and adds no
  // outline.
  const float size = pencil && outline > 0 ? outline + 2 : outline;
  label.set_outline(size, pencil ? colors.rim : colors.edge);
  label.set_shadow(kCaptionShadow, {0, 5}, outline + 8);
  // Retro overrides the colour, shadow and outline set just above. The other branch must switch
  // uppercase off again, because the same label may have been styled for Retro before.
  if (retro) {
    label.set_uppercase(true);
    label.set_font_color(kLcdHot);
    label.set_shadow(kLcdShadow, {0, 3}, 0);
    label.set_outline(0, label.get_outline_color());
  } else {
    label.set_uppercase(false);
  }
}

void RewardLettering::style_letters(const std::array<engine::Label*, 8>& faces) {
  const int look = view_.look_id();
  if (look == PENCIL_LOOK || look == RETRO_LOOK) {
    // The flat looks draw one front face.
    for (int i = 0; i < 7; ++i) faces[std::size_t(i)]->hide();
    engine::Label& front = *faces[7];
    front.set_position({0, 0});
    front.set_material(nullptr);
    style_caption(front, 7);
    front.show();
    return;
  }
  const themes::RewardColors c = reward_colors();
  const std::shared_ptr<engine::Font> font = feedback_font();
  struct Face {
    engine::Vector2 offset;
    engine::Color fill;
    engine::Color outline;
    float outline_size;
  };
  // The order matches the faces passed in, from back to front. Entries 2 to 5 form the raised
  // side: their offsets shrink towards the front face while the share of the bottom colour grows
  // from 0.09 to 0.225.
  const std::array<Face, 8> table{{
      {{0, 5}, c.edge, c.edge, 20},
      {{0, 0}, c.rim, c.rim, 16},
      {{1.8f, 5.8f}, mix(c.edge, c.bottom, 0.09f), c.edge, 16},
      {{1.35f, 4.35f}, mix(c.edge, c.bottom, 0.135f), c.edge, 16},
      {{0.9f, 2.9f}, mix(c.edge, c.bottom, 0.18f), c.edge, 16},
      {{0.45f, 1.45f}, mix(c.edge, c.bottom, 0.225f), c.edge, 16},
      {{0, -1.7f}, c.rim, c.edge, 8},
      {{0, 0}, {1, 1, 1, 1}, c.edge, 0},
  }};
  for (std::size_t i = 0; i < faces.size(); ++i) {
    engine::Label& face = *faces[i];
    face.set_mouse_filter(engine::MouseFilter::Ignore);
    face.set_texture_filter(engine::TextureFilter::Inherit);
    face.set_font_override(font);
    face.set_uppercase(false);
    face.set_shadow({0, 0, 0, 0}, {0, 0}, 0);
    face.set_position(table[i].offset);
    face.set_font_color(table[i].fill);
    face.set_outline(table[i].outline_size, table[i].outline);
    // The front face keeps its material so that the paint call after the loop can reuse it instead
    // of building a new one.
    if (i < 7) face.set_material(nullptr);
    face.show();
  }
  RewardLetterArt::paint(*faces[7], c.top, c.bottom, sheen_of(look, view_.board_look()));
}

}  // namespace feedback::words

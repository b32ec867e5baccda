/*
 * Dresses the score, record, crown and gear in the current look. A restyle sets the look's plain
 * colours first, then lets the pencil pass and the Retro pass lay their own materials, fonts and
 * filters over them, and refits the score last. Both passes are switches that read their own marks
 * on the labels, the ink material or nearest filtering, to tell what has to go on or come off. The
 * LCD font and the pencil kit are prepared on first need. Score gains and flying points go on to
 * the toybox stage's accents when there are any.
 */
#include "themes/hud/look_hud_styling.hpp"

#include "engine/render/button.hpp"
#include "engine/render/label.hpp"
#include "engine/render/simple_controls.hpp"
#include "game/hud/score_display.hpp"
#include "game/style/interface_font.hpp"
#include "game/style/ui_tokens.hpp"
#include "shell/icons/menu_glyphs.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "themes/art/bleistift/pencil_hud.hpp"
#include "themes/art/retro-handheld/lcd_font.hpp"
#include "themes/bleistift/pen_style.hpp"
#include "themes/catalog/hud_style.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace themes {

namespace {

constexpr const char* kGlyph = "SculptedGlyph";
constexpr const char* kSkin = "ButterSurface";
constexpr const char* kPencilGear = "PencilGear";

void apply_text_style(engine::Label& label, const HudTextStyle& style) {
  label.set_font_color(style.text);
  label.set_outline(style.outline_size, style.outline);
  label.set_shadow(style.shadow, {0.0f, style.shadow_offset}, style.shadow_outline);
}

engine::CanvasItem* child_item(engine::Control& parent, const char* name) {
  return dynamic_cast<engine::CanvasItem*>(parent.get_node_or_null(name));
}

// A button draws no box of its own.
void make_flat(engine::Control& gear) {
  auto* button = dynamic_cast<engine::Button*>(&gear);
  if (button == nullptr) return;
  // The whole set is read, its boxes emptied and the set written back, so whatever else it holds
  // is kept.
  engine::ButtonStyles styles = button->styles();
  styles.normal = styles.hover = styles.pressed = styles.hover_pressed = styles.disabled =
      styles.focus = nullptr;
  button->set_styles(styles);
}

// The gear glyph: the menu glyph's gear in the interface ink, or hidden.
void style_gear_glyph(engine::Control& gear, engine::Color ink, bool glyph_visible) {
  engine::CanvasItem* glyph = child_item(gear, kGlyph);
  if (glyph == nullptr) return;
  glyph->set_visible(glyph_visible);
  // The picture is renewed only while it shows; a hidden glyph gets the ink of the moment when it
  // is next shown.
  if (auto* picture = dynamic_cast<engine::TextureRect*>(glyph); picture && glyph_visible) {
    picture->set_texture(shell::ButterGlyphs::texture("gear", ink));
  }
}

}  // namespace

LookHudStyling::LookHudStyling(const play::PlayContext& context)
    : view_(context.view), components_(context.components) {}

const std::shared_ptr<engine::BitmapFont>& LookHudStyling::lcd_font() {
  // The optional records that loading was tried, so a failed load stays as a stored null and is
  // not repeated on each call.
  if (!lcd_) lcd_ = load_retro_lcd_font();
  return *lcd_;
}

void LookHudStyling::restyle(const play::HudNodes& nodes) {
  // 1.
  if (nodes.score_label == nullptr) return;
  // From here on the score label is known to exist, which sync_retro_hud relies on when it reads
  // the label's filter.
  const int look_id = view_.look_id();
  const BoardLook& look = view_.board_look();
  const game::UiTokens tokens = game::ui_tokens(look, look_id, is_pen(view_.pencil_style()));
  const HudLookStyle style =
      hud_look_style(look_id, look, view_.screen_colors().accent, game::ShellColors{}.ink);
  // 2 to 10: the display's colours, then the labels' outlines and shadows.
  if (nodes.score_display != nullptr) {
    game::ScoreDisplayColors colors;
    colors.score = style.score.text;
    colors.score_shadow = style.score.shadow;
    colors.best = style.best;
    colors.crown = style.crown;
    nodes.score_display->set_colors(colors);
  }
  apply_text_style(*nodes.score_label, style.score);
  if (nodes.best_label != nullptr) {
    nodes.best_label->set_font_color(style.best);
    // Alpha 0 and no outline: the record label shows no shadow, whatever the look.
    nodes.best_label->set_shadow(engine::Color(0, 0, 0, 0), {1, 1}, 0);
  }
  if (nodes.crown != nullptr) {
    nodes.crown->set_tint(style.crown);
    nodes.crown->queue_redraw();
  }
  // 4 and 11. The gear: its glyph in the interface ink, flat, its skin where the look has one.
  if (nodes.gear != nullptr) {
    // Shown here for each look; in the pencil look sync_pencil_hud, later in this restyle, hides
    // the glyph and the skin again.
    style_gear_glyph(*nodes.gear, tokens.ink, true);
    if (engine::CanvasItem* skin = child_item(*nodes.gear, kSkin)) {
      skin->set_visible(style.gear_skin);
    }
    make_flat(*nodes.gear);
  }
  // 12. The combo lights' stage sync, without a time step.
  components_.stage.get().sync(0.0);
  // 13.
  sync_pencil_hud(nodes);
  // This has to follow the pencil pass. Going from Bleistift to Retro, that pass puts the
  // interface font back on the labels, which would overwrite the LCD font if it were already on.
  sync_retro_hud(nodes);
  // 14.
  refit(nodes);
}

void LookHudStyling::refit(const play::HudNodes& nodes) {
  if (nodes.score_display == nullptr || nodes.score_label == nullptr) return;
  nodes.score_display->fit_play_score(nodes.score_label->get_text());
  nodes.score_display->relayout_record_header();
}

void LookHudStyling::sync_retro_hud(const play::HudNodes& nodes) {
  const bool retro = view_.look_id() == RetroTheme::ID;
  // 1 is part of the look's style. 2. Nearest filtering on the score marks the Retro state.
  const bool in_retro_state =
      nodes.score_label->get_texture_filter() == engine::TextureFilter::Nearest;
  // The filter is the only record of the state, so repeated refreshes end here without touching
  // the fonts. It is set even when the LCD font is missing, so the switch is still made once.
  if (in_retro_state == retro) return;
  // 3.
  for (engine::Label* label : {nodes.score_label, nodes.best_label}) {
    if (label == nullptr) continue;
    if (retro) {
      label->set_texture_filter(engine::TextureFilter::Nearest);
      // Without the font file the labels keep the interface font.
      if (const std::shared_ptr<engine::BitmapFont>& lcd = lcd_font()) label->set_font_override(lcd);
    } else {
      label->set_texture_filter(engine::TextureFilter::Inherit);
      const std::shared_ptr<engine::Font> font = label->get_theme_font();
      // Only the LCD font is taken off. Going from Retro to Bleistift, the pencil pass has already
      // put its lettering on, and that must stay.
      if (lcd_ && *lcd_ && font == *lcd_) label->set_font_override(game::interface_font());
    }
  }
  // 4.
  refit(nodes);
}

void LookHudStyling::prepare_paper_lettering() {
  PencilHud::prepare(game::interface_font());
  // From now on sync_pencil_hud also does its taking-off half in the other looks.
  pencil_prepared_ = true;
  PencilHud::set_ballpoint(is_pen(view_.pencil_style()));
}

// Dresses the control whatever the current look is. sync_pencil_hud undresses only the labels and
// crown of the display, so another control keeps this lettering until its owner changes it.
void LookHudStyling::apply_paper_lettering(engine::Control& control) {
  prepare_paper_lettering();
  control.set_material(PencilHud::paint());
  control.set_font_override(PencilHud::lettering());
}

void LookHudStyling::resync_pencil_hud() {
  sync_pencil_hud(view_.hud_nodes());
}

void LookHudStyling::sync_pencil_hud(const play::HudNodes& nodes) {
  // 1.
  const bool drawn = view_.look_id() == PaperTheme::ID;
  // Repeated on each pass, not just on entering, so that a change between pencil and pen reaches
  // the kit.
  if (drawn) prepare_paper_lettering();
  if (!drawn && !pencil_prepared_) return;
  // 2. The drawn crown and its ink; taken off only where they are the kit's.
  if (nodes.crown != nullptr) {
    if (drawn) {
      nodes.crown->set_drawn_crown(PencilHud::crown());
      nodes.crown->set_material(PencilHud::paint());
    } else {
      if (nodes.crown->drawn_crown() == PencilHud::crown()) nodes.crown->set_drawn_crown(nullptr);
      if (nodes.crown->get_material() == PencilHud::paint()) nodes.crown->set_material(nullptr);
    }
    nodes.crown->queue_redraw();
  }
  // 3. The lettering on the labels; a label wearing another material is left alone.
  const auto letter = [drawn](engine::Label* label,
                              const std::shared_ptr<engine::ShaderMaterial>& ink) {
    if (label == nullptr) return;
    // The material is the mark of a dressed label: the lettering goes on once, and only a label
    // that wears this ink gets the interface font back.
    const bool wears = label->get_material() == ink;
    if (drawn && !wears) {
      label->set_material(ink);
      label->set_font_override(PencilHud::lettering());
    } else if (!drawn && wears) {
      label->set_material(nullptr);
      label->set_font_override(game::interface_font());
    }
  };
  // The score has an ink of its own, so it must be compared with that one and not with the general
  // paint the others wear.
  letter(nodes.score_label, PencilHud::score_paint());
  letter(nodes.best_label, PencilHud::paint());
  letter(nodes.multiplier_badge, PencilHud::paint());
  if (nodes.gear == nullptr) return;
  // 4. The drawn gear mark, made once and kept.
  auto* mark = dynamic_cast<engine::TextureRect*>(nodes.gear->get_node_or_null(kPencilGear));
  // The mark is looked up by name under the gear, so later passes find the first one; leaving the
  // look hides it and does not remove it.
  if (drawn && mark == nullptr) {
    auto image = std::make_unique<engine::TextureRect>();
    image->set_name(kPencilGear);
    image->set_texture(PencilHud::gear());
    image->set_material(PencilHud::paint());
    image->set_expand_mode(engine::ExpandMode::IgnoreSize);
    image->set_stretch_mode(engine::StretchMode::Scale);
    // The mark covers the whole gear, so it lets the mouse through to the button beneath.
    image->set_mouse_filter(engine::MouseFilter::Ignore);
    image->set_anchors_preset(engine::LayoutPreset::FullRect);
    image->set_size(nodes.gear->get_size());
    mark = nodes.gear->add_child(std::move(image));
  }
  if (mark != nullptr) mark->set_visible(drawn);
  // 5.
  style_gear_glyph(
      *nodes.gear,
      game::ui_tokens(view_.board_look(), view_.look_id(), is_pen(view_.pencil_style())).ink,
      !drawn);
  // 6.
  if (drawn) {
    // Done here as well as in restyle, because resync_pencil_hud reaches this point without a
    // restyle before it.
    make_flat(*nodes.gear);
    if (engine::CanvasItem* skin = child_item(*nodes.gear, kSkin)) skin->hide();
    // Replaces the outline that apply_text_style gave the score earlier in the restyle, so it has
    // to be set again on each pass.
    nodes.score_label->set_outline(9.0f, game::ShellColors{}.ink);
  }
}

float LookHudStyling::fitted_score_size(const engine::Font& font, std::string_view text,
                                        float width, float maximum, float plain) {
  // Only the very font object held in lcd_ goes to the grid fit. The test never loads the font,
  // and any other font gets the plain size back unchanged.
  if (view_.look_id() != RetroTheme::ID || !lcd_ || !*lcd_ || &font != lcd_->get()) return plain;
  return retro_fitted_font_size(font, text, width, maximum);
}

void LookHudStyling::score_gain(int combo, bool from_clear) {
  if (game::ScoreAccents* toybox = components_.stage.get().toybox_score_accents()) {
    toybox->score_gain(combo, from_clear);
  }
}

bool LookHudStyling::animate_points(engine::Tween& flight, engine::Label& label,
                                    engine::Vector2 start, engine::Vector2 arrival, bool plastic) {
  game::ScoreAccents* toybox = components_.stage.get().toybox_score_accents();
  // Without toybox accents the answer is false, and neither the tween nor the label has been
  // touched.
  return toybox != nullptr && toybox->animate_points(flight, label, start, arrival, plastic);
}

void LookHudStyling::release_points(engine::Label& label) {
  if (game::ScoreAccents* toybox = components_.stage.get().toybox_score_accents()) {
    toybox->release_points(label);
  }
}

void LookHudStyling::restyle_points(engine::Label& label) {
  if (game::ScoreAccents* toybox = components_.stage.get().toybox_score_accents()) {
    toybox->restyle_points(label);
  }
}

}  // namespace themes

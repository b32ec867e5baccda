/*
 * Assembles a settings toggle from a menu press button, a glyph and a switch track. The button
 * holds the on/off value; the glyph's opacity and the track merely show it. The starting value is
 * set before any handler is connected, so building a toggle runs neither the action nor the click.
 * Afterwards each `toggled` signal refreshes the two pictures and then passes the new value to the
 * action.
 */
#include "shell/kit/settings_toggle.hpp"

#include "game/style/interface_font.hpp"
#include "shell/icons/toggle_track.hpp"
#include "shell/kit/panels.hpp"
#include "shell/text/interface_language.hpp"

namespace shell {
namespace {

void set_glyph_opacity(engine::CanvasItem& glyph, bool on) {
  // Changing just the alpha keeps whatever tint the glyph already has.
  glyph.set_modulate(glyph.get_modulate().with_alpha(on ? TOGGLE_GLYPH_ON : TOGGLE_GLYPH_OFF));
}

}  // namespace

MenuPressButton* settings_toggle(engine::Control& page, std::string_view name,
                                 std::string_view title, std::string_view kind,
                                 engine::Vector2 point, bool active,
                                 std::function<void(bool)> action, const ButtonKit& buttons,
                                 const GlyphPlace& glyphs) {
  const game::ShellColors& colors = buttons.colors;
  std::unique_ptr<MenuPressButton> made = make_menu_button(buttons.motion_allowed);
  made->set_name(std::string(name));
  made->set_text(ui_text(title));
  made->set_toggle_mode(true);
  made->set_pressed(active, true);
  made->set_position(point);
  made->set_size(SETTINGS_TOGGLE_SIZE);
  if (auto font = game::interface_font()) made->set_font_override(font);
  made->set_font_size(24);
  engine::ButtonStyles& styles = made->styles();
  // Every state is transparent apart from a faint tint under the pointer. Pressed matches normal
  // because in toggle mode it means "on", which the glyph and the track already show.
  auto state = [&colors](bool hover) {
    auto box = style_box(hover ? colors.ink.with_alpha(0.025f) : engine::Color{0, 0, 0, 0}, 16);
    // The margins keep the title between its neighbours: 158 - 72 - 43 leaves a 43-unit band from
    // 72 to 115, below the glyph's end at 68 and above the track at 124. Change these numbers
    // together.
    box->content_margin = {0, 72, 0, 43};
    return box;
  };
  styles.normal = state(false);
  styles.hover = state(true);
  styles.pressed = state(false);
  styles.hover_pressed = state(true);
  styles.disabled = state(false);
  styles.focus = button_focus_style(colors.ink, 16);
  styles.font_color = styles.font_hover_color = styles.font_pressed_color =
      styles.font_hover_pressed_color = styles.font_focus_color = styles.font_disabled_color =
          colors.ink;
  // Ownership passes to the page here and `made` becomes empty, so the rest works through the
  // returned pointer.
  MenuPressButton* button = page.add_child(std::move(made));

  // An x of 52 centres the 60-unit glyph in the 164-unit button: (164 - 60) / 2.
  engine::TextureRect* glyph = butter_glyph(*button, kind, {52, 8}, {60, 60}, glyphs);
  set_glyph_opacity(*glyph, active);
  auto track = std::make_unique<ToggleTrack>(*button, colors.accent);
  track->set_position({59, 124});
  track->set_size(ToggleTrack::SIZE);
  ToggleTrack* shown_track = button->add_child(std::move(track));

  // The pictures are updated before the action runs, so they already show the new value if the
  // action takes long or rebuilds the page. The track is captured as a bare pointer, which holds
  // because it is the button's own child.
  button->toggled.connect([glyph, shown_track, action = std::move(action)](bool value) {
    set_glyph_opacity(*glyph, value);
    shown_track->queue_redraw();
    if (action) action(value);
  });
  auto tick = buttons.ui_tick;
  button->pressed.connect([tick] {
    if (tick) tick();
  });
  return button;
}

}  // namespace shell

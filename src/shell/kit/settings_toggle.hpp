#pragma once
// The settings toggle: a square toggle-mode menu button (164 by 158) with its glyph on top, its
// title in the middle and a switch track at the foot. Toggling dims or lights the glyph, moves
// the knob and hands the new value to the action, which applies the setting and writes the
// records file at once; a press plays the interface click.

#include <functional>
#include <string_view>

#include "engine/core/math.hpp"
#include "shell/kit/button_glyphs.hpp"
#include "shell/kit/menu_buttons.hpp"

namespace shell {

inline constexpr engine::Vector2 SETTINGS_TOGGLE_SIZE{164, 158};
inline constexpr float TOGGLE_GLYPH_ON = 1.0f;
inline constexpr float TOGGLE_GLYPH_OFF = 0.45f;

MenuPressButton* settings_toggle(engine::Control& page, std::string_view name,
                                 std::string_view title, std::string_view kind,
                                 engine::Vector2 point, bool active,
                                 std::function<void(bool)> action, const ButtonKit& buttons,
                                 const GlyphPlace& glyphs);

}  // namespace shell

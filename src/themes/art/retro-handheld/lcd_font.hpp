#pragma once
// The Retro look's liquid-crystal bitmap font (`LCD` of the retro theme), drawn with nearest
// filtering, and its fitted size: pixel type only looks right at multiples of its 8-pixel grid.

#include <memory>
#include <string_view>

#include "engine/render/bitmap_font.hpp"

namespace themes {

inline constexpr std::string_view RETRO_LCD_FONT = "themes/retro-handheld/art/lcd-font.fnt";

// Loads the font file; null with one engine error when it is missing or broken. Callers keep
// the result (and a failure) for the run.
std::shared_ptr<engine::BitmapFont> load_retro_lcd_font();

// maximum · width / advance, at most `maximum`, floored to a multiple of 8 and never below 8;
// `advance` is the text's width in `font` at size `maximum`.
float retro_fitted_font_size(const engine::Font& font, std::string_view text, float width,
                             float maximum);

}  // namespace themes

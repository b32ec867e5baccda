/*
 * Keeps no font or size between calls; fitting measures the text once.
 */
#include "themes/art/retro-handheld/lcd_font.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "themes/retro-handheld/retro_rules.hpp"

namespace themes {

std::shared_ptr<engine::BitmapFont> load_retro_lcd_font() {
  return engine::BitmapFont::load(std::string(RETRO_LCD_FONT));
}

float retro_fitted_font_size(const engine::Font& font, std::string_view text, float width,
                             float maximum) {
  // An advance of 300 at size 32, fitted into 200, gives 21.3, floored to 16.
  return retro::fitted_font_size(font.measure_width(text, maximum), width, maximum);
}

}  // namespace themes

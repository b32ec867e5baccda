#include "themes/art/retro-handheld/lcd_font.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace themes {

std::shared_ptr<engine::BitmapFont> load_retro_lcd_font() {
  return engine::BitmapFont::load(std::string(RETRO_LCD_FONT));
}

float retro_fitted_font_size(const engine::Font& font, std::string_view text, float width,
                             float maximum) {
  const float advance = std::max(1.0f, font.measure_width(text, maximum));
  const float fitted = std::min(maximum, maximum * width / advance);
  return std::max(8.0f, std::floor(fitted / 8.0f) * 8.0f);
}

}  // namespace themes

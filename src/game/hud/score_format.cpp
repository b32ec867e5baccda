/*
 * Builds the grouped score text and fits it to a width. Both label helpers measure the text at the
 * largest allowed size, derive the final size from that one measurement, and then set size and
 * text together.
 */
#include "game/hud/score_format.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/pixel_grid_fit.hpp"
#include "engine/render/font.hpp"
#include "engine/render/label.hpp"

namespace game {

namespace {
// Three bytes in UTF-8, so string lengths here exceed the number of characters shown.
constexpr std::string_view GROUP_MARK = "\xE2\x80\x99";  // U+2019
}

std::string format_score(std::int64_t value) {
  const std::string digits = std::to_string(std::max<std::int64_t>(value, 0));
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 * GROUP_MARK.size());
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come: 1234567 gets marks before the 2 and the 5. The test on i
    // stops 999999 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += GROUP_MARK;
    out += digits[i];
  }
  return out;
}

int fitted_font_size(float measured_width, float width, int maximum) {
  const float measured = std::max(measured_width, 1.0f);
  const int size = static_cast<int>(std::floor(static_cast<float>(maximum) * width / measured));
  // The lower bound drops with a maximum under 8, since clamp needs ordered bounds.
  return std::clamp(size, std::min(8, maximum), maximum);
}

int fitted_lcd_font_size(float measured_width, float width, int maximum) {
  return static_cast<int>(engine::fit_to_pixel_grid(measured_width, width, float(maximum)));
}

void fit_lcd_label(engine::Label& label, std::string_view text, float width, int maximum) {
  float measured = 1.0f;
  if (const std::shared_ptr<engine::Font> font = label.get_theme_font()) {
    measured = font->measure_width(text, static_cast<float>(maximum));
  }
  label.set_font_size(static_cast<float>(fitted_lcd_font_size(measured, width, maximum)));
  label.set_text(text);
}

void fit_score_label(engine::Label& label, std::string_view text, float width, int maximum) {
  // Without a font this stays 1, so for widths of at least 1 the maximum size is used.
  float measured = 1.0f;
  if (const std::shared_ptr<engine::Font> font = label.get_theme_font()) {
    measured = font->measure_width(text, static_cast<float>(maximum));
  }
  label.set_font_size(static_cast<float>(fitted_font_size(measured, width, maximum)));
  label.set_text(text);
}

}  // namespace game

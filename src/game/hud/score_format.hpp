#pragma once
// Score text: digits grouped by threes with a right single quotation mark, and the font size
// that fits a text into a width.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Label;
}

namespace game {

// "0", "999", "1’000", "100’000", "1’000’000". Negative values show as 0.
std::string format_score(std::int64_t value);

// floor(maximum * width / measured) clamped to 8..maximum; a measured width below 1 counts as 1.
int fitted_font_size(float measured_width, float width, int maximum);

// Sets `text` on `label` at the font size that fits `width` (measured at `maximum` in the
// label's font).
void fit_score_label(engine::Label& label, std::string_view text, float width, int maximum);

// The bitmap font's fit: maximum × width / measured, at most `maximum`, floored to a multiple
// of 8, never below 8.
int fitted_lcd_font_size(float measured_width, float width, int maximum);
void fit_lcd_label(engine::Label& label, std::string_view text, float width, int maximum);

}  // namespace game

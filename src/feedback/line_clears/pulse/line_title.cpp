/*
 * Lays out and draws a word letter by letter, centred on the node's origin. start() splits the
 * caption, picks the colours and measures; _process() then advances the age that _draw() turns
 * into each letter's place and opacity. letters_, codes_ and advances_ run in parallel, one entry
 * per character, so they have to be rebuilt together.
 */
#include "feedback/line_clears/pulse/line_title.hpp"

#include <algorithm>

#include "feedback/line_clears/pulse/line_title_layout.hpp"

namespace line_clears {

void LineTitle::start(std::string_view caption, int size_px, const themes::RewardColors& palette,
                      bool reduced, bool lcd, double delay, int lines) {
  const std::u32string upper = engine::utf8_to_utf32(engine::to_upper(caption));
  codes_.assign(upper.begin(), upper.end());
  letters_.clear();
  for (const char32_t code : codes_)
    letters_.push_back(engine::utf32_to_utf8(std::u32string_view(&code, 1)));
  point_size_ = size_px;
  ink_ = palette.rim;
  rim_ = palette.bottom;
  shadow_ = title_shadow(ink_, palette.edge);
  instant_ = reduced;
  pixel_ = lcd;
  set_texture_filter(lcd ? engine::TextureFilter::Nearest : engine::TextureFilter::Inherit);
  glitch_ = palette.glitch;
  measure();
  const int fitted = fitted_title_size(point_size_, total_);
  // Measured again rather than scaled, because the gap of 2 units per letter and the rounded digit
  // size do not shrink in proportion.
  if (fitted != point_size_) {
    point_size_ = fitted;
    measure();
  }
  weight_ = std::clamp(lines, 1, 6);
  // A negative age is the waiting time, during which _draw() paints nothing. An instant title
  // stays at 0 and needs no updates.
  age_ = instant_ ? 0.0 : -delay;
  show();
  set_process(!instant_);
  queue_redraw();
}

int LineTitle::glyph_size(int index) const {
  return title_glyph_size(point_size_, index, codes_[std::size_t(index)]);
}

// Without a face the advances stay empty, which _draw() also checks before it indexes them.
void LineTitle::measure() {
  advances_.clear();
  total_ = 0.0f;
  if (!face_) return;
  for (std::size_t i = 0; i < letters_.size(); ++i) {
    const float advance = face_->measure_width(letters_[i], float(glyph_size(int(i)))) + 2.0f;
    advances_.push_back(advance);
    total_ += advance;
  }
}

void LineTitle::_process(double delta) {
  age_ += delta;
  queue_redraw();
  // The last of five letters lands at 4 x 0.016 + 0.17 = 0.234 s and updates stop from 0.30 s. The
  // redraw is queued first, so the final frame shows the word at rest.
  if (age_ >= 0.22 + 0.016 * double(letters_.size())) set_process(false);
}

void LineTitle::_draw() {
  if (!face_ || advances_.empty() || age_ < 0.0) return;
  if (pixel_) return draw_letters(0);
  for (int pass = 1; pass <= 3; ++pass) draw_letters(pass);
}

// Pass 0: the pixel style, shadow then ink, letter by letter; passes 1 to 3: soft drop shadow,
// keyline and fill, each over all letters before the next.
void LineTitle::draw_letters(int pass) {
  const float baseline = 0.32f * float(point_size_);
  float x = -total_ / 2.0f;
  for (std::size_t i = 0; i < letters_.size(); ++i) {
    const float advance = advances_[i];
    const std::string& letter = letters_[i];
    const int index = int(i);
    // A space draws nothing but keeps its index, so it still takes up one step in the letters'
    // timing.
    if (codes_[i] == U' ') {
      x += advance;
      continue;
    }
    const float size = float(glyph_size(index));
    const engine::Vector2 place{x, baseline};
    // Moved on before the early exits below, so a letter that is not shown yet still holds its
    // place.
    x += advance;
    if (pass == 0) {
      // The pixel style has no flight: each letter appears whole, 0.015 s after the one before.
      if (!instant_ && age_ < 0.015 * double(index)) continue;
      draw_char(face_, place + engine::Vector2(3.0f, 4.0f), letter, size, shadow_);
      draw_char(face_, place, letter, size, ink_);
      continue;
    }
    const LetterFlight flight = letter_flight(index, age_, weight_, instant_);
    if (!flight.shown) continue;
    const engine::Vector2 at = place + flight.offset;
    if (pass == 1) {
      const engine::Vector2 drop =
          glitch_ ? engine::Vector2(-3.0f, 2.0f) : engine::Vector2(1.0f, 5.0f);
      draw_char(face_, at + drop, letter, size,
                (glitch_ ? rim_ : shadow_).with_alpha(0.27f * flight.opacity), 10.0f);
    } else if (pass == 2) {
      draw_char(face_, at, letter, size, shadow_.with_alpha(flight.opacity), 6.0f);
    } else {
      draw_char(face_, at, letter, size, ink_.with_alpha(flight.opacity));
    }
  }
}

}  // namespace line_clears

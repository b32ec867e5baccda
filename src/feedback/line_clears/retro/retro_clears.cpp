/*
 * Draws the tier's word, the combo badge and the square bursts in LCD pixels, on the opal base's
 * timing and caption layout. A launch runs the base, loads the font once, builds both strings and
 * hides the smooth captions, whose positions and widths still place and size the pixel text. Each
 * draw derives a common fade from the age, paints the glow, then the bursts, then the text over
 * them, taking letter and square poses from the retro text helpers.
 */
#include "feedback/line_clears/retro/retro_clears.hpp"

#include <array>
#include <vector>

#include "feedback/effect_math.hpp"
#include "themes/art/retro-handheld/lcd_font.hpp"

namespace line_clears {

using feedback::smoothstep;

namespace retro {
namespace {

// Face colours by tier row; TRAIL below holds the side colour for the same row.
constexpr std::array<Color, 8> LIT = {
    Color::hex_rgb(0xFFF0AE), Color::hex_rgb(0xFFD37B), Color::hex_rgb(0xD9F5EE),
    Color::hex_rgb(0xEEE0FF), Color::hex_rgb(0xEAF7B6), Color::hex_rgb(0xCEF6FF),
    Color::hex_rgb(0xFFDFA6), Color::hex_rgb(0xFFF1BD)};
constexpr std::array<Color, 8> TRAIL = {
    Color::hex_rgb(0xE9A04D), Color::hex_rgb(0xDA765B), Color::hex_rgb(0x60BCC2),
    Color::hex_rgb(0xAE85CC), Color::hex_rgb(0xA2BA62), Color::hex_rgb(0x689BD9),
    Color::hex_rgb(0xD98C52), Color::hex_rgb(0xD37870)};

// The four shadow copies under every letter, in font pixels.
constexpr std::array<Vector2, 4> SHADOW_OFFSETS = {
    Vector2{0.72f, 1.10f}, Vector2{0.10f, 0.72f}, Vector2{-0.28f, 0.14f}, Vector2{0.31f, -0.24f}};

// The word's characters, each one UTF-8 sequence (the umlaut takes two bytes).
std::vector<std::string_view> characters(std::string_view word) {
  // Splits by the lead byte, which tells the length of its sequence: Ä (C3 84) becomes one entry
  // of two bytes. substr stops at the end of the word, so a cut-off last sequence cannot read past
  // it. The entries are views into the word, which must outlive them.
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < word.size();) {
    const unsigned char lead = static_cast<unsigned char>(word[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.push_back(word.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace

Color lit(int tier) {
  return LIT[std::size_t(opal::row(tier))];
}

Color trail(int tier) {
  return TRAIL[std::size_t(opal::row(tier))];
}

}  // namespace retro

RetroClears::RetroClears() {
  // The font's pixels stay square, and the soft glow shows its texels.
  set_texture_filter(engine::TextureFilter::Nearest);
}

void RetroClears::set_options(const EffectOptions& options) {
  OpalClears::set_options(options);
  // An option that is not given leaves the current setting alone.
  if (options.skip_for_milestone) skip_for_milestone_ = *options.skip_for_milestone;
}

void RetroClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                              std::span<const std::int32_t> rows,
                              std::span<const std::int32_t> columns, float pitch) {
  OpalClears::launch_tier(line_count, combo_value, area, rows, columns, pitch);
  // The attempt is remembered apart from its result, so a font that failed to load is not looked
  // for again at every launch.
  if (!font_tried_) {
    font_tried_ = true;
    font_ = themes::load_retro_lcd_font();
  }
  // Reads tier_, so it has to follow the base's launch.
  headline_ = retro::headline(tier_);
  badge_ = retro::badge_text(combo_value);
  const Color lit = retro::lit(tier_), trail = retro::trail(tier_);
  // The order matters: the bursts index the first three entries through palette_index, the text
  // takes its face from 0 and its side from 1, and _draw insists on all six.
  palette_ = {lit, trail, retro::AMBER, trail, retro::SHADOW, retro::CREAM};
  // Still posed by the family, so their widths and scales size the pixel text.
  title().hide();
  combo().hide();
  combo_number().hide();
  queue_redraw();
}

void RetroClears::_draw() {
  if (skip_for_milestone_ || headline_.empty() || !field_.has_area() || palette_.size() < 6)
    return;
  const float age = float(age_);
  const float time = float(age_ - _word_time());
  const float end = float(end_time());
  // Text, glow and bursts share this fade over the last 0.48 seconds.
  const float fade = 1.0f - smoothstep(end - 0.48f, end, age);
  const float edge = _caption_edge();
  const Vector2 at = title().get_position();

  _soft_spot(at + Vector2(0.0f, 5.0f), {2.18f * edge, 147.0f}, palette_[0],
             smoothstep(-0.02f, 0.25f, time) * fade * 0.26f);
  for (const retro::BurstCue& cue : retro::burst_cues(tier_)) {
    _draw_pixel_burst(cue, time - cue.delay, fade * cue.strength);
  }
  // The glow and the bursts need no font, so only the text is dropped without one.
  if (!font_) return;

  const auto count = [](std::string_view word) { return float(retro::characters(word).size()); };
  // Units per font pixel, at 6 pixels a letter: a five-letter word over a caption 300 units wide
  // gets 300 / 30 = 10. The floor of 1 letter avoids a division by zero.
  const float title_unit =
      title().width() * title().get_scale().x / (6.0f * std::max(1.0f, count(headline_)));
  _draw_pixel_text(headline_, at, title_unit, time, fade, false);
  if (retro::shows_badge(tier_)) {
    const float badge_unit =
        (combo().scaled_width() + combo_number().scaled_width() + 15.0f) /
        (6.0f * std::max(1.0f, count(badge_)));
    // The badge runs on its own clock, starting 0.17 seconds after the tier's reveal time instead
    // of at the word time.
    const float badge_time =
        float(age_ - opal::REVEALS[std::size_t(opal::row(tier_))]) - 0.17f;
    // Placed in the effect's own units, not relative to the title.
    _draw_pixel_text(badge_, {0.0f, -94.0f}, badge_unit, badge_time, fade, true);
  }
}

void RetroClears::_draw_pixel_text(std::string_view word, Vector2 centre, float unit, float time,
                                   float fade, bool compact) {
  const std::vector<std::string_view> letters = retro::characters(word);
  // The badge makes both its face and its side from the tint, so a new tint changes them together.
  const Color tone = compact ? badge_tint_ : palette_[0];
  const Color side = compact ? badge_tint_.darkened(0.30f) : palette_[1];
  // Letters enter in order, so the visible ones are the word's first.
  const std::vector<retro::PixelLetter> shown =
      retro::pixel_text(int(letters.size()), centre, unit, time, fade, compact);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const retro::PixelLetter& letter = shown[k];
    const float v = letter.visibility;
    // One font pixel is `unit` units; the letter's cell is 8 pixels tall, baseline 7.
    draw_set_transform(letter.position, 0.0f, {unit, unit});
    const std::string_view glyph = letters[k];
    // The transform scales by unit, so these offsets are font pixels and grow with the text.
    for (const Vector2 offset : retro::SHADOW_OFFSETS) {
      draw_char(font_, offset + Vector2(0.0f, 7.0f), glyph, 8.0f,
                retro::SHADOW.with_alpha(0.81f * v));
    }
    // The side is 0.56 of a pixel lower than the face drawn over it, leaving a thin lower edge in
    // view.
    draw_char(font_, {0.0f, 7.56f}, glyph, 8.0f, side.with_alpha(side.a * v));
    draw_char(font_, {0.0f, 7.0f}, glyph, 8.0f, tone.with_alpha(tone.a * v));
  }
  draw_set_transform({0.0f, 0.0f});
}

void RetroClears::_draw_pixel_burst(const retro::BurstCue& cue, float elapsed, float fade) {
  const Vector2 at = title().get_position();
  for (const retro::PixelSquare& square :
       retro::pixel_burst(tier_, cue.beat, cue.index, elapsed, fade, at, _caption_edge())) {
    if (square.alpha <= 0.0f) continue;
    const float s = square.size;
    // The helper gives the centre, while the rectangle starts at its top left corner.
    const Rect2 rect(square.center - Vector2(s, s) / 2.0f, {s, s});
    draw_rect(Rect2(rect.position + Vector2(2.3f, 2.6f), rect.size),
              retro::SHADOW.with_alpha(square.alpha * 0.59f));
    draw_rect(rect, palette_[std::size_t(square.palette_index)].with_alpha(square.alpha * 0.95f));
    if (square.highlight) {
      // The highlight overhangs the upper right corner: on a 10-unit square it is 6.4 wide, starts
      // 6 from the left, and sticks out 2.4 to the right and 4.8 above.
      const float h = 0.64f * s;
      draw_rect(Rect2(rect.position + Vector2(0.60f, -0.48f) * s, {h, h}),
                retro::CREAM.with_alpha(square.alpha * 0.77f));
    }
  }
}

}  // namespace line_clears

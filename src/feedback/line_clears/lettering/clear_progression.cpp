/*
 * Stages a clear of three to eight lines: launch_tier() gathers the tier's lanes, seeds, palette
 * and words, then _process() runs the clock and _update_pose() derives every caption's place from
 * it. Tier tables indexed by progression_row() supply the times, all measured on the same
 * tier-scaled clock as age_. The title is built from two glyph images by _set_title().
 */
#include "feedback/line_clears/lettering/clear_progression.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "feedback/apricot_glyph_metrics.hpp"
#include "feedback/effect_math.hpp"
#include "feedback/line_clears/lettering/lettering_atlases.hpp"
#include "feedback/line_clears/lettering/lettering_shaders.hpp"

namespace line_clears {

using feedback::hump;
using feedback::smoothstep;

void ClearProgression::launch_tier(int line_count, int combo_value, const Rect2& area,
                                   std::span<const std::int32_t> rows,
                                   std::span<const std::int32_t> columns, float pitch) {
  // Set first, because the seeds, palette, tables and _update_pose() all depend on the tier.
  tier_ = line_count;
  _set_axes(area, rows, columns, pitch);
  seeds_ = progression_seeds(tier_, axes_);
  launch_impact(0, combo_value, area, rows, pitch);
  const std::array<Color, 6> palette = progression_palette(tier_, aqua_);
  palette_.assign(palette.begin(), palette.end());
  const int row = progression_row(tier_);
  // The clamp keeps the word lookup in range: tier 5 reads WORDS[4], and anything above 8 reads
  // the last word.
  _set_title(WORDS[std::size_t(std::clamp(tier_, 1, 8) - 1)], progression_base_scale(tier_),
             TITLE_WIDTHS[std::size_t(row)]);
  // Follows _set_title(), because set_caption() puts the style's own shader back.
  for (Caption* caption : {&title(), &combo(), &combo_number()})
    caption->set_paint(PaintKind::Faceted, faceted_lettering_shader());
  const std::vector<Color>& p = palette_;
  title().set_colors(p[LIGHT], p[MIDDLE], p[FOOT], p[WALL], p[DARK]);
  combo().set_colors(p[LIGHT], p[MIDDLE].lightened(0.20f), p[FOOT], p[WALL], p[DARK]);
  combo_number().set_colors(Color::hex_rgb(0xFFFDEC), p[ACCENT], p[ACCENT].darkened(0.18f), p[WALL],
                            p[DARK]);
  _update_pose();
}

double ClearProgression::bonus_time() const {
  return BONUS_TIMES[std::size_t(progression_row(tier_))];
}

double ClearProgression::end_time() const {
  return DURATIONS[std::size_t(progression_row(tier_))];
}

double ClearProgression::_word_time() const {
  return WORD_TIMES[std::size_t(progression_row(tier_))] - WORD_ADVANCE;
}

float ClearProgression::_caption_edge() const {
  return title().scaled_width() / 2.0f + 19.0f;
}

// Rises until phase 0.15, holds at 1 until 0.68 and falls to 0 at 1; phase 0.84 gives 0.5. Both
// ends are 0, so a repeating phase wraps without a jump.
float ClearProgression::_loop_opacity(float phase) {
  return smoothstep(0.0f, 0.15f, phase) * (1.0f - smoothstep(0.68f, 1.0f, phase));
}

void ClearProgression::_set_axes(const Rect2& area, std::span<const std::int32_t> rows,
                                 std::span<const std::int32_t> columns, float pitch) {
  axes_ = lane_axes(area, rows, columns, pitch);
}

void ClearProgression::_set_title(std::string_view word, float base_scale, float limit) {
  // The main atlas has no V and no ü: lay the word out with A and u in their places, then give
  // those letters the Apricot image's cells.
  std::string stand_ins(word);
  for (const auto& [from, to] :
       {std::pair<std::string_view, std::string_view>{"V", "A"}, {"ü", "u"}}) {
    // The search resumes behind the inserted text, and it works on bytes: replacing ü shortens the
    // UTF-8 string by one.
    for (std::size_t at = stand_ins.find(from); at != std::string::npos;
         at = stand_ins.find(from, at + to.size()))
      stand_ins.replace(at, from.size(), to);
  }
  Caption& caption = title();
  caption.set_caption(stand_ins, base_scale, limit);
  const std::u32string codes = feedback::code_points(word);
  // Letters are matched by code point, not byte, so index k means the same letter in both. If
  // set_caption() left a character out, the indices would no longer line up, and the swap is
  // skipped.
  if (int(codes.size()) == caption.letter_count()) {
    for (std::size_t k = 0; k < codes.size(); ++k) {
      const feedback::GlyphRegion* cell =
          feedback::find_glyph(feedback::apricot_glyph_metrics::GLYPHS, codes[k]);
      // Letters without an Apricot cell keep the one from the main atlas.
      if (cell == nullptr) continue;
      if (!extra_atlas_) extra_atlas_ = lettering_atlas(LetteringAtlas::ApricotExtras);
      caption.replace_glyph(int(k), extra_atlas_, *cell);
    }
  }
  caption.recount(base_scale, limit);
}

void ClearProgression::_process(double delta) {
  // Ages in scaled time: a factor of 0.5 would make the effect last twice as long on screen.
  age_ += delta * progression_clock(tier_);
  if (age_ >= end_time()) {
    stop();
    return;
  }
  _update_pose();
}

void ClearProgression::_update_pose() {
  const float age = float(age_);
  const float t = float(age_ - _word_time());
  const float end = float(end_time());
  Caption& word = title();
  word.pose(1.48f * t, smoothstep(end - 0.48f, end, age), tier_ == 3 ? 25.0f : 18.0f, false, false);
  const float landing = hump(0.08f, 0.47f, t);
  // Builds on the scale pose() has just written, so it must come after it. With landing at 1, tier
  // 5 widens the word by 1.8% and heightens it by 5.3% (0.039 + 2 * 0.007).
  Vector2 scale = word.get_scale() * Vector2(1.0f + 0.018f * landing,
                                             1.0f + (0.039f + 0.007f * float(tier_ - 3)) * landing);
  // The top tiers add a second kick, a short lift with more vertical stretch. It starts before the
  // landing window closes at 0.47, so the two stretches multiply for a moment.
  if (tier_ >= 7) {
    const float b = tier_ == 7 ? 0.28f : 0.40f;
    const float recoil = hump(b, b + 0.29f, t);
    word.translate({0.0f, -(tier_ == 7 ? 3.0f : 5.5f) * recoil});
    scale.y *= 1.0f + (tier_ == 7 ? 0.046f : 0.087f) * recoil;
  }
  word.set_scale(scale);
  // Counted from the table's time without WORD_ADVANCE, so the badge trails the title. The number
  // starts 0.13 after the combo word, and both finish fading 0.25 before the end.
  const float c = float(age_ - WORD_TIMES[std::size_t(progression_row(tier_))]);
  const float badge_fade = smoothstep(end - 0.72f, end - 0.25f, age);
  combo().pose((c - 0.23f) * 1.12f, badge_fade, -63.0f, true, false);
  combo_number().pose(c - 0.36f, badge_fade, -69.0f, true, false);
  combo_number().set_rotation(0.10f * hump(0.0f, 0.25f, c - 0.36f));
  queue_redraw();
}

}  // namespace line_clears

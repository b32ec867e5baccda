/*
 * Turns text and elapsed time into letter and word placement, keeping no animation state.
 * lay_out_word yields the resting offsets and the width; type_scale_for fits that width to a
 * limit, and letter_pose centres the letters with it. word_pose moves the word as a whole, and its
 * result feeds glint_position.
 */
#include "feedback/line_clears/lettering/lettering_layout.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"
#include "feedback/lettering_metrics.hpp"
#include "feedback/single_clear_metrics.hpp"

namespace line_clears {

using feedback::smoothstep;

// Each style must remain a single object: lettering_atlas tells the two apart by address, so a
// copy would be taken for the main one.
const LetteringStyle& lettering_style(bool single) {
  static const LetteringStyle main{feedback::lettering_metrics::GLYPHS,
                                   feedback::lettering_metrics::ATLAS,
                                   float(feedback::lettering_metrics::MARGIN), 6.3f, 0.38f};
  static const LetteringStyle one_line{feedback::single_clear_metrics::GLYPHS,
                                       feedback::single_clear_metrics::ATLAS,
                                       float(feedback::single_clear_metrics::MARGIN), 3.6f, 0.26f};
  return single ? one_line : main;
}

bool supports(std::string_view text) {
  // Both tables are baked from one character list; asking both keeps a one-line title safe
  // even if that ever changed.
  return feedback::table_covers(lettering_style(false).table, text) &&
         feedback::table_covers(lettering_style(true).table, text);
}

float type_scale_for(float width, float base_scale, float limit) {
  // A word 800 wide with a limit of 600 and a base of 1 gets 0.75. The floor of 1 avoids dividing
  // by zero for an empty word.
  return std::min(base_scale, limit / std::max(width, 1.0f));
}

WordLayout lay_out_word(std::string_view utf8, const LetteringStyle& style) {
  WordLayout layout;
  for (const char32_t code : feedback::code_points(utf8)) {
    const feedback::GlyphRegion* cell = feedback::find_glyph(style.table, code);
    // A character without a cell takes no space and is only reported, so `cells` and `rest` stay
    // matched index for index.
    if (cell == nullptr) {
      layout.missing.push_back(code);
      continue;
    }
    layout.cells.push_back(*cell);
    layout.rest.push_back(layout.width);
    layout.width += letter_advance(float(cell->width), style.margin, style.tracking);
  }
  return layout;
}

WordPose word_pose(float type_scale, float elapsed, float fade, float y, bool compact,
                   bool static_pose) {
  const float reveal = smoothstep(0.0f, 0.13f, elapsed);
  // The swell peaks at 0.21 s, halfway through its ramp, where a word that is not compact stands
  // at 1.10 times its type scale. A static pose drops the exit, the glint and the changing side
  // depth, but not this.
  const float overshoot =
      std::sin(engine::kPi * smoothstep(0.01f, 0.41f, elapsed)) * (compact ? 0.08f : 0.10f);
  const float exit = static_pose ? 0.0f : fade;
  WordPose pose;
  pose.scale =
      type_scale * (engine::lerpf(0.64f, 1.0f, reveal) + overshoot) * (1.0f - 0.075f * exit);
  pose.y = y + 7.0f * (1.0f - reveal) - 9.0f * exit;
  pose.glint = !static_pose;
  pose.sweep = smoothstep(0.26f, 0.79f, elapsed);
  pose.side_depth = static_pose ? 1.0f : engine::lerpf(0.50f, 1.0f, reveal) + 1.8f * overshoot;
  return pose;
}

float glint_position(const WordPose& pose, Vector2 origin, float slant, float span) {
  // Without a glint the band is parked far to the left.
  if (!pose.glint) return -2000.0f;
  return origin.x + slant * origin.y + engine::lerpf(-span - 60.0f, span + 60.0f, pose.sweep);
}

LetterPose letter_pose(int index, float rest, float width, float elapsed, float fade, bool compact,
                       bool classic) {
  const bool even = index % 2 == 0;
  // Each letter starts slightly after the one before: letter 5 lags by 0.07 s, or 0.05 s when
  // compact.
  const float beat = elapsed - float(index) * (compact ? 0.010f : 0.014f);
  const float relax = smoothstep(0.0f, 0.19f, beat);
  // Zero at both ends of the ramp, so the hop leaves no offset behind. At relax = 0.5 an even
  // letter is 24 x 0.5 - 8 = 4 units below its resting place.
  const float bounce = std::sin(engine::kPi * relax) * (even ? 8.0f : 5.0f);
  const std::size_t cycle = std::size_t(index % 7);
  const float offset = classic ? 0.0f : LETTER_BASELINE[cycle] * (compact ? 0.4f : 1.0f);
  const float tilt = classic ? 0.0f : LETTER_TILT[cycle] * (compact ? 0.3f : 1.0f);
  const float entry_tilt = classic ? (even ? -0.055f : 0.045f) : (even ? -0.085f : 0.07f);
  LetterPose pose;
  pose.position = {rest - width / 2.0f - 14.0f * (1.0f - relax),
                   offset + 24.0f * (1.0f - relax) - bounce};
  pose.rotation = tilt + entry_tilt * (1.0f - relax);
  pose.scale = Vector2(engine::lerpf(0.92f, 1.0f, relax),
                       engine::lerpf(0.80f, 1.0f + offset * 0.007f, relax)) *
               0.5f;
  // The word's fade multiplies the letter's own fade-in, so a fade of 1 hides every letter
  // whatever its beat.
  pose.opacity = smoothstep(0.0f, 0.085f, beat) * (1.0f - fade);
  return pose;
}

}  // namespace line_clears

/*
 * Launches the opal lettering with foil colours and shader parameters laid over it, then draws
 * light around the word. The base launch runs first and its palette is replaced afterwards, while
 * each pose update moves the foil phase on with the age. Drawing reads that palette and the age,
 * gets spots and pearls from the holo tables and paints them as soft spots, back to front.
 */
#include "feedback/line_clears/holo/holo_clears.hpp"

#include "feedback/effect_math.hpp"

namespace line_clears {

using feedback::smoothstep;

void HoloClears::launch_tier(int line_count, int combo_value, const Rect2& area,
                             std::span<const std::int32_t> rows,
                             std::span<const std::int32_t> columns, float pitch) {
  // Foil always lies on the clear stone, whatever the look record says.
  set_light_edition(true);
  OpalClears::launch_tier(line_count, combo_value, area, rows, columns, pitch);
  const std::array<Color, 6> p = holo::palette(tier_);
  palette_.assign(p.begin(), p.end());
  for (Caption* caption : {&title(), &combo(), &combo_number()}) {
    caption->paint().set_shader_parameter("spectrum", holo::spectrum(tier_));
    caption->paint().set_shader_parameter("foil_color_mix", holo::foil_color_mix(tier_));
    caption->set_colors(p[LIGHT], p[MIDDLE], p[FOOT], p[WALL], p[DARK]);
  }
  const Color f = holo::FOIL_COLORS[std::size_t(opal::row(tier_))];
  // Replaces the colours the loop has just given the number: its middle becomes the lightened foil
  // colour instead of the darkened base, so this must stay after the loop.
  combo_number().set_colors(p[LIGHT].lightened(0.22f), f.lightened(0.16f), p[FOOT], p[WALL],
                            p[DARK]);
  _update_pose();
}

void HoloClears::_update_pose() {
  OpalClears::_update_pose();
  // The title's paint decides for all three captions; with another kind none of them gets a phase.
  if (title().paint_kind() != PaintKind::Opal) return;
  int index = 0;
  for (Caption* caption : {&title(), &combo(), &combo_number()})
    caption->paint().set_shader_parameter("foil_phase",
                                          holo::foil_phase(tier_, float(age_), index++));
}

void MotionStudy::_draw() {
  if (palette_.size() < 6 || !field_.has_area()) return;
  const float age = float(age_);
  const float end = float(end_time());
  const float time = float(age_ - _word_time());
  // Stays 1 until 0.60 before the end and reaches 0 there: with an end of 3.0 it starts to fall at
  // 2.4. The line orbs do not take it, as they have their own fade.
  const float fade = 1.0f - smoothstep(end - 0.60f, end, age);
  for (const holo::Spot& orb : holo::board_orbs(axes_, tier_, age)) _draw_spot(orb);
  const float edge = holo::figure_edge(_caption_edge(), field_.size.x);
  _soft_spot(title().get_position() + Vector2(0.0f, 17.0f), {2.14f * edge, 154.0f},
             palette_[MIDDLE],
             smoothstep(-0.04f, 0.20f, time) * fade * (0.20f + 0.023f * float(tier_)));
  const holo::Figure figure = holo::figure(tier_, time, fade, edge, axes_, palette_[LIGHT]);
  for (const holo::Spot& spot : figure.spots) _draw_spot(spot);
  for (const holo::Pearl& pearl : figure.pearls) _draw_pearl(pearl);
}

void MotionStudy::_draw_spot(const holo::Spot& spot) {
  _soft_spot(spot.point, spot.size, spot.color, spot.opacity);
}

void MotionStudy::_draw_pearl(const holo::Pearl& pearl) {
  // Pearls whose pulse has not begun or has run out have opacity 0 and stop here, so a figure can
  // list them at any time.
  if (pearl.opacity <= 0.015f) return;
  for (const holo::Spot& spot :
       holo::light_orb(pearl.point, pearl.size, holo::orb_tone(pearl.tone), pearl.opacity))
    _draw_spot(spot);
}

}  // namespace line_clears

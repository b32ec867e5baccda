/*
 * Gives effects a common start and the shapes they share. launch() runs the base play() under a
 * provisional palette, then replaces the title and colours play() chose; the effect is expected to
 * put its own over them. The drawing helpers take their colours from palette_ by role, and the
 * rosette and facet put the drawing transform back when they finish.
 */
#include "feedback/line_clears/lettering/clear_variants.hpp"

#include <array>
#include <string>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/lettering/glow_spot.hpp"
#include "feedback/line_clears/lettering/ramp_fill.hpp"

namespace line_clears {
namespace {

// Style 0, the only style: replaced by every effect before its first frame.
const std::vector<Color> kProvisionalPalette = {Color::hex_rgb(0xFFE6E5), Color::hex_rgb(0xEF80A2),
                                                Color::hex_rgb(0xCA336D), Color::hex_rgb(0x92264E),
                                                Color::hex_rgb(0x431537), Color::hex_rgb(0xFFD1AD)};

// Factors of the tile's half size, going round from the top left. A size of {20, 10} puts the
// second corner at (14.2, -10) and the third at (20, -7.1).
constexpr std::array<Vector2, 8> kFacetCorners = {{{-0.71f, -1.0f},
                                                   {0.71f, -1.0f},
                                                   {1.0f, -0.71f},
                                                   {1.0f, 0.71f},
                                                   {0.71f, 1.0f},
                                                   {-0.71f, 1.0f},
                                                   {-1.0f, 0.71f},
                                                   {-1.0f, -0.71f}}};
// The first four points lie on the outline's upper corners and the last two are inset, which
// leaves a band along the top edge.
constexpr std::array<Vector2, 6> kFacetHighlight = {{{-1.0f, -0.71f},
                                                     {-0.71f, -1.0f},
                                                     {0.71f, -1.0f},
                                                     {1.0f, -0.71f},
                                                     {0.64f, -0.64f},
                                                     {-0.67f, -0.62f}}};

}  // namespace

void ClearVariants::launch(int style, int combo_value) {
  (void)style;  // style 0 is the only one
  // Set before play(), which already calls the effect's own _update_pose().
  palette_ = kProvisionalPalette;
  play("Dreifach!", "Combo " + std::to_string(combo_value), 2, false);
  title().set_caption("Dreifach!", 1.19f, 466.0f);
  // Comes after play(), which gave the title its purple and tinted the combo captions.
  for (Caption* caption : {&title(), &combo(), &combo_number()})
    caption->set_colors(palette_[LIGHT], palette_[MIDDLE], palette_[FOOT], palette_[WALL],
                        palette_[DARK]);
  // Poses again, because set_caption() has laid the title out anew since play() posed it.
  _update_pose();
}

void ClearVariants::_soft_spot(Vector2 point, Vector2 size, Color tone, float opacity) {
  draw_glow_spot(*this, glow(), point, size, tone, opacity);
}

Vector2 ClearVariants::_letter_point(int index, Vector2 local) const {
  return letter_point(title(), index, local);
}

void ClearVariants::_draw_rosette(Vector2 center, float size, float turn, float opacity) {
  // An incomplete palette would make the role lookups below read past its end, so nothing is
  // drawn.
  if (palette_.size() < 6 || opacity <= 0.0f) return;
  std::array<Color, PETAL.size()> shades;
  // Shades each petal by its distance from the centre: WALL up to 2 units out, LIGHT from 25, and
  // an even mix at 13.5.
  for (std::size_t i = 0; i < PETAL.size(); ++i)
    shades[i] = palette_[WALL]
                    .lerp(palette_[LIGHT], feedback::smoothstep(2.0f, 25.0f, -PETAL[i].y))
                    .with_alpha(opacity);
  const Vector2 vein[2] = {{-2.0f, -7.0f}, {-3.0f, -18.0f}};
  for (int k = 0; k < 5; ++k) {
    draw_set_transform(center, turn + float(k) * engine::kTau / 5.0f, {size, size});
    draw_ramp_convex(*this, PETAL, shades);
    draw_polyline(vein, palette_[ACCENT].with_alpha(0.82f * opacity), 1.7f, true);
  }
  // The dots below apply centre and size themselves, so the petals' transform must be gone first.
  draw_set_transform({});
  draw_ramp_dot(*this, center + Vector2(0.0f, 1.0f), 4.7f * size,
                palette_[DARK].with_alpha(opacity));
  // Smaller and 2 units higher than the dark dot, so at size 1 about 2.8 units of dark show
  // beneath it and none above.
  draw_ramp_dot(*this, center + Vector2(0.0f, -1.0f), 3.9f * size,
                palette_[ACCENT].with_alpha(opacity));
}

void ClearVariants::_draw_facet(Vector2 point, Vector2 size, float angle, float opacity,
                                bool chip) {
  if (palette_.size() < 6 || opacity <= 0.0f) return;
  std::array<Vector2, 8> outline;
  std::array<Color, 8> shades;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    outline[i] = kFacetCorners[i] * size;
    // Maps the corner's y from -1..1 to 0..1: the top edge is pure MIDDLE, the bottom pure WALL,
    // and a corner at -0.71 is 14.5% of the way. The shading is fixed to the tile and turns with
    // it.
    shades[i] = palette_[MIDDLE]
                    .lerp(palette_[WALL], (kFacetCorners[i].y + 1.0f) / 2.0f)
                    .with_alpha(opacity);
  }
  std::array<Vector2, 6> band;
  for (std::size_t i = 0; i < band.size(); ++i) band[i] = kFacetHighlight[i] * size;
  // The shadow's offset is not turned with the tile: it always falls down and to the right.
  draw_set_transform(point + Vector2(2.0f, 7.0f), angle);
  // Drawn first so that the tile covers all but the offset edge; the highlight goes on last.
  draw_colored_polygon(outline, palette_[DARK].with_alpha(0.93f * opacity));
  draw_set_transform(point, angle);
  draw_polygon(outline, shades);
  draw_colored_polygon(band, palette_[ACCENT].with_alpha((chip ? 0.50f : 0.83f) * opacity));
  draw_set_transform({});
}

}  // namespace line_clears

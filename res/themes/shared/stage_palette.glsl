// The stage programs' palettes. 0 while the colours are the fed ones (a look switch blends
// them); otherwise the look edition whose own colours the frame's tints, accent and quiet
// colours all are, so that its program holds them as constants (a uniform colour costs every
// pixel its reads): 1 the dark Graphit, 2 Porzellan, 3 Opal, 4 the light Opal, 5 Chrome,
// 6 Glitch, as in themes/art/shared/stage_palette.
#include "themes/shared/background_clarity"

#pragma specialise(palette)
uniform int palette = 0;

// Each palette's top colour, bottom colour and accent, palette 1 first.
const vec3 PALETTE_COLOURS[18] = vec3[18](
    // The dark Graphit.
    vec3(0.25, 0.155000001, 0.155000001), vec3(0.159999996, 0.0991999954, 0.0991999954),
    vec3(0.343699932, 0.94865334, 0.963529348),
    // Porzellan.
    vec3(1.0, 0.960784316, 0.980392158), vec3(0.933333337, 0.905882359, 0.972549021),
    vec3(1.0, 0.0199999809, 0.516309023),
    // Opal.
    vec3(0.162280679, 0.122807011, 0.25), vec3(0.062857151, 0.0914285854, 0.159999996),
    vec3(0.577274501, 0.867283881, 1.0),
    // The light Opal.
    vec3(0.964705884, 0.952941179, 1.0), vec3(0.847058833, 0.925490201, 0.949019611),
    vec3(0.39332515, 0.309132367, 0.893529356),
    // Chrome.
    vec3(0.894117653, 0.949019611, 1.0), vec3(0.721568644, 0.796078444, 0.87843138),
    vec3(0.866666675, 0.894117653, 0.905882359),
    // Glitch.
    vec3(0.11666669, 0.100000009, 0.25), vec3(0.0480000004, 0.0743529126, 0.159999996),
    vec3(0.348882377, 0.882043839, 1.0));

// The palette's colour `which` (0 top, 1 bottom, 2 accent), or `fed` without a palette.
vec3 palette_colour(int which, vec3 fed) {
  return palette == 0 ? fed : PALETTE_COLOURS[3 * (max(palette, 1) - 1) + which];
}
vec3 palette_top(vec3 fed) { return palette_colour(0, fed); }
vec3 palette_bottom(vec3 fed) { return palette_colour(1, fed); }
vec3 palette_accent(vec3 fed) { return palette_colour(2, fed); }
// How much a palette's edges close in (a dark look's), or `fed` without one.
float palette_vignette(float fed) {
  return palette == 1 || palette == 3 || palette == 6 ? 0.22
         : palette != 0                               ? 0.0
                                                      : fed;
}

// The quiet colour, from the palette's own colours where they are the quiet ones.
vec3 palette_quiet(vec2 screen_uv) {
  if (palette == 0) return quiet_background(screen_uv);
  float t = clamp(screen_uv.y, 0.0, 1.0);
  return mix(palette_top(vec3(0.0)), palette_bottom(vec3(0.0)), t * t * (3.0 - 2.0 * t));
}

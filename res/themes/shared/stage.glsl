// The shared stage backdrop behind the board: the look's blended top and bottom tints with two
// slow accent glows that brighten with the combo, and a faint surface of the look's own: a
// porcelain glaze sheen, opalescent haze, brushed chrome under a dark bezel, glitch scanlines,
// a graphite grain. Detail gives way to the look's quiet colours toward the tray.
#include "themes/shared/background_clarity"
#include "themes/shared/board_cover"
#include "themes/shared/backdrop_math"
#include "themes/shared/stage_mirror"
#include "themes/shared/stage_palette"

// The frame's inputs. Clock, motion and energy only reach the picture through the constants
// below, which the CPU works out from them once a frame (themes/art/shared/backdrop_constants).
uniform float clock = 0.0;   // seconds of backdrop time; stands still without motion
uniform float motion = 0.0;  // 1 while the round moves
uniform float energy = 0.0;  // combo visual energy, 0 to 1.85
uniform vec2 extent = vec2(720.0, 1280.0);
uniform vec4 top_tint = vec4(0.16, 0.16, 0.16, 1.0);
uniform vec4 bottom_tint = vec4(0.07, 0.07, 0.07, 1.0);
uniform vec4 accent = vec4(0.43, 0.91, 0.92, 1.0);
uniform int theme = -1;
// One program per look: only that look's surface below is compiled in.
#pragma specialise(theme)
// 1 leaves the Chrome floor's mirror read out: the rows its picture holds nothing in are drawn
// by that program, as a texture read costs the software rasteriser more than all the rest. 2
// also leaves out the band, the cover and the quiet colour, for those rows above the clarity
// band while nothing is covered: every pixel there shows full detail.
#pragma specialise(unmirrored)
uniform int unmirrored = 0;
uniform float graphite_light = 0.0;
// The same for every pixel: the two glow centres in portrait units (xy, zw); each glow's
// weight and inverse squared radius (x, y and z, w); how much the dark edges close in; and the
// look's surface term (its phase or position, and its strength). The defaults are the dark
// stage at rest.
uniform vec4 glows = vec4(0.09, 0.19, 0.5004, 0.6195);
uniform vec4 glow_sizes = vec4(0.16, 14.792899, 0.112, 11.111111);
uniform float vignette = 0.22;
uniform vec2 surface = vec2(0.0, 0.0);

float hash12(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

// The colours as the palette holds them, or as fed.
vec3 own_top() {
  return palette_top(top_tint.rgb);
}
vec3 own_bottom() {
  return palette_bottom(bottom_tint.rgb);
}
vec3 own_accent() {
  return palette_accent(accent.rgb);
}
float own_vignette() {
  return palette_vignette(vignette);
}

// spot() with the inverse squared radius given.
float glow_at(vec2 d, float inverse_r2) {
  float f = 1.0 / (1.0 + dot(d, d) * inverse_r2);
  return f * f;
}

// The Chrome floor's mirror image over `colour`.
vec3 mirrored(vec3 colour) {
  return theme == 5 && unmirrored == 0 ? chrome_mirrored(colour) : colour;
}

void fragment() {
  vec3 quiet = vec3(0.0);
  float presence = 1.0;
  if (unmirrored != 2) {
    quiet = palette_quiet(SCREEN_UV);
    presence = background_presence(SCREEN_UV);
    if (presence <= 0.0 || under_board(SCREEN_UV)) {
      COLOR = vec4(mirrored(quiet), 1.0);
      return;
    }
  }
  vec2 size = max(extent, vec2(1.0));
  vec2 uv = clamp(LOCAL_POSITION / size, 0.0, 1.0);
  float width = size.x / size.y;
  vec2 p = vec2(uv.x * width, uv.y);  // portrait units: circles stay round
  vec3 colour = mix(own_top(), own_bottom(), uv.y * uv.y * (3.0 - 2.0 * uv.y));

  // Two soft accent glows drifting slowly, fuller and brighter as the combo climbs.
  float g = glow_at(p - glows.xy, glow_sizes.y) * glow_sizes.x +
            glow_at(p - glows.zw, glow_sizes.w) * glow_sizes.z;
  colour = mix(colour, own_accent(), min(g, 1.0));

  if (theme == 0) {
    // Porzellan: a glaze sheen running diagonally, and a pale light at the top.
    float sheen = wave((uv.x * 0.8 + uv.y) * 7.0 + surface.x);
    float top_light = (1.0 - uv.y) * (1.0 - uv.y);
    colour = mix(colour, vec3(1.0), 0.05 * max(sheen, 0.0) + 0.10 * top_light);
  } else if (theme == 4) {
    // Opal: a faint opalescent haze that shifts slowly across the screen.
    colour = mix(colour, hue(uv.x * 0.55 + uv.y * 0.35 + surface.x), surface.y);
  } else if (theme == 5) {
    // Chrome: brushed metal, a dark polished bezel behind the header (where the light best
    // score sits), fine horizontal streaks and a slow band of reflected light.
    float bezel = 1.0 - clamp((uv.y - 0.10) / 0.14, 0.0, 1.0);
    colour = mix(colour, colour * vec3(0.42, 0.45, 0.50), bezel);
    float streak = hash12(vec2(floor(LOCAL_POSITION.y * 0.5), floor(LOCAL_POSITION.x / 180.0)));
    float reflection = band((uv.y - surface.x) * 6.0);
    colour += vec3(0.025 * (streak - 0.5) + 0.10 * reflection * (1.0 - bezel));
  } else if (theme == 7) {
    // Glitch: scanlines and a drifting band tinted by the accent.
    colour *= 1.0 - 0.05 * step(0.5, fract(LOCAL_POSITION.y * 0.25));
    // Only the band's rows pay for it.
    float bar = clamp(1.0 - abs(uv.y - surface.x) / 0.012, 0.0, 1.0);
    if (bar > 0.0) colour = mix(colour, own_accent(), bar * surface.y);
  } else if (theme == -1) {
    // The dark Graphit edition: a graphite grain.
    colour += vec3((hash12(floor(LOCAL_POSITION * 0.5)) - 0.5) * 0.025 * (1.0 + graphite_light));
  }

  // Dark looks close in slightly at the edges.
  vec2 edge = uv - 0.5;
  colour *= 1.0 - own_vignette() * dot(edge, edge);

  COLOR = vec4(mirrored(unmirrored == 2 ? colour : mix(quiet, colour, presence)), 1.0);
}

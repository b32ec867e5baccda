// The Apricot backdrop: a warm late-afternoon gradient (turquoise water light in the cool
// edition), a low sun glowing above the board and silk ribbons of light drifting across. Each
// placement sends soft ripples through it: up to four impulses (screen x, screen y, age in
// seconds, strength 1 to 2.6) whose rings widen and fade over their 3.2 s. Detail gives way
// toward the tray.
#include "themes/shared/background_clarity"
#include "themes/shared/board_cover"
#include "themes/shared/backdrop_math"

uniform float clock = 0.0;
uniform float motion = 0.0;
uniform float energy = 0.0;
uniform vec2 extent = vec2(720.0, 1280.0);
// 0 or 1: each edition compiles to its own program, without the other's branch.
#pragma specialise(cool)
uniform int cool = 0;
// The edition's own top and bottom colours as the look switch lands on them, as constants: a
// uniform colour costs every pixel its reads. They are the catalog's display form, not the look
// record's: a light look's colours are paled (the warm bottom's saturation held to 0.30).
const vec3 WARM_TOP = vec3(1.0, 0.909804, 0.811765);
const vec3 WARM_BOTTOM = vec3(0.945098, 0.776665, 0.661569);
const vec3 COOL_TOP = vec3(0.925490, 0.988235, 0.964706);
const vec3 COOL_BOTTOM = vec3(0.741176, 0.913725, 0.898039);
// The placements as they came (read on the CPU), and what the CPU makes of them once a frame
// (themes/art/shared/backdrop_constants): one entry a slot, the ripple's centre in screen
// units, its radius and its strength faded by age. Every ripple has the same width, and shows
// nothing past RIPPLE_REACH widths from its radius.
uniform vec4 impulses[4];
uniform vec4 ripples[4];
// 1 / the ripple width (apricot_ripple's 0.09 screen heights), and its reach in widths.
const float RIPPLE_SHARPNESS = 11.111111;
const float RIPPLE_REACH = 3.0;
// How many slots hold a live ripple; the CPU moves them to the front. Each count compiles to its
// own program, so at rest no pixel pays for a ripple.
#pragma specialise(live_ripples)
uniform int live_ripples = 4;

// 1 for the rows above the clarity band and clear of the board cover, drawn by a program of
// their own (themes/stage/stage_backdrop_rect): every pixel there shows full detail, so that
// program leaves out the band, the cover and the quiet colour.
#pragma specialise(above_band)
uniform int above_band = 0;

// One slot's ripple. Called once a slot with a constant index: a loop over the slots would
// fetch them by a variable index, which costs the rasteriser more than the ripple itself.
float ripple_at(vec2 screen, float aspect, vec4 e) {
  vec2 d = screen - vec2(e.x * aspect, e.y);
  float r = (sqrt(dot(d, d)) - e.z) * RIPPLE_SHARPNESS;
  return abs(r) > RIPPLE_REACH ? 0.0 : wave(r * 3.42) * band(r) * e.w;
}

void fragment() {
  vec3 quiet = vec3(0.0);
  float presence = 1.0;
  if (above_band == 0) {
    quiet = quiet_background(SCREEN_UV);
    presence = background_presence(SCREEN_UV);
    if (presence <= 0.0 || under_board(SCREEN_UV)) {
      COLOR = vec4(quiet, 1.0);
      return;
    }
  }
  vec2 size = max(extent, vec2(1.0));
  vec2 uv = clamp(LOCAL_POSITION / size, 0.0, 1.0);
  float heat = clamp(energy / 1.85, 0.0, 1.0);
  float aspect = SCREEN_PIXEL_SIZE.y / max(SCREEN_PIXEL_SIZE.x, 1e-6);
  vec2 screen = vec2(SCREEN_UV.x * aspect, SCREEN_UV.y);

  vec3 sun_tint = mix(vec3(1.0, 0.82, 0.55), vec3(0.62, 0.98, 0.92), float(cool));
  vec3 ribbon_tint = mix(vec3(1.0, 0.62, 0.58), vec3(0.35, 0.82, 0.86), float(cool));

  // Ripples of the placements: rings that widen, soften and fade.
  float ripple = 0.0;
  if (live_ripples > 0) ripple += ripple_at(screen, aspect, ripples[0]);
  if (live_ripples > 1) ripple += ripple_at(screen, aspect, ripples[1]);
  if (live_ripples > 2) ripple += ripple_at(screen, aspect, ripples[2]);
  if (live_ripples > 3) ripple += ripple_at(screen, aspect, ripples[3]);

  vec3 top = cool == 1 ? COOL_TOP : WARM_TOP;
  vec3 bottom = cool == 1 ? COOL_BOTTOM : WARM_BOTTOM;
  vec3 base = mix(top, bottom, uv.y * uv.y * (3.0 - 2.0 * uv.y));
  // The low sun above the board, a little fuller with the combo.
  vec2 s = vec2((uv.x - 0.72) * size.x / size.y, uv.y - 0.10);
  vec3 colour = mix(base, sun_tint, spot(s, 0.17 + 0.08 * heat) * (0.55 + 0.25 * heat));
  // Two silk ribbons drifting slowly across.
  float y1 = 0.20 + 0.05 * wave(uv.x * 4.0 + clock * 0.35) + 0.01 * ripple;
  float y2 = 0.34 + 0.04 * wave(uv.x * 3.1 - clock * 0.27 + 1.7) + 0.01 * ripple;
  float ribbons = band((uv.y - y1) / 0.026) * 0.20 + band((uv.y - y2) / 0.019) * 0.14;
  colour = mix(colour, ribbon_tint, ribbons * (0.7 + 0.5 * heat));
  colour = clamp(colour + vec3(0.035) * ripple, 0.0, 1.0);
  COLOR = vec4(above_band == 1 ? colour : mix(quiet, colour, presence), 1.0);
}

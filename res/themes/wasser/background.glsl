// The water look's backdrop: deep water that darkens downwards, shafts of light falling from the
// surface and swaying with the clock, caustics rippling high up, and a brighter, livelier sea
// with the combo energy. Detail gives way toward the tray.
#include "themes/shared/background_clarity"
#include "themes/wasser/wave_sine"

uniform float clock = 0.0;
uniform float motion = 0.0;
uniform float energy = 0.0;
// The same for every pixel, worked out by the CPU once a frame from clock, motion and energy
// (themes/art/shared/backdrop_constants): each shaft's middle and strength, the caustics' phases
// (their drift and the clock) and how brightly the energy lets the shafts and the caustics
// show. The defaults are the water at rest.
uniform vec4 shaft_centres = vec4(0.18, 0.4297499, 0.6123338, 0.8122256);
uniform vec4 shaft_strengths = vec4(0.6, 0.8982821, 0.2025236, 0.8313759);
uniform vec4 caustic_phases = vec4(0.0, 1.17, 1.04, 0.0);
uniform vec2 detail_gains = vec2(0.10, 0.08);
// 1 for the rows above the clarity band, which the stage draws with a program of their own
// (themes/stage/stage_backdrop_rect): every pixel there shows full detail, so that program
// leaves out the band.
#pragma specialise(above_band)
uniform int above_band = 0;

// A shaft's width, 0.035 + 0.02 k, as its inverse.
const vec4 shaft_scales = vec4(1.0 / 0.035, 1.0 / 0.055, 1.0 / 0.075, 1.0 / 0.095);

void fragment() {
  vec2 s = SCREEN_UV;
  vec3 top = vec3(0.035, 0.357, 0.541);
  vec3 bottom = vec3(0.020, 0.172, 0.333);
  vec3 colour = mix(top, bottom, smoothstep(0.0, 1.0, s.y));
  // Shafts of light from the surface; more than a few widths off its middle a shaft adds
  // nothing a pixel can show.
  vec4 e = (vec4(s.x + 0.18 * s.y) - shaft_centres) * shaft_scales;
  float shafts = dot(exp(-e * e), shaft_strengths);
  colour += vec3(0.25, 0.65, 0.80) * shafts * (1.0 - s.y) * detail_gains.x;
  // Caustics near the surface, faded out by 45 % of the height.
  float cx = water_sin(s.x * 9.0 + caustic_phases.x + water_sin(s.y * 12.8 + caustic_phases.z));
  float cy = water_sin(s.y * 14.4 + caustic_phases.y + water_sin(s.x * 6.3 + caustic_phases.w));
  float c = (0.5 + 0.5 * cx) * (0.5 + 0.5 * cy);
  colour += vec3(0.35, 0.80, 0.95) * c * c * c * (1.0 - smoothstep(0.0, 0.45, s.y)) * detail_gains.y;
  COLOR = vec4(above_band == 1 ? colour : clarity_blend(colour, s), 1.0);
}

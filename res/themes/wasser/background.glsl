// The water look's backdrop: deep water that darkens downwards, shafts of light falling from the
// surface and swaying with the clock, caustics rippling high up, and a brighter, livelier sea
// with the combo energy. Detail gives way toward the tray.
#include "themes/shared/background_clarity"

uniform float clock = 0.0;
uniform float motion = 0.0;
uniform float energy = 0.0;
// The same for every pixel, worked out by the CPU once a frame from clock and motion
// (themes/art/shared/backdrop_constants): each shaft's strength and how far the caustics have
// drifted. The defaults are the water at rest. (The shafts' sway stays here: a place that moves
// by the CPU's sine rather than the rasteriser's lands a few pixels a step apart.)
uniform vec4 shaft_strengths = vec4(0.6, 0.8982821, 0.2025236, 0.8313759);
uniform vec2 caustic_drift = vec2(0.0, 1.3);

// Shaft k of light at `x`: more than 4.5 widths off its middle it adds less than 2e-9, which no
// pixel can show.
float shaft(float x, float t, float fk, float strength) {
  float centre = 0.18 + 0.22 * fk + 0.03 * sin(t * (0.21 + 0.05 * fk) + fk * 1.7);
  float w = 0.035 + 0.02 * fk;
  float e = (x - centre) / w;
  if (abs(e) > 4.5) return 0.0;
  return exp(-e * e) * strength;
}

void fragment() {
  vec2 s = SCREEN_UV;
  float heat = clamp(energy / 1.85, 0.0, 1.0);
  float t = clock * motion;
  vec3 top = vec3(0.035, 0.357, 0.541);
  vec3 bottom = vec3(0.020, 0.172, 0.333);
  vec3 colour = mix(top, bottom, smoothstep(0.0, 1.0, s.y));
  // Shafts of light from the surface.
  float x = s.x + 0.18 * s.y;
  float shafts = 0.0;
  shafts += shaft(x, t, 0.0, shaft_strengths.x);
  shafts += shaft(x, t, 1.0, shaft_strengths.y);
  shafts += shaft(x, t, 2.0, shaft_strengths.z);
  shafts += shaft(x, t, 3.0, shaft_strengths.w);
  colour += vec3(0.25, 0.65, 0.80) * shafts * (1.0 - s.y) * (0.10 + 0.06 * heat);
  // Caustics near the surface (none below 45 % of the height, where they have faded).
  if (s.y < 0.45) {
    vec2 q = s * vec2(9.0, 16.0) + caustic_drift;
    float c = (0.5 + 0.5 * sin(q.x + sin(q.y * 0.8 + t * 0.5))) *
              (0.5 + 0.5 * sin(q.y * 0.9 + sin(q.x * 0.7 - t * 0.4)));
    colour += vec3(0.35, 0.80, 0.95) * c * c * c * (1.0 - smoothstep(0.0, 0.45, s.y)) * (0.08 + 0.05 * heat);
  }
  COLOR = vec4(clarity_blend(colour, s), 1.0);
}

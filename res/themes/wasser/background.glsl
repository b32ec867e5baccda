// The water look's backdrop: deep water that darkens downwards, shafts of light falling from the
// surface and swaying with the clock, caustics rippling high up, and a brighter, livelier sea
// with the combo energy. Detail gives way toward the tray.
#include "themes/shared/background_clarity"

uniform float clock = 0.0;
uniform float motion = 0.0;
uniform float energy = 0.0;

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
  for (int k = 0; k < 4; ++k) {
    float fk = float(k);
    float centre = 0.18 + 0.22 * fk + 0.03 * sin(t * (0.21 + 0.05 * fk) + fk * 1.7);
    float w = 0.035 + 0.02 * fk;
    float e = (x - centre) / w;
    // More than 4.5 widths off its middle a shaft adds less than 2e-9: no pixel can show it.
    if (abs(e) > 4.5) continue;
    shafts += exp(-e * e) * (0.6 + 0.4 * sin(t * 0.4 + fk * 2.3));
  }
  colour += vec3(0.25, 0.65, 0.80) * shafts * (1.0 - s.y) * (0.10 + 0.06 * heat);
  // Caustics near the surface (none below 45 % of the height, where they have faded).
  if (s.y < 0.45) {
    vec2 q = s * vec2(9.0, 16.0) + vec2(sin(t * 0.3), cos(t * 0.23)) * 1.3;
    float c = (0.5 + 0.5 * sin(q.x + sin(q.y * 0.8 + t * 0.5))) *
              (0.5 + 0.5 * sin(q.y * 0.9 + sin(q.x * 0.7 - t * 0.4)));
    colour += vec3(0.35, 0.80, 0.95) * c * c * c * (1.0 - smoothstep(0.0, 0.45, s.y)) * (0.08 + 0.05 * heat);
  }
  COLOR = vec4(clarity_blend(colour, s), 1.0);
}

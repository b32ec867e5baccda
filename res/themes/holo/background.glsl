// The Holo backdrop: a holographic foil. Iridescent bands drift slowly over the look's own
// tints; the light point of the held piece (`hand`: screen x, y and strength) catches the foil
// where it passes, and the smoothed combo energy deepens its colours. Detail gives way toward
// the tray.
#include "themes/shared/background_clarity"

uniform float clock = 0.0;
uniform float motion = 0.0;
uniform float energy = 0.0;
uniform vec4 top_tint = vec4(0.95, 0.94, 0.99, 1.0);
uniform vec4 bottom_tint = vec4(0.84, 0.91, 0.94, 1.0);
uniform vec3 hand = vec3(0.5, 0.5, 0.0);

void fragment() {
  vec2 uv = SCREEN_UV;
  float heat = clamp(energy / 1.85, 0.0, 1.0);
  float aspect = SCREEN_PIXEL_SIZE.y / max(SCREEN_PIXEL_SIZE.x, 1e-6);
  vec3 base = mix(top_tint.rgb, bottom_tint.rgb, smoothstep(0.0, 1.0, uv.y));

  // The foil's angle follows the light: bands shift as the hand moves.
  vec2 light = vec2(hand.x, hand.y);
  float sweep = uv.x * 0.9 + uv.y * 0.55 + 0.22 * (light.x - 0.5) - 0.12 * (light.y - 0.5);
  vec3 foil = 0.5 + 0.5 * cos(6.2832 * (sweep * 1.6 + clock * 0.025) + vec3(0.0, 2.1, 4.2));
  float bands = 0.5 + 0.5 * sin(sweep * 22.0 + clock * 0.2);
  float amount = (0.10 + 0.12 * heat) * (0.6 + 0.4 * bands);
  vec3 colour = mix(base, foil, amount);

  // Where the hand passes, the foil flashes.
  vec2 d = vec2((uv.x - light.x) * aspect, uv.y - light.y);
  float catchlight = exp(-dot(d, d) / 0.03) * hand.z;
  colour = mix(colour, mix(foil, vec3(1.0), 0.5), catchlight * 0.35);
  COLOR = vec4(clarity_blend(colour, SCREEN_UV), 1.0);
}

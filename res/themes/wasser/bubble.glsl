// A bubble of the water look, drawn from INSTANCE_CUSTOM: (phase, depth, progress, 0 ambient or
// 1 stream). A thin bright skin, a clear middle and a highlight to the upper left; nearer
// bubbles are brighter. The ambient bubbles give way toward the tray with the clarity band.
#include "themes/shared/background_clarity"
#include "themes/wasser/wave_sine"

uniform float clock = 0.0;
uniform float motion = 0.0;

void fragment() {
  vec2 p = 2.0 * UV - 1.0;
  float phase = INSTANCE_CUSTOM.x * 6.2831853;
  float depth = INSTANCE_CUSTOM.y;
  float stream = INSTANCE_CUSTOM.w;
  float r2 = dot(p, p);
  if (r2 > 1.0) discard;
  // A slight wobble of the skin.
  float wobble = 0.03 * water_sin(p.x * 2.7 + p.y * 1.9 + phase + clock * motion * 2.0);
  float r = sqrt(r2) * (1.0 + wobble);
  float aa = max(fwidth(r), 0.02);
  float body = 1.0 - smoothstep(0.96 - aa, 0.96, r);
  float skin = smoothstep(0.55, 0.93, r) * body;
  vec2 hl = p - vec2(-0.34, -0.38);
  float spot = exp(-dot(hl, hl) * 18.0);
  vec3 colour = mix(VERTEX_COLOR.rgb, vec3(1.0), 0.35 + 0.4 * spot);
  float alpha = skin * (0.55 + 0.35 * depth) + body * 0.07 + spot * body * 0.8;
  float presence = stream > 0.5 ? 1.0 : background_presence(SCREEN_UV);
  COLOR = vec4(colour, clamp(alpha, 0.0, 1.0) * VERTEX_COLOR.a * presence);
}

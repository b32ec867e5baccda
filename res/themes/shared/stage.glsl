// The shared stage backdrop behind the board: the look's blended top and bottom tints with two
// slow accent glows that brighten with the combo, and a faint surface of the look's own: a
// porcelain glaze sheen, opalescent haze, brushed chrome, glitch scanlines, a graphite grain.
// Detail gives way to the look's quiet colours toward the tray.
#include "themes/shared/background_clarity"

uniform float clock = 0.0;   // seconds of backdrop time; stands still without motion
uniform float motion = 0.0;  // 1 while the round moves
uniform float energy = 0.0;  // combo visual energy, 0 to 1.85
uniform vec2 extent = vec2(720.0, 1280.0);
uniform vec4 top_tint = vec4(0.16, 0.16, 0.16, 1.0);
uniform vec4 bottom_tint = vec4(0.07, 0.07, 0.07, 1.0);
uniform vec4 accent = vec4(0.43, 0.91, 0.92, 1.0);
uniform int theme = -1;
uniform float graphite_light = 0.0;

float hash12(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

float glow(vec2 p, vec2 centre, float radius) {
  vec2 d = p - centre;
  return exp(-dot(d, d) / (radius * radius));
}

void fragment() {
  vec2 size = max(extent, vec2(1.0));
  vec2 uv = clamp(LOCAL_POSITION / size, 0.0, 1.0);
  // Portrait units: x scaled so circles stay round.
  vec2 p = vec2(uv.x * size.x / size.y, uv.y);
  float width = size.x / size.y;
  float t = clock;
  float heat = clamp(energy / 1.85, 0.0, 1.0);
  float lum = dot(top_tint.rgb, vec3(0.2126, 0.7152, 0.0722));
  float light = step(0.5, lum);

  vec3 base = mix(top_tint.rgb, bottom_tint.rgb, smoothstep(0.0, 1.0, uv.y));
  vec3 colour = base;

  // Two soft accent glows drifting slowly, fuller and brighter as the combo climbs.
  float breathe = 1.0 + 0.08 * motion * sin(t * 1.7) * heat;
  vec2 c1 = vec2(width * (0.16 + 0.05 * sin(t * 0.21)), 0.15 + 0.04 * cos(t * 0.17));
  vec2 c2 = vec2(width * (0.88 + 0.04 * cos(t * 0.19 + 1.3)), 0.60 + 0.05 * sin(t * 0.23 + 0.4));
  float g = (0.20 + 0.22 * heat) * glow(p, c1, 0.30 * breathe) +
            (0.14 + 0.20 * heat) * glow(p, c2, 0.34 * breathe);
  colour = mix(colour, accent.rgb, clamp(g * (light > 0.5 ? 0.45 : 0.8), 0.0, 1.0));

  if (theme == 0) {
    // Porzellan: a glaze sheen running diagonally, and a pale rim of light at the top.
    float sheen = sin((uv.x * 0.8 + uv.y) * 7.0 + t * 0.25);
    colour = mix(colour, vec3(1.0), 0.05 * smoothstep(0.4, 1.0, sheen) + 0.10 * (1.0 - uv.y) * (1.0 - uv.y));
  } else if (theme == 4) {
    // Opal: a faint opalescent haze that shifts slowly across the screen.
    vec3 haze = 0.5 + 0.5 * cos(6.2832 * (uv.x * 0.55 + uv.y * 0.35 + t * 0.03) + vec3(0.0, 2.1, 4.2));
    colour = mix(colour, haze, 0.07 + 0.05 * heat);
  } else if (theme == 5) {
    // Chrome: brushed metal, a dark polished bezel behind the header (where the light best
    // score sits), fine horizontal streaks and a slow band of reflected light.
    float bezel = 1.0 - smoothstep(0.10, 0.24, uv.y);
    colour = mix(colour, colour * vec3(0.30, 0.33, 0.37), bezel);
    float row = floor(LOCAL_POSITION.y * 0.5);
    float streak = hash12(vec2(row, floor(LOCAL_POSITION.x / 180.0))) - 0.5;
    float band = exp(-pow((uv.y - 0.30 - 0.08 * sin(t * 0.35)) * 5.0, 2.0));
    colour += vec3(0.025 * streak + 0.10 * band * (1.0 - bezel));
  } else if (theme == 7) {
    // Glitch: scanlines and a drifting band tinted by the accent.
    float scan = step(0.5, fract(LOCAL_POSITION.y / 4.0));
    colour *= 1.0 - 0.05 * scan;
    float drift = fract(t * 0.07);
    float bar = smoothstep(0.012, 0.0, abs(uv.y - drift)) * (0.10 + 0.15 * heat);
    colour = mix(colour, accent.rgb, bar);
  } else if (theme == -1) {
    // The dark Graphit edition: a graphite grain.
    colour += vec3((hash12(floor(LOCAL_POSITION * 0.5)) - 0.5) * 0.025 * (1.0 + graphite_light));
  }

  // Dark looks close in slightly at the edges.
  vec2 edge = uv - 0.5;
  colour *= 1.0 - (1.0 - light) * 0.22 * dot(edge, edge);

  COLOR = vec4(clarity_blend(colour, SCREEN_UV), 1.0);
}

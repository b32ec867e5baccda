// The water look's tiles: a drop of tinted water with a glossy top, caustics drifting through
// it and a soft margin of 10 units beyond the tile, where its colour bleeds into the water. The
// ripple events bend the caustics and brighten the rings as they pass. Eight variants shift the
// caustics and the gloss, so neighbouring tiles never move alike: a tile's variant is the column
// of the eight-texel variant texture its face shows (WaterArt::variant_region), so tiles of every
// variant share this material and draw together.
#include "themes/wasser/ripples"

uniform float motion = 0.0;
uniform float clock = 0.0;
uniform float energy = 0.0;
uniform vec3 hand = vec3(0.5, 0.5, 0.0);
// A placement's ring of light, as the floor has it (WaterStage::sync).
uniform vec4 impact_ring = vec4(0.5, 0.5, 0.0, 0.0);
// Where each variant's gloss lies, the same for every pixel of its tiles: worked out by the CPU
// (WaterArt::tile_material). (The caustics' drift stays here: moved by the CPU's sine rather
// than the rasteriser's, a few pixels land a step apart.)
uniform float gloss_xs[8];

float water_box(vec2 p, float extent, float radius) {
  vec2 q = abs(p) - vec2(extent - radius);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void fragment() {
  // The face shows one texel column: the column is the variant, the place across it the tile's.
  float column = UV.x * 8.0;
  float variant = clamp(floor(column), 0.0, 7.0);
  vec2 uv = vec2(column - variant, UV.y);
  // ±1 is the tile's edge; the drawn square reaches 10 units beyond it.
  vec2 p = (2.0 * uv - 1.0) * (46.0 / 36.0);
  float d = water_box(p, 0.95, 0.30);
  float aa = max(fwidth(d), 0.01);
  float body = 1.0 - smoothstep(-aa, aa, d);
  float margin = (1.0 - body) * exp(-max(d, 0.0) * 7.5) * 0.32;
  vec3 tint = VERTEX_COLOR.rgb;
  if (body == 0.0) {
    // Off the drop only its margin shows, in the tint: the water inside counts on the body alone.
    COLOR = vec4(tint * margin / max(margin, 1e-4), margin * VERTEX_COLOR.a);
    return;
  }
  float wave = water_ripples(SCREEN_UV);
  float t = clock * motion;
  float ph = variant * 0.785398;
  vec2 drift = vec2(water_sin(t * 0.61 + ph), water_cos(t * 0.47 + ph * 1.7));
  vec2 q = p * 2.1 + drift * 0.45 + vec2(wave * 0.3);
  float c1 = 0.5 + 0.5 * water_sin(q.x * 3.1 + water_sin(q.y * 2.3 + t * 0.9 + ph));
  float c2 = 0.5 + 0.5 * water_sin(q.y * 2.7 + water_sin(q.x * 1.9 - t * 0.8));
  // c^2.2 as c^2 (0.744 + 0.2592 c), within 0.0033 over 0..1 (a quarter of a level here):
  // the rasteriser's pow is a logarithm and an exponential.
  float c = c1 * c2;
  float caustic = c * c * (0.744 + 0.2592 * c);
  vec3 colour = tint * (0.70 + 0.22 * (0.5 - 0.5 * p.y));
  colour += vec3(0.55, 0.92, 1.0) * caustic * (0.20 + 0.08 * energy);
  float gy = (p.y + 0.58 + wave * 0.05) / 0.17;
  float gloss = exp(-gy * gy) * smoothstep(0.95, 0.25, abs(p.x - gloss_xs[int(variant)]));
  colour += vec3(gloss * 0.34);
  float rim = exp(-abs(d + 0.06) * 26.0);
  colour = mix(colour, vec3(0.86, 1.0, 1.0), rim * 0.32);
  colour += vec3(0.65, 0.95, 1.0) * wave * 0.14;
  // The held piece's light and a placement's ring (without strength, none).
  float aspect = water_aspect();
  vec2 h = SCREEN_UV - hand.xy;
  h.y *= aspect;
  colour += vec3(0.5, 0.85, 1.0) * hand.z * exp(-14.0 * length(h)) * 0.10;
  vec2 i = SCREEN_UV - impact_ring.xy;
  i.y *= aspect;
  colour += vec3(0.6, 0.95, 1.0) * (exp(-40.0 * abs(length(i) - impact_ring.z)) * impact_ring.w * 0.12);
  float a = body * 0.94 + margin;
  vec3 mixed = (colour * body * 0.94 + tint * margin) / max(a, 1e-4);
  COLOR = vec4(mixed, a * VERTEX_COLOR.a);
}

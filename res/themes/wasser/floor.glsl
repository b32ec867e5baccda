// The water look's board floor: 64 shallow basins of deep water under the tiles, caustic light
// swaying across them and the ripple events running over the whole board as bright rings.
#include "themes/wasser/ripples"

uniform float motion = 0.0;
uniform float clock = 0.0;
uniform float energy = 0.0;
// A placement's ring of light: its centre (screen coordinates), radius (screen widths) and
// strength, worked out by the CPU once a frame (WaterStage::sync); no strength, no ring.
uniform vec4 impact_ring = vec4(0.5, 0.5, 0.0, 0.0);
// How far the caustics have drifted, the same for every pixel: worked out by the CPU once a
// frame (WaterArt::sync_floor_drift). The default is the water at rest.
uniform vec2 caustic_drift = vec2(0.0, 0.6);

float basin(vec2 p) {
  vec2 q = abs(p) - vec2(29.0);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 7.0;
}

void fragment() {
  vec2 local = LOCAL_POSITION;  // board units over the 590-unit square
  vec2 cell = floor(local / 74.0);
  vec2 p = local - cell * 74.0 - vec2(36.0);
  float d = basin(p);
  float inside = 1.0 - smoothstep(-0.8, 0.8, d);
  float wave = water_ripples(SCREEN_UV);
  float t = clock * motion;
  vec2 q = local / 74.0 * 1.7 + caustic_drift + vec2(wave * 0.2);
  // Squared by a product: the rasteriser's pow is a logarithm and an exponential.
  float caustic = (0.5 + 0.5 * water_sin(q.x * 3.0 + water_sin(q.y * 2.2 + t * 0.7))) *
                  (0.5 + 0.5 * water_sin(q.y * 2.6 + water_sin(q.x * 1.8 - t * 0.6)));
  caustic *= caustic;
  vec3 deep = vec3(0.020, 0.230, 0.360);
  vec3 shallow = vec3(0.045, 0.400, 0.540);
  vec3 colour = mix(deep, shallow, inside * (0.75 + 0.25 * (0.5 - p.y / 72.0)));
  colour += vec3(0.25, 0.70, 0.85) * caustic * (0.10 + 0.05 * energy) * (0.4 + 0.6 * inside);
  colour += vec3(0.20, 0.55, 0.65) * exp(-abs(d + 1.5) * 0.9) * 0.25;
  colour += vec3(0.45, 0.90, 1.0) * wave * 0.16;
  // A placement's ring.
  vec2 i = SCREEN_UV - impact_ring.xy;
  i.y *= water_aspect();
  colour += vec3(0.4, 0.9, 1.0) * (exp(-40.0 * abs(length(i) - impact_ring.z)) * impact_ring.w * 0.10);
  COLOR = vec4(colour, 1.0);
}

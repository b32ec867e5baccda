// The juice layer's rings in one pass each: the wide faint glow and the bright thin line the
// antialiased polylines drew, blended here in the same order. Each polyline is a polygon of its
// own chords, opened and butt-ended at angle 0 where its two ends meet, and so are the edges
// here. UV is the place from the ring's centre, shifted by 1024 units per ring of `rings`; the
// vertex colour carries the ring's colour and the inherited opacity. The rings give way near the
// tray as the layer's fade material does, each stroke's alpha by the background presence.
#include "themes/shared/background_clarity"

uniform vec4 rings[12];   // radius, fade, the glow's and the line's chords
uniform float scale = 1.0;  // device pixels per unit

const float TURN = 6.2831853;
const float GLOW_WIDTH = 12.0;
const float LINE_WIDTH = 2.0;

// Coverage of the stroke of half width `half_px` along chord k of `chords` round `radius`.
float chord_cover(vec2 q, float radius, float chords, float k, float half_px) {
  float step = TURN / chords;
  float middle = (k + 0.5) * step;
  float d = dot(q, vec2(cos(middle), sin(middle))) - radius * cos(0.5 * step);
  return clamp(half_px + 0.5 - abs(d) * scale, 0.0, 1.0);
}

vec4 over(vec4 below, vec3 colour, float alpha) {
  return vec4(below.rgb * (1.0 - alpha) + colour * alpha, below.a + alpha * (1.0 - below.a));
}

// One polyline: the chord under q, and at the seam the two end chords, each up to its butt end.
vec4 polyline(vec4 below, vec2 q, float angle, float radius, float chords, float half_px,
              vec3 colour, float alpha) {
  float k = min(floor(angle / (TURN / chords)), chords - 1.0);
  if (k > 0.0 && k < chords - 1.0)
    return over(below, colour, alpha * chord_cover(q, radius, chords, k, half_px));
  vec2 first = vec2(radius, 0.0);
  float step = TURN / chords;
  vec2 next = radius * vec2(cos(step), sin(step));
  vec2 last = radius * vec2(cos(TURN - step), sin(TURN - step));
  float head = dot(q - first, next - first) >= 0.0 ? 1.0 : 0.0;
  float tail = dot(q - first, first - last) <= 0.0 ? 1.0 : 0.0;
  below = over(below, colour, alpha * head * chord_cover(q, radius, chords, 0.0, half_px));
  return over(below, colour, alpha * tail * chord_cover(q, radius, chords, chords - 1.0, half_px));
}

void fragment() {
  float slot = floor((UV.x + 512.0) / 1024.0);
  vec2 q = UV - vec2(1024.0 * slot, 0.0);
  vec4 ring = rings[int(slot)];
  float angle = atan(q.y, q.x);
  if (angle < 0.0) angle += TURN;
  float fade = ring.y * VERTEX_COLOR.a * background_presence(SCREEN_UV);
  vec3 tint = VERTEX_COLOR.rgb;
  vec4 c = vec4(0.0);
  c = polyline(c, q, angle, ring.x, ring.z, 0.5 * GLOW_WIDTH * scale, tint, 0.08 * fade);
  c = polyline(c, q, angle, ring.x, ring.w, 0.5 * LINE_WIDTH * scale, mix(tint, vec3(1.0), 0.4),
               0.5 * fade);
  COLOR = vec4(c.a > 0.0 ? c.rgb / c.a : vec3(0.0), c.a);
}

// Shared by the Lumen tile shaders: the block's rounded face on a 72-unit tile, its bevel light
// from the top left, and the rain's rings from the shared landing grid (nothing while dry).

// Signed distance (in face units of the -1..1 square) to a rounded square of half edge `h`.
float lumen_box(vec2 p, float h, float r) {
  vec2 q = abs(p) - vec2(h - r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float lumen_hash(vec2 p) {
  return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

#include "./rain_hits"

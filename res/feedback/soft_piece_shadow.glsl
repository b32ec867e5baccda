// The soft shadow under a held clay or toybox piece: one rounded square per cell (70 units wide,
// corners of 11), crisp at rest and blurring as the piece rises. Drawn over the cells grown by
// the falloff's reach, in the shape's frame (cell centres at offset * 74 + 36); the item's opacity
// fades it.
uniform vec2 centers[9];
uniform int count = 0;
uniform float height = 0.0;
uniform vec4 receiver = vec4(0.2, 0.4, 0.35, 1.0);

const float HALF_SIDE = 24.0;
const float CORNER = 11.0;

float cell_distance(vec2 p, vec2 c) {
  vec2 q = abs(p - c) - vec2(HALF_SIDE);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - CORNER;
}

void fragment() {
  vec2 p = LOCAL_POSITION;
  float d = 1e9;
  for (int i = 0; i < 9; ++i) {
    if (i >= count) break;
    d = min(d, cell_distance(p, centers[i]));
  }
  float h = clamp(height, 0.0, 1.0);
  float s = 2.1 + (18.0 - 2.1) * h;
  float shade = (1.0 - smoothstep(-0.7 * s, 1.6 * s, d)) * (0.30 + (0.22 - 0.30) * h);
  COLOR = vec4(receiver.rgb, receiver.a * shade * VERTEX_COLOR.a);
}

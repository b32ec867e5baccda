// The warm rim a lamp throws onto the face of a dark block beside it: brightest along the face's
// edge toward the lamp (or its corner, for a lamp at the corner) and gone by the far side.
// `lamp_direction` is the unit vector from the block toward its lamp (y down); the rectangle's
// alpha says how strongly the lamp reaches it. The rectangle is one 72-unit cell face.
uniform vec2 lamp_direction = vec2(1.0, 0.0);
// The room's ambient (its canvas modulation), which the fill takes here: no light reaches it, and
// drawn unshaded it skips the lights' pass.
uniform vec4 ambient = vec4(1.0);

const float FACE = 72.0;

#include "./tile_shape"

void fragment() {
  vec2 p = LOCAL_POSITION / FACE * 2.0 - 1.0;
  vec2 dir = lamp_direction;
  // 1 on the lit side (or corner), -1 on the far one, for side and corner lamps alike.
  float toward = dot(p, dir) / max(abs(dir.x) + abs(dir.y), 0.001);
  float rim = smoothstep(0.15, 1.0, toward);
  rim *= rim;
  float body = 1.0 - smoothstep(-0.04, 0.02, lumen_box(p, 0.94, 0.17));
  COLOR = vec4(vec3(1.0, 0.86, 0.66) * ambient.rgb, VERTEX_COLOR.a * rim * body * 0.62 * ambient.a);
}

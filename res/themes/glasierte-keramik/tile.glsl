// The glazed ceramic tile of the tray pieces, the held piece and the clear ghosts, and of the
// board cells at rest (see tile_glaze). It reads nothing of the screen, so a piece at rest
// shows its picture. `fracture` breaks a clear ghost along its cracks.
//
// `breakable` is fixed per material, so each program carries only its own tiles' work (the
// software rasteriser runs both sides of every branch): `breakable` 0 leaves out the fracture's
// second crack pattern, most of a piece's work, and a ghost's copy takes 1 only once its
// fracture has begun, as it waits for its turn whole.
#include "themes/glasierte-keramik/tile_glaze"

#pragma specialise(breakable)
uniform int breakable = 1;
uniform float fracture = 0.0;

void fragment() {
  vec4 tint = VERTEX_COLOR;
  vec2 p, h;
  float variation, body;
  vec3 colour;
  glaze_face(UV, tint, p, h, variation, body, colour);

  // A clear ghost breaks along its cracks and loosens.
  float broken = 1.0;
  if (breakable == 1 && fracture > 0.0) {
    float wide = crack_distance(p + h * 23.0, 21.0, variation + 3.0);
    broken = smoothstep(0.0, 0.5 + 5.0 * fracture, wide + 0.3 - 2.5 * fracture);
    broken *= 1.0 - 0.35 * fracture * fracture;
    colour *= 1.0 - 0.25 * fracture * (1.0 - smoothstep(0.0, 3.0, wide));
  }
  COLOR = glaze_finish(colour, body, broken, p, tint);
}

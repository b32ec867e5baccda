// The margin snake: one instance per paper square (37 units). INSTANCE_CUSTOM: x the
// drawing's variant (0 to 31), y the state (0 body, 1 the head being drawn in over the step,
// 2 the vacated tail being rubbed out along `tail_axis`), z and w the square. The square is
// filled by hand in graphite, or in `pen_ink` in the ballpoint style.
#include "./pencil_common"

uniform sampler2D graphite_masks;
uniform sampler2D eraser_contacts;
uniform float clearance = 0.86;
uniform int board_cells = 16;
uniform float age = 0.0;
uniform vec2 tail_axis = vec2(1.0, 0.0);
uniform bool drawn_style = true;
uniform bool ballpoint = false;
uniform vec4 pen_ink = vec4(0.090, 0.165, 0.659, 1.0);

void fragment() {
  int variant = int(INSTANCE_CUSTOM.x + 0.5);
  int state = int(INSTANCE_CUSTOM.y + 0.5);
  // The square's drawing is the tile drawing of its variant, shrunk to the square.
  vec2 cell_uv = (10.0 + UV * 72.0) / 92.0;
  int cell = variant + (drawn_style ? 32 : 0);
  vec2 uv = atlas_uv(cell, cell_uv);
  float step_t = clamp(age / 0.30, 0.0, 1.0);
  float outline = state == 1 ? smoothstep(0.0, 0.8, step_t) : 1.0;
  float a = drawing_ink(texture(graphite_masks, uv), ballpoint, outline);
  if (state == 1) a *= smoothstep(0.0, 0.25, step_t);
  if (state == 2) {
    float along = dot(UV - 0.5, tail_axis) + 0.5;
    float rag = texture(eraser_contacts, atlas_uv(variant, UV)).g;
    a *= smoothstep(step_t - 0.06, step_t + 0.06, along + 0.08 * (rag - 0.5));
  }
  float skip = ballpoint ? 1.0 : 0.78 + 0.22 * tooth_hash(floor(FRAGCOORD.xy * 0.8));
  vec3 colour = ballpoint ? pen_ink.rgb : vec3(0.21, 0.19, 0.17);
  COLOR = vec4(colour, a * skip * 0.92);
}

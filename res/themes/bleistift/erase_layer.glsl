// The eraser: each instance is a cleared cell's drawing (92 units, the tile with its bleed,
// cut to the part that draws anything) being rubbed out along its row (left to right in
// stroke 1) and/or its column (bottom to top in stroke 1); stroke 2 runs backward.
// INSTANCE_CUSTOM: x the erase start on `clock`, y the atlas cell, z cell index * 4 + lanes,
// w the packed stroke (+ 5 on a board clear, which runs `board_clear_speed` times faster)
// plus 0.25 * the outline progress.
#include "./pencil_common"

uniform sampler2D masks;
uniform sampler2D contacts;
uniform float duration[5];
uniform float board_clear_speed = 3.25;
uniform float cell_step = 74.0;
uniform float clock = 0.0;
uniform bool ballpoint = false;

// Where along its lane the eraser has got, for a fragment at `along` (0..1 in sweep order),
// with a ragged contact edge.
float rubbed(float along, float front, float rag) {
  return smoothstep(along - 0.035, along + 0.035, front + 0.05 * (rag - 0.5));
}

void fragment() {
  vec4 d = INSTANCE_CUSTOM;
  float packed_stroke = floor(d.w + 0.001);
  float outline = clamp((d.w - packed_stroke) * 4.0, 0.0, 1.0);
  int stroke = int(packed_stroke);
  float speed = 1.0;
  if (stroke >= 5) {
    stroke -= 5;
    speed = board_clear_speed;
  }
  float length_s = duration[clamp(stroke, 0, 4)];
  float t = (clock - d.x) * speed;
  int code = int(d.z + 0.5);
  int lanes = code - (code / 4) * 4;
  int index = code / 4;
  vec2 cell_xy = vec2(float(index % 8), float(index / 8));
  // The quad covers only the part of the cell that can show anything: the place in the whole
  // cell (92 units, the cell plus 10 each side) comes from the board position.
  vec2 board_pos = LOCAL_POSITION;
  vec2 in_cell = (board_pos - cell_xy * cell_step + 10.0) / 92.0;
  int atlas = int(d.y + 0.5);
  vec2 uv = atlas_uv(atlas, in_cell);
  float ink_amount = drawing_ink(texture(masks, uv), ballpoint, outline);
  vec4 contact = texture(contacts, atlas_uv((atlas * 7) % 64, in_cell));

  float span = cell_step * 8.0;
  float front = t / length_s;
  float gone = 0.0;
  bool back = stroke == 2;
  if (lanes == 1 || lanes == 3) {
    float along = board_pos.x / span;
    gone = max(gone, rubbed(back ? 1.0 - along : along, front, contact.g));
  }
  if (lanes >= 2) {
    float along = 1.0 - board_pos.y / span;
    gone = max(gone, rubbed(back ? 1.0 - along : along, front, contact.g));
  }
  // What the rub leaves: a grey smudge that lifts in the last tenth of a second.
  float smudge = 0.16 * (1.0 - smoothstep(length_s, length_s + 0.11, t)) * contact.r;
  float a = ink_amount * (1.0 - gone) + gone * smudge * max(ink_amount, 0.35);
  // The rubber's edge darkens the paper a touch as it passes.
  float edge = (1.0 - abs(gone * 2.0 - 1.0)) * contact.b * 0.10;
  vec3 colour = mix(VERTEX_COLOR.rgb, vec3(0.45, 0.42, 0.39), gone);
  COLOR = vec4(colour, clamp(a + edge, 0.0, 1.0) * VERTEX_COLOR.a);
}

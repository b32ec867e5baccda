// The squared paper behind the pencil look: squares of half a board step aligned with the
// board's grid origin, the paper's fibres, and, while `draw_frame` is set, a pencilled frame
// round the board.
#include "./pencil_common"

uniform float cell_step = 74.0;
uniform bool drawn_style = true;
uniform bool ballpoint = false;
uniform vec2 extent = vec2(720.0, 1280.0);
uniform vec2 grid_origin = vec2(0.0);
uniform bool draw_frame = false;
// 1 for the pixels no stroke of the frame reaches: the sheet round the frame's band draws in
// that program, as the rasteriser runs the strokes' sines for every pixel whatever the branch
// below leaves out. The band (between the two boxes, x0 y0 x1 y1 in the sheet's units, where
// the strokes lie with room to spare) is read by the CPU, which splits the sheet there.
uniform int frame_part = 0;
#pragma specialise(frame_part)
uniform vec4 frame_reach = vec4(0.0);
uniform vec4 frame_clear = vec4(0.0);

void fragment() {
  vec2 p = LOCAL_POSITION;
  float square = cell_step * 0.5;
  vec2 g = (p - grid_origin) / square;
  vec2 d = abs(fract(g + 0.5) - 0.5) * square;
  float line = 1.0 - smoothstep(0.3, 1.05, min(d.x, d.y));
  float fibre = tooth_hash(floor(p * 0.5));
  vec3 paper = vec3(0.933, 0.902, 0.851) * (0.988 + 0.024 * fibre);
  // A faint light in the middle of the sheet.
  vec2 c = p / max(extent, vec2(1.0)) - 0.5;
  paper *= 1.0 - 0.06 * dot(c, c);
  vec3 rule = ballpoint ? vec3(0.63, 0.69, 0.80) : vec3(0.70, 0.71, 0.72);
  vec3 colour = mix(paper, rule, line * 0.58);
  if (draw_frame && frame_part == 0) {
    // A frame 7 units outside the board, drawn twice with a slight wobble.
    vec2 lo = grid_origin + vec2(1.0 - 7.0);
    vec2 hi = grid_origin + vec2(591.0 + 7.0);
    vec2 q = clamp(p, lo, hi);
    float inside_box = step(lo.x, p.x) * step(p.x, hi.x) * step(lo.y, p.y) * step(p.y, hi.y);
    float edge = inside_box > 0.5 ? min(min(p.x - lo.x, hi.x - p.x), min(p.y - lo.y, hi.y - p.y))
                                  : length(p - q);
    // Both strokes stay within 4.5 of the edge (the wobble is under 1.3): the rest of the
    // sheet skips them, which most of the screen's blocks of pixels then do as a whole.
    if (edge < 5.0) {
      float wobble = 0.8 * sin(0.031 * (p.x + p.y)) + 0.5 * sin(0.11 * (p.x - p.y));
      float stroke = 1.0 - smoothstep(0.5, 1.5, abs(edge - wobble));
      float second = 1.0 - smoothstep(0.4, 1.1, abs(edge - 2.6 + 0.6 * wobble));
      vec3 lead = ballpoint ? vec3(0.09, 0.165, 0.659) : vec3(0.22, 0.20, 0.18);
      float skip = ballpoint ? 1.0 : 0.7 + 0.3 * fibre;
      colour = mix(colour, lead, clamp(stroke * 0.85 + second * 0.35, 0.0, 1.0) * skip);
    }
  }
  COLOR = vec4(colour, 1.0);
}

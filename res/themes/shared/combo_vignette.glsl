// The combo vignette: the screen's edges and corners tinted in the look's colour, reaching in
// further and deeper as its strength grows (0 none, about 1 at a long combo, a little more on a
// heart beat). Drawn over the whole visible screen; the middle stays clear for the board.
// The strength arrives worked out once a frame (write_vignette_strength): where the tint
// starts to rise and its alpha at the corners. The tint is the look's, in steps of 2^-24: a
// program per look (write_vignette_tint), as each colour a pixel reads costs it more than a
// constant does.
#pragma specialise(tint_r)
#pragma specialise(tint_g)
#pragma specialise(tint_b)
uniform int tint_r = 16777215;
uniform int tint_g = 16777215;
uniform int tint_b = 16777215;
uniform float rise_start = 0.77;
uniform float peak = 0.0;

void fragment() {
  // Portrait screens: the sides are nearer the board than the top and bottom.
  vec2 q = SCREEN_UV * vec2(2.0, 1.64) - vec2(1.0, 0.82);
  // The rise spans 0.9 of the screen's half width in q.
  float t = clamp((length(q) - rise_start) * (1.0 / 0.9), 0.0, 1.0);
  float edge = t * t * (3.0 - 2.0 * t);
  vec3 tint = vec3(float(tint_r), float(tint_g), float(tint_b)) * (1.0 / 16777215.0);
  COLOR = vec4(tint, min(edge * edge * peak, 1.0));
}

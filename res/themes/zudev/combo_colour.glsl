// The combo paint's parameters on a surface that it paints. This first form declares them and
// gives no ink anywhere; the combo paint's own form replaces it when the paint lands.
uniform sampler2D combo_paint;
uniform float combo_opacity;
uniform srgb_vec4 combo_colour_0;
uniform srgb_vec4 combo_colour_1;
uniform srgb_vec4 combo_colour_2;
uniform vec4 combo_area;
uniform float combo_clock;

// The ink at a viewport position (0 to 1 across and down): colour and coverage.
vec4 combo_ink(vec2 viewport_position) {
  return vec4(0.0);
}

// A tray colour with the combo paint laid over it.
vec3 combo_receiver(vec3 colour, vec2 receiver_point, vec2 viewport_position) {
  return colour;
}

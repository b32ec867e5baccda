// The combo paint as a painted surface reads it: one mask over the whole layout (see
// themes/zudev/combo_stamp for its channels), shown at `combo_opacity`, coloured from the clay
// palette. `combo_area` carries a viewport position to the mask: mask = position x area.xy +
// area.zw. A fresh blot keeps a wet sheen for its first second; more energetic combos lay it on
// thicker.
uniform sampler2D combo_paint;
uniform float combo_opacity;
uniform srgb_vec4 combo_colour_0;
uniform srgb_vec4 combo_colour_1;
uniform srgb_vec4 combo_colour_2;
uniform vec4 combo_area;
uniform float combo_clock;

// The ink at a viewport position (0 to 1 across and down): colour and coverage.
vec4 combo_ink(vec2 viewport_position) {
  if (combo_opacity <= 0.0) return vec4(0.0);
  vec2 uv = viewport_position * combo_area.xy + combo_area.zw;
  if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) return vec4(0.0);
  vec4 m = texture(combo_paint, uv);
  int code = int(m.g * 23.0 + 0.5);
  int pigment = code - (code / 3) * 3;
  float step = float(code / 3);
  vec3 colour = pigment == 0 ? combo_colour_0.rgb : (pigment == 1 ? combo_colour_1.rgb : combo_colour_2.rgb);
  float birth = (floor(m.b * 255.0 + 0.5) * 256.0 + floor(m.a * 255.0 + 0.5)) / 65535.0 * 256.0;
  float age = mod(combo_clock - birth + 256.0, 256.0);
  float wet = 1.0 - smoothstep(0.0, 1.0, age);
  float body = 0.78 + 0.03 * step;
  return vec4(colour * (1.0 + 0.12 * wet), clamp(m.r * body, 0.0, 1.0) * combo_opacity);
}

// A tray colour with the combo paint laid over it.
vec3 combo_receiver(vec3 colour, vec2 receiver_point, vec2 viewport_position) {
  vec4 ink = combo_ink(viewport_position);
  return mix(colour, ink.rgb, ink.a * 0.90);
}

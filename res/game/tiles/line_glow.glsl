// The glow around a row or column that a drop would complete: a halo fading out over `padding`
// units, a bright rim on the line's edge, a faint light inside it and a glint travelling along
// the rim, all pulsing. Drawn additively and unshaded over the line grown by `padding`; the
// item's origin is the overlay's top left.
uniform vec2 line_size = vec2(590.0, 72.0);
uniform float padding = 72.0;
uniform float strength = 0.40;
uniform float sweep_speed = 230.0;
uniform float pulse_speed = 6.5;
uniform float horizontal = 1.0;
uniform vec4 glow_color = vec4(0.83, 0.91, 1.0, 1.0);
uniform float time = 0.0;

const float LINE_CORNER = 6.0;

// Signed distance to the line's rounded rectangle (negative inside).
float line_distance(vec2 p) {
  vec2 half_size = line_size * 0.5;
  vec2 q = abs(p - half_size) - (half_size - LINE_CORNER);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - LINE_CORNER;
}

void fragment() {
  vec2 p = LOCAL_POSITION - vec2(padding);
  float d = line_distance(p);
  float o = max(d, 0.0);
  float f = max(1.0 - o / padding, 0.0);
  float halo = (0.60 * pow(f, 1.55) + 0.14 * exp(-o / 26.0) * f) * smoothstep(-3.0, 2.0, d);
  float rim = 0.30 * exp(-(d / 4.8) * (d / 4.8));
  float inner = 0.055 * (1.0 - smoothstep(-10.0, 3.0, d));
  bool rows = horizontal > 0.5;
  float along = rows ? p.x : p.y;
  float len = rows ? line_size.x : line_size.y;
  float centre = mod(time * sweep_speed, len + 130.0) - 65.0;
  float g = (along - centre) / 36.0;
  float glint = exp(-g * g);
  float hot = exp(-(d / 5.5) * (d / 5.5));
  float pulse = 0.90 + 0.10 * sin(time * pulse_speed);
  float alpha = clamp((halo + rim + inner + glint * hot * 0.38) * pulse * strength, 0.0, 1.0);
  COLOR = vec4(mix(glow_color.rgb, vec3(1.0), 0.55 * glint), alpha);
}

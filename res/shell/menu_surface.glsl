// The sculpted key-cap behind the home buttons and cards: a rounded body with a raised, gently
// curved front face lit from the upper left, warm sides below it and a soft drop shadow. Drawn
// on a rectangle 28 units larger than the control on every side; sizes are in control units.
uniform vec2 shape_size = vec2(196.0, 154.0);
uniform float radius = 32.0;
uniform float pressed;
uniform float hovered;
uniform float opacity = 1.0;
uniform float surface_kind;
uniform float roughness = 0.3;
uniform vec4 base_tint = vec4(1.0, 0.95, 0.78, 1.0);
uniform vec4 edge_tint = vec4(0.7, 0.4, 0.3, 1.0);

float rounded_box(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float gauss(float x, float width) {
  float t = x / width;
  return exp(-t * t);
}

void fragment() {
  vec2 extent = shape_size + 56.0;
  float press = clamp(pressed, 0.0, 1.0);
  vec2 q = LOCAL_POSITION - extent * 0.5;
  vec2 p = q - vec2(0.0, 4.0 * press);
  vec2 h = shape_size * 0.5 - 2.0;
  float r = min(radius, min(h.x, h.y));
  float depth = clamp(shape_size.y * 0.065, 4.0, 11.0) * (1.0 - 0.55 * press);

  float body = 1.0 - smoothstep(-1.0, 0.8, rounded_box(p, h, r));
  vec2 face_center = vec2(0.0, -0.55 * depth);
  vec2 fh = vec2(h.x - 1.5, h.y - 0.45 * depth);
  float face_d = rounded_box(p - face_center, fh, min(r, fh.y));
  float face = 1.0 - smoothstep(-1.0, 0.6, face_d);

  vec2 n = (p - face_center) / fh;
  vec3 normal = normalize(vec3(0.76 * sign(n) * pow(abs(n), vec2(3.0)), 1.0));
  vec3 light = normalize(vec3(-0.65, -0.85, 1.3));
  float diffuse = max(dot(normal, light), 0.0);
  vec3 color = base_tint.rgb * (0.80 + 0.27 * diffuse + 0.035 * hovered);
  bool soft = surface_kind < 0.5;
  if (soft) {
    float warm = clamp(0.45 * n.y + 0.22, 0.0, 0.67);
    color = mix(color, color * vec3(1.025, 0.94, 0.79), warm);
    color += vec3(0.075, 0.065, 0.033) * gauss(n.x + 0.44, 0.90) * gauss(n.y + 0.58, 0.66);
  }
  vec3 half_vector = normalize(light + vec3(0.0, 0.0, 1.0));
  float nh = max(dot(normal, half_vector), 0.0);
  float spec = pow(nh, mix(28.0, 12.0, roughness)) * 0.15 * (1.0 - 0.85 * roughness);
  float rim = gauss(face_d + 2.5, 2.3) *
              clamp((-0.65 * n.x - 0.85 * n.y) * 0.65 + 0.18, 0.0, 1.0) * 0.19 *
              (1.0 - 0.65 * roughness);
  float gloss = gauss(face_d + 6.0, 4.5) * clamp((-n.x - n.y - 0.4) * 0.6, 0.0, 1.0) * 0.20 *
                (1.0 - 0.85 * roughness);
  color += vec3(1.0, 0.98, 0.93) * (spec + rim + gloss);
  if (surface_kind > 1.5) {
    color += edge_tint.rgb * rim * 0.12 + vec3(0.06 * pow(nh, 50.0));
  }
  vec3 side = base_tint.rgb * (soft ? vec3(0.99, 0.81, 0.63) : vec3(0.79, 0.78, 0.78));
  vec3 cap = mix(side, color, face);

  float shadow_d = rounded_box(q - vec2(0.0, depth + 7.0), h - 3.0, r);
  float shadow = (1.0 - smoothstep(-3.0, 21.0, shadow_d)) * 0.23 * (1.0 - body);
  float coverage = body + shadow;
  vec3 rgb = coverage > 1e-5 ? (cap * body + base_tint.rgb * 0.32 * shadow) / coverage : cap;
  COLOR = vec4(clamp(rgb, 0.0, 1.0), clamp(coverage * opacity, 0.0, 1.0));
}

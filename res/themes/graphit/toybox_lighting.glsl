// The toybox stage's light: a warm playroom lamp from the upper left over each surface.
// `surface_kind`: 0 the backdrop (a soft fall-off toward the corners), 1 the board (a sheen on
// the wood from the upper left, deeper toward the lower right), 2 a vent (drawn here: a slot
// pressed into the wall, dark inside with a lit lower lip), 4 the gear (darker and flatter as
// `button_press` pushes it in), 5 the tray (its varnish dulls while play stands still, `motion`
// 0). Nothing here reads the time: a still stage costs no frames. Each kind compiles to its own
// program: the rasteriser would otherwise run every kind's branch for every pixel.
#pragma specialise(surface_kind)
uniform int surface_kind = 0;
uniform float motion = 1.0;
uniform float button_press = 0.0;

const vec2 VENT = vec2(63.0, 17.0);

float slot_distance(vec2 p, vec2 half_size, float radius) {
  vec2 q = abs(p) - half_size + vec2(radius);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void fragment() {
  vec4 c = COLOR;
  vec2 uv = UV;
  if (surface_kind == 2) {
    // A vent has no art: the slot is drawn from its local position.
    vec2 p = LOCAL_POSITION - VENT * 0.5;
    float d = slot_distance(p, VENT * 0.5, 8.5);
    float inside = 1.0 - smoothstep(-0.8, 0.6, d);
    float lip = smoothstep(-3.5, -0.5, d) * smoothstep(0.0, 4.0, p.y + 2.0);
    float depth = clamp(0.5 - p.y / VENT.y, 0.0, 1.0);
    vec3 hole = mix(vec3(0.36, 0.20, 0.11), vec3(0.22, 0.11, 0.05), depth);
    vec3 colour = mix(hole, vec3(1.0, 0.93, 0.80), lip * 0.55);
    COLOR = vec4(colour, inside * 0.9 * VERTEX_COLOR.a);
    return;
  }
  vec2 from_lamp = uv - vec2(0.22, 0.12);
  float fall = dot(from_lamp, from_lamp);
  if (surface_kind == 0) {
    // The playroom: warm in the middle, a touch deeper at the corners.
    vec2 centre = uv - vec2(0.5, 0.45);
    float corner = clamp(dot(centre, centre) * 1.6, 0.0, 1.0);
    c.rgb *= mix(vec3(1.02, 1.01, 0.99), vec3(0.86, 0.80, 0.74), corner);
  } else if (surface_kind == 1) {
    float sheen = exp(-fall * 7.0);
    c.rgb = c.rgb * (0.94 + 0.10 * sheen) + vec3(0.05, 0.04, 0.02) * sheen;
    c.rgb *= 1.0 - 0.08 * smoothstep(0.55, 1.2, uv.x + uv.y);
  } else if (surface_kind == 4) {
    float press = clamp(button_press, 0.0, 1.0);
    float rim = exp(-fall * 5.0) * (1.0 - press);
    c.rgb = c.rgb * (1.0 - 0.10 * press) + vec3(0.06, 0.05, 0.03) * rim;
  } else if (surface_kind == 5) {
    float dull = 1.0 - clamp(motion, 0.0, 1.0);
    float sheen = exp(-fall * 3.0) * (1.0 - dull);
    c.rgb = mix(c.rgb, vec3(dot(c.rgb, vec3(0.3, 0.5, 0.2))), 0.12 * dull) * (1.0 - 0.05 * dull) +
            vec3(0.04, 0.03, 0.02) * sheen;
  }
  COLOR = c;
}

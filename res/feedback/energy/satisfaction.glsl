// The satisfaction particles: one quad per particle, its shape chosen from the look tag in
// INSTANCE_CUSTOM.y ((look + 1) / 12); x is the particle's progress, w its seed.
float soft_edge(float v, float edge, float soft) {
  return 1.0 - smoothstep(edge - soft, edge + soft, v);
}

float coverage(vec2 p, int look, float t, float seed) {
  float r = length(p);
  float theta = atan(p.y, p.x);
  if (look == 0) return soft_edge(r, 0.48 + 0.13 * cos(5.0 * theta), 0.04);
  if (look == 3) {
    float lobes = max(soft_edge(length(p - vec2(-0.27, -0.16)), 0.315, 0.025),
                      soft_edge(length(p - vec2(0.27, -0.16)), 0.315, 0.025));
    float point = (p.y > -0.16 && p.y < 0.69 && abs(p.x) < 0.64 * (0.69 - p.y)) ? 1.0 : 0.0;
    return max(lobes, point);
  }
  if (look == 2 || look == 8) {
    float ring = (r - 0.55) / 0.10;
    return exp(-ring * ring) + 0.25 * exp(-8.0 * r * r);
  }
  if (look == 7 || look == 9) {
    float c = soft_edge(max(abs(p.x), abs(p.y)), 0.53, 0.04);
    if (look == 7 && fract(5.0 * t + seed) < 0.25) c = min(c, 0.55);
    return c;
  }
  if (look == 12) {
    vec2 k = max(abs(p) - vec2(0.32), 0.0);
    return 1.0 - smoothstep(0.12, 0.19, length(k));
  }
  if (look == 11) {
    vec2 k = abs(p) - vec2(0.51 - 0.17);
    float d = length(max(k, 0.0)) + min(max(k.x, k.y), 0.0) - 0.17;
    return d < 0.0 ? 1.0 : 0.0;
  }
  if (look == 10 || look == -1 || look == 5) {
    return soft_edge(abs(p.x) + 1.8 * abs(p.y), 0.52, 0.03);
  }
  return soft_edge(1.7 * abs(p.x) + abs(p.y), 0.47, 0.03) + 0.45 * exp(-8.0 * r * r);
}

void fragment() {
  vec2 p = UV * 2.0 - 1.0;
  float t = INSTANCE_CUSTOM.x;
  int look = int(floor(12.0 * INSTANCE_CUSTOM.y + 0.5)) - 1;
  float fade = (1.0 - smoothstep(0.15, 1.0, t)) * smoothstep(0.0, 0.055, t);
  float c = clamp(coverage(p, look, t, INSTANCE_CUSTOM.w), 0.0, 1.0);
  COLOR = vec4(VERTEX_COLOR.rgb, c * 0.82 * fade);
}

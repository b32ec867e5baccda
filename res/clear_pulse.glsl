// The ring pulse behind a clear's caption: a bright band that spreads from the field's centre
// and thins out, over a short flash at its heart. `reach` scales how far it spreads, `thickness`
// its band, `strength` its intensity; it is over when `age` reaches `duration`. `kind` is the
// look's variant: 0 plain, 1 water (trailing ripples), 2 pencil (hatched band), 3 plush
// (stitched band), 4 glitch (split colour channels and torn rows), 5 grayscale.
uniform vec4 accent = vec4(1.0, 0.6, 0.3, 1.0);
uniform vec4 highlight = vec4(1.0, 0.95, 0.8, 1.0);
// Each variant its own program: the rasteriser would otherwise pay every variant's branch.
#pragma specialise(kind)
uniform int kind = 0;
uniform float strength = 0.84;
uniform float reach = 0.85;
uniform float thickness = 0.96;
uniform float duration = 0.62;
uniform float age = 0.0;
uniform vec2 extent = vec2(576.0, 392.0);

float band(float r, float radius, float width) {
  float x = (r - radius) / width;
  return exp(-x * x);
}

void fragment() {
  float life = clamp(age / max(duration, 0.001), 0.0, 1.0);
  vec2 half_extent = extent * 0.5;
  vec2 p = LOCAL_POSITION - half_extent;
  vec2 q = p / half_extent;
  float r = length(q);
  float grow = 1.0 - pow(1.0 - life, 2.2);
  float radius = 0.06 + grow * reach * 0.80;
  float width = 0.055 * thickness * (1.0 + 0.8 * life);
  float envelope = smoothstep(0.0, 0.06, life) * (1.0 - smoothstep(0.50, 1.0, life));
  float edge = 1.0 - smoothstep(0.86, 1.0, max(abs(q.x), abs(q.y)));

  float ring;
  float hot;
  if (kind == 1) {
    float angle = atan(q.y, q.x);
    float wobble = 0.012 * sin(angle * 7.0 + age * 9.0);
    ring = band(r + wobble, radius, width) + 0.55 * band(r - wobble, radius * 0.68, width * 0.8) +
           0.30 * band(r, radius * 0.42, width * 0.6);
    hot = band(r + wobble, radius, width * 0.4);
  } else if (kind == 4) {
    float row = floor(LOCAL_POSITION.y / 7.0);
    float tear = step(0.82, fract(sin(row * 12.9898 + floor(age * 24.0)) * 43758.5453)) * 0.03;
    float rr = length(q + vec2(tear, 0.0));
    ring = band(rr, radius, width);
    hot = band(rr, radius, width * 0.45);
  } else {
    ring = band(r, radius, width);
    hot = band(r, radius, width * 0.42);
    if (kind == 2) ring *= 0.35 + 0.65 * step(0.45, fract((LOCAL_POSITION.x + LOCAL_POSITION.y) / 8.0));
    if (kind == 3) {
      float around = atan(q.y, q.x) * radius * 40.0;
      ring = ring * 0.55 + 0.6 * hot * step(0.5, fract(around / 6.2831853));
    }
  }
  float flash = exp(-pow(r / (0.16 + 0.30 * grow), 2.0)) * (1.0 - smoothstep(0.0, 0.45, life)) * 0.55;
  vec3 col = mix(accent.rgb, highlight.rgb, clamp(hot * 0.85 + flash, 0.0, 1.0));
  if (kind == 4) {
    float split = 0.018 * (1.0 - life);
    col.r = mix(accent.r, highlight.r, band(length(q - vec2(split, 0.0)), radius, width * 0.5));
    col.b = mix(accent.b, highlight.b, band(length(q + vec2(split, 0.0)), radius, width * 0.5));
  }
  if (kind == 5) col = vec3(dot(col, vec3(0.2126, 0.7152, 0.0722)));
  float alpha = clamp((ring + flash) * envelope * edge * strength * 0.78, 0.0, 1.0);
  COLOR = vec4(col, alpha * VERTEX_COLOR.a);
}

// One cell of the glass looks' drop ghost in a single pass: the outer fill with its soft shadow,
// then the inner sheen with its own, as the four rounded boxes the style boxes drew, blended
// here in the same order. UV is the place from the cell's centre; the vertex colour carries
// the cell's tint (Holo's shimmers cell by cell) and the inherited opacity.
uniform vec3 shadow_tint = vec3(0.0);
uniform float pulse = 1.0;
// The style boxes' corners are polygons of this many chords; the edges here follow them.
uniform float fill_chords = 4.0;
uniform float shadow_chords = 3.0;

const float HALF_CELL = 36.0;
const float CORNER = 12.0;
const float FEATHER = 12.0;

// Distance from a box's chorded outline, and how far apart outlines a unit apart lie across a
// chord (the shadow's ramp runs between two outlines of the same chords).
vec2 box_distance(vec2 p, float half_side, float corner, float chords) {
  vec2 q = abs(p) - vec2(half_side - corner);
  if (q.x <= 0.0 || q.y <= 0.0) return vec2(max(q.x, q.y) - corner, 1.0);
  float step = 1.5707963 / chords;
  float middle = (min(floor(atan(q.y, q.x) / step), chords - 1.0) + 0.5) * step;
  float squeeze = cos(0.5 * step);
  return vec2(dot(q, vec2(cos(middle), sin(middle))) - corner * squeeze, squeeze);
}

// A crisp fill's one-pixel antialiased edge.
float fill_cover(vec2 p, float inset) {
  return clamp(0.5 - box_distance(p, HALF_CELL - inset, CORNER, fill_chords).x, 0.0, 1.0);
}

// A shadow: solid over the core half a feather inside the fill, fading to nothing a feather out.
float shadow_cover(vec2 p, float inset) {
  vec2 core = box_distance(p, HALF_CELL - inset - 0.5 * FEATHER, CORNER - 0.5 * FEATHER,
                           shadow_chords);
  return 1.0 - clamp(core.x / (FEATHER * core.y), 0.0, 1.0);
}

void fragment() {
  vec2 p = UV;
  float fade = VERTEX_COLOR.a;
  vec3 tint = VERTEX_COLOR.rgb;
  vec3 sheen = tint + (1.0 - tint) * 0.6;
  float a1 = 0.24 * pulse * fade;
  float a2 = 0.055 * pulse * fade;
  // Premultiplied colour and coverage, layer over layer.
  vec3 c = vec3(0.0);
  float a = 0.0;
  float s = a1 * shadow_cover(p, 2.0);
  c = c * (1.0 - s) + shadow_tint * s;
  a = a + s * (1.0 - a);
  s = a1 * fill_cover(p, 2.0);
  c = c * (1.0 - s) + tint * s;
  a = a + s * (1.0 - a);
  s = a1 * shadow_cover(p, 11.0);
  c = c * (1.0 - s) + shadow_tint * s;
  a = a + s * (1.0 - a);
  s = a2 * fill_cover(p, 11.0);
  c = c * (1.0 - s) + sheen * s;
  a = a + s * (1.0 - a);
  COLOR = vec4(a > 0.0 ? c / a : vec3(0.0), a);
}

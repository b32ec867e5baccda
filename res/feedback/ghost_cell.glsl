// One cell of the drop ghost in a single pass, for the glass and plush looks: the rounded boxes
// and soft shadows the style boxes drew, blended here in the same order. UV is the place from
// the cell's centre; the vertex colour carries the cell's tint (Holo's shimmers cell by cell)
// and the inherited opacity. Each look's boxes are constants of its own program.
uniform int style = 0;  // 0 the glass looks, 1 the plush looks
#pragma specialise(style)
uniform vec4 shadow_tint = vec4(0.0);  // with its opacity, the pulse included
uniform vec2 fill_alpha = vec2(0.0);   // the outer and inner fills', the pulse included
// The style boxes' corners are polygons of these many chords; the edges here follow them.
uniform vec2 fill_chords = vec2(4.0);
uniform vec2 shadow_chords = vec2(3.0);

const float HALF_CELL = 36.0;

// Distance from a box's chorded outline, and how far apart outlines a unit apart lie across a
// chord (a shadow's ramp runs between two outlines of the same chords).
vec2 box_distance(vec2 p, float half_side, float corner, float chords) {
  vec2 q = abs(p) - vec2(half_side - corner);
  if (q.x <= 0.0 || q.y <= 0.0) return vec2(max(q.x, q.y) - corner, 1.0);
  float step = 1.5707963 / chords;
  float middle = (min(floor(atan(q.y, q.x) / step), chords - 1.0) + 0.5) * step;
  float squeeze = cos(0.5 * step);
  return vec2(dot(q, vec2(cos(middle), sin(middle))) - corner * squeeze, squeeze);
}

// A crisp fill's one-pixel antialiased edge.
float fill_cover(vec2 p, float inset, float corner, float chords) {
  return clamp(0.5 - box_distance(p, HALF_CELL - inset, corner, chords).x, 0.0, 1.0);
}

// A shadow: solid over the core half a feather inside its fill, fading to nothing a feather out.
float shadow_cover(vec2 p, float inset, float corner, float feather, float chords) {
  vec2 core = box_distance(p, HALF_CELL - inset - 0.5 * feather,
                           max(corner - 0.5 * feather, 0.0), chords);
  return 1.0 - clamp(core.x / (feather * core.y), 0.0, 1.0);
}

// Premultiplied colour and coverage, one layer over what is below.
vec4 over(vec4 below, vec3 colour, float alpha) {
  return vec4(below.rgb * (1.0 - alpha) + colour * alpha, below.a + alpha * (1.0 - below.a));
}

void fragment() {
  vec2 p = UV;
  float fade = VERTEX_COLOR.a;
  vec3 tint = VERTEX_COLOR.rgb;
  float shade = shadow_tint.a * fade;
  vec2 fills = fill_alpha * fade;
  vec4 c = vec4(0.0);
  if (style == 0) {
    c = over(c, shadow_tint.rgb, shade * shadow_cover(p, 2.0, 12.0, 12.0, shadow_chords.x));
    c = over(c, tint, fills.x * fill_cover(p, 2.0, 12.0, fill_chords.x));
    c = over(c, shadow_tint.rgb, shade * shadow_cover(p, 11.0, 12.0, 12.0, shadow_chords.y));
    c = over(c, mix(tint, vec3(1.0), 0.6), fills.y * fill_cover(p, 11.0, 12.0, fill_chords.y));
  } else {
    c = over(c, shadow_tint.rgb, shade * shadow_cover(p, 2.0, 24.0, 9.0, shadow_chords.x));
    c = over(c, tint, fills.x * fill_cover(p, 2.0, 24.0, fill_chords.x));
    c = over(c, mix(tint, vec3(1.0), 0.4), fills.y * fill_cover(p, 9.0, 18.0, fill_chords.y));
  }
  COLOR = vec4(c.a > 0.0 ? c.rgb / c.a : vec3(0.0), c.a);
}

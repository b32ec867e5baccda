// The clay tile body: one form lump in its tint, grained and mottled from the form's cell of
// the atlases (3 x 3 cells of the nine forms), squashed by `press` and, in a clear, sunk into
// its well while its colour runs into the clear pigment and the board's colour.
uniform sampler2D normal_atlas;
uniform sampler2D roughness_atlas;
uniform sampler2D pigment_atlas;
uniform float variant;
uniform srgb_vec4 tint;
uniform float body_bottom;
uniform float body_height = 0.36;
uniform float press;
uniform srgb_vec4 clear_pigment;
uniform srgb_vec4 clear_board_colour;
uniform float clear_amount;
uniform float clear_board_mix;

varying vec2 atlas_point;
varying float body_up;

vec2 clay_atlas(vec2 p) {
  float v = floor(variant + 0.5);
  vec2 cell = vec2(mod(v, 3.0), floor(v / 3.0));
  return (cell + 0.04 + 0.92 * clamp(p, 0.0, 1.0)) / 3.0;
}

void vertex() {
  float up = clamp((VERTEX.y - body_bottom) / max(body_height, 0.001), 0.0, 1.0);
  // Pressed clay gets lower and bulges at its waist; a negative press stretches it up.
  float bulge = sin(3.14159265 * up);
  VERTEX.y = body_bottom + (VERTEX.y - body_bottom) * (1.0 - 0.22 * press);
  VERTEX.xz *= 1.0 + 0.16 * press * bulge;
  // A clear slumps the body into its well and spreads its foot.
  float c = clamp(clear_amount, 0.0, 1.0);
  VERTEX.y = mix(VERTEX.y, body_bottom + (VERTEX.y - body_bottom) * 0.06, c * c);
  VERTEX.xz *= 1.0 + 0.20 * c * (1.0 - up);
  atlas_point = VERTEX.xz * 1.12 + 0.5;
  body_up = up;
}

void fragment() {
  vec2 uv = clay_atlas(atlas_point);
  float pigment = texture(pigment_atlas, uv).r;
  vec3 base = tint.rgb * (0.84 + 0.30 * pigment) * (0.90 + 0.10 * body_up);
  vec3 cleared = mix(clear_pigment.rgb, clear_board_colour.rgb, clear_board_mix);
  ALBEDO = mix(base, cleared, smoothstep(0.0, 0.55, clear_amount));
  NORMAL_MAP = texture(normal_atlas, uv).rgb;
  NORMAL_MAP_DEPTH = 0.80;
  ROUGHNESS = clamp(texture(roughness_atlas, uv).r - 0.080, 0.05, 1.0);
  SPECULAR = 0.42;
}

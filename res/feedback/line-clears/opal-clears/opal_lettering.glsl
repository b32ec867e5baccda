// The Opal clear's gem letters: a milky face from cream at the cap height over peach to coral
// at the foot, lit at its rounded rim from above and left, with a play of colour: a mosaic of
// small patches of spectral light (as strong as `spectrum` says) that flash as the glint band
// along global x + 0.38 y = glint_x crosses them. Side walls down and to the right
// in side_tint toward depth as far as side_depth reaches, under a dark keyline. The light
// edition's stones are clearer: less milk, deeper colour in the patches. Holographic foil
// (foil_color_mix above 0) lays slanted rainbow bands over the face that travel with
// foil_phase; at 0 the stone is untouched.
#include "feedback/lettering_data"

uniform vec4 cream = vec4(0.86, 0.95, 1.0, 1.0);
uniform vec4 peach = vec4(0.31, 0.73, 0.95, 1.0);
uniform vec4 coral = vec4(0.23, 0.55, 0.72, 1.0);
uniform vec4 side_tint = vec4(0.19, 0.45, 0.59, 1.0);
uniform vec4 depth = vec4(0.11, 0.26, 0.34, 1.0);
uniform float light_edition = 0.0;
uniform float spectrum = 0.32;
uniform float foil_color_mix = 0.0;
uniform float foil_phase = 0.0;
uniform float glint_x = -2000.0;
uniform float side_depth = 1.0;

const float SLANT = 0.38;
const float WALL_PIXELS = 11.0;

// A fully saturated hue, without trigonometry.
vec3 spectral(float h) {
  return clamp(abs(fract(h + vec3(0.0, 0.6667, 0.3333)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
}

void fragment() {
  vec4 data = texture(TEXTURE, UV);
  float d = letter_distance_of(data);
  float reach = WALL_PIXELS * max(side_depth, 0.0);
  float aa = max(fwidth(d), 0.4);
  if (d < -(reach + 4.0)) {
    COLOR = vec4(0.0);
    return;
  }
  float face = letter_cover(d, aa);
  vec3 walls = letter_walls(UV, d, reach, aa);

  float h = data.g;
  vec3 col = letter_gradient(h, cream.rgb, peach.rgb, coral.rgb);
  float glint = letter_glint(SLANT, glint_x, 15.0);

  // Play of colour: the stone is cut into a slanted mosaic of small patches, each with a hue of
  // its own that flashes on as the glint sweeps past (the pose moves glint_x) and stays lit or
  // dark after it; the seams between patches stay the body colour.
  vec2 p = CANVAS_POSITION;
  vec2 g = vec2(p.x + 0.46 * p.y, p.y - 0.28 * p.x) * 0.062;
  vec2 id = floor(g);
  vec2 f = fract(g);
  float r = fract(sin(dot(id, vec2(127.1, 311.7))) * 43758.5453);
  float seam = smoothstep(0.0, 0.16, min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y)));
  float lit = smoothstep(0.40, 0.80, fract(r * 7.13 + glint_x * 0.0019));
  float hue = fract(r * 0.8 + h * 0.22 + glint_x * 0.0007);
  vec3 fire = mix(spectral(hue), vec3(1.0), mix(0.30, 0.10, light_edition));
  float milk = mix(0.30, 0.12, light_edition);
  vec3 stone = mix(col, vec3(1.0), milk * (1.0 - h));
  float show = spectrum * lit * seam * (0.55 + 0.6 * glint) * face;
  stone = mix(stone, fire, min(show, 0.85));

  if (foil_color_mix > 0.0) {
    // Diffraction foil: broad slanted bands of pale rainbow that run across the word with the
    // phase, carried on the face colour so the tier's foil colour still leads; the gem mosaic
    // shows through only faintly.
    float band = dot(p, vec2(0.0026, 0.0017)) + 0.22 * h - 0.085 * foil_phase;
    vec3 rainbow = mix(spectral(fract(band)), vec3(1.0), 0.38);
    vec3 foil = mix(col, col * 0.45 + rainbow * 0.75, 0.62);
    float sheen = 0.5 + 0.5 * sin(6.2832 * (band * 2.0 + 0.25));
    foil = mix(foil, vec3(1.0), 0.16 * sheen * (1.0 - h));
    stone = mix(stone, foil, 0.62 * foil_color_mix * face);
  }

  // The rounded rim: lit toward the upper left, shaded toward the lower right.
  float rim = 1.0 - smoothstep(0.5, 6.0, d);
  if (rim > 0.0) {
    float light = dot(letter_inward(UV, data), normalize(vec2(0.55, 1.0)));
    stone = mix(stone, cream.rgb, rim * clamp(light, 0.0, 1.0) * 0.65);
    stone = mix(stone, coral.rgb * 0.8, rim * clamp(-light, 0.0, 1.0) * 0.45);
  }
  stone = mix(stone, vec3(1.0), 0.62 * glint);

  vec3 wall = mix(side_tint.rgb, depth.rgb, walls.y);
  wall = mix(wall, spectral(hue + 0.5) * side_tint.rgb * 1.4, 0.18 * spectrum);
  float keyline = letter_cover(max(d, walls.z) + 2.5, aa);

  vec4 out_color = vec4(depth.rgb * 0.82, 0.92 * keyline);
  out_color = letter_over(out_color, vec4(wall, walls.x));
  out_color = letter_over(out_color, vec4(stone, face));
  COLOR = vec4(out_color.rgb, out_color.a * VERTEX_COLOR.a);
}
